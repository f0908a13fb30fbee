#!/bin/bash
# make run and make preview as an operator uses them: make ends with status 0
# when the system ends normally, at the end of its input, and by Ctrl-C at a
# terminal (tmux; skipped without it), and make preview writes the PDF of
# what was printed. Every data folder is a scratch one. The programs are not
# built again (-o programs): a build while other tests run their programs
# would pull the programs from under them.
#   tests/make_run_test.sh SOURCE-FOLDER BUILD-FOLDER
set -u
sources=$1
build=$(cd "$2" && pwd)
cleanup='tmux -S "$scratch/tmux" kill-server 2>/dev/null'
source "$(dirname "$0")/shell_checks.sh"
run() {  # DATA-FOLDER INPUT: make run in line mode, its status
  printf "$2" | ZOL_PRINTER="$1/LPT1.PRN" timeout 120 \
    make -s -o programs -C "$sources" run BUILD="$build" DATA="$1" >"$scratch/out" 2>&1
}

run "$scratch/ended" '\n23DEC26\nC\nR\n31\n\nQ\nNO\n'
status=$?
[ $status -eq 0 ] || fail "make run to the end of the system: status $status: $(tail -3 "$scratch/out")"
[ -f "$scratch/ended/C/PM\$CNTRL.DAT" ] || fail "make run made no data files in its data folder"
timeout 60 make -s -o programs -C "$sources" preview BUILD="$build" DATA="$scratch/ended" >"$scratch/out" 2>&1 ||
  fail "make preview: $(cat "$scratch/out")"
[ -s "$scratch/ended/LPT1.pdf" ] || fail "make preview wrote no PDF"

run "$scratch/input-ended" '\n23DEC26\nC\n'
status=$?
[ $status -eq 0 ] || fail "make run to the end of its input: status $status"
grep -q "end of input: the PM system stopped" "$scratch/out" || fail "the end of input not told"

if command -v tmux >/dev/null 2>&1; then
  tmux -S "$scratch/tmux" -f /dev/null new-session -d -s t -x 80 -y 25 \
    "make -s -o programs -C '$sources' run BUILD='$build' DATA='$scratch/stopped'; echo \$? > '$scratch/status'; sleep 600"
  for _ in $(seq 1 300); do  # at most 30 s for the build check and the welcome screen
    tmux -S "$scratch/tmux" capture-pane -p -t t | grep -q "HIT 'ENTER' KEY TO FIRE UP" && break
    sleep 0.1
  done
  tmux -S "$scratch/tmux" send-keys -t t C-c
  for _ in $(seq 1 300); do
    [ -s "$scratch/status" ] && break
    sleep 0.1
  done
  status=$(cat "$scratch/status" 2>/dev/null)
  [ "$status" = 0 ] || fail "make run stopped by Ctrl-C: status '$status'"
fi

finish "make run and make preview as expected"
