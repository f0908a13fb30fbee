#!/bin/bash
# make run and make preview as an operator uses them: make ends with status 0
# when the system ends normally, at the end of its input, by Ctrl-C at a
# terminal and with its output piped from a terminal (make run 2>&1 | tee
# log; tmux, skipped without it), and make preview writes the PDF of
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

  # make run 2>&1 | tee log: the terminal on standard input, a pipe on
  # standard output and error. The system runs in line mode to its end.
  cat >"$scratch/piped.sh" <<PIPED
make -s -o programs -C '$sources' run BUILD='$build' DATA='$scratch/piped' 2>&1 | tee '$scratch/piped.log'
echo \${PIPESTATUS[0]} > '$scratch/piped.status'
PIPED
  tmux -S "$scratch/tmux" new-session -d -s p -x 80 -y 25 "bash '$scratch/piped.sh'; sleep 600"
  # The answers wait in the terminal's line buffer: line mode shows a
  # prompt's line only once it is answered.
  for _ in $(seq 1 300); do
    grep -q "TRACKING THE INSPECTION" "$scratch/piped.log" 2>/dev/null && break
    sleep 0.1
  done
  for keys in "" 23DEC26 C Q NO; do
    [ -n "$keys" ] && tmux -S "$scratch/tmux" send-keys -t p -l "$keys"
    tmux -S "$scratch/tmux" send-keys -t p Enter
  done
  for _ in $(seq 1 300); do
    [ -s "$scratch/piped.status" ] && break
    sleep 0.1
  done
  status=$(cat "$scratch/piped.status" 2>/dev/null)
  [ "$status" = 0 ] || fail "make run 2>&1 | tee log: status '$status': $(tail -3 "$scratch/piped.log")"
  grep -q "ENDED SUCCESSFULLY" "$scratch/piped.log" || fail "make run | tee log: the system did not end"

  # A shell that runs the system as a job of its own but cannot hand it the
  # terminal (its own standard error no terminal): the system says so and
  # ends with status 1 instead of being stopped by its first read.
  tmux -S "$scratch/tmux" new-session -d -s b -x 80 -y 25 \
    "bash -c 'set -m; \"$build/bin/zolmnu\" > \"$scratch/bg.out\" 2> \"$scratch/bg.err\"; echo \$? > \"$scratch/bg.status\"' 2>/dev/null; sleep 600"
  for _ in $(seq 1 300); do
    [ -s "$scratch/bg.status" ] && break
    sleep 0.1
  done
  status=$(cat "$scratch/bg.status" 2>/dev/null)
  [ "$status" = 1 ] || fail "zolmnu in a terminal's background: status '$status'"
  grep -q "it runs in that terminal's background" "$scratch/bg.err" ||
    fail "zolmnu in a terminal's background did not say why: $(cat "$scratch/bg.err")"
fi

finish "make run and make preview as expected"
