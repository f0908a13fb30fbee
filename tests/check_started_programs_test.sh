#!/bin/sh
# scripts/check-started-programs on a small tree: a shell command and a
# process of a test's own are named; a member or longer name, a comment and
# a text are not, nor a folder not asked for; an allowed file that starts
# nothing is named too.
#   tests/check_started_programs_test.sh PYTHON CHECK-STARTED-PROGRAMS
python=$1
check=$2
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/web/pages" "$tree/tests"
printf 'void A() {\n  // std::system(x) is told here\n  "popen(y)";\n  plant.system(z);\n  run_system(w);\n  int s = std::system(c);\n}\n' \
  >"$tree/web/a_test.cc"
printf 'void B() { if (::fork() == 0) ::execv(p, a); }\n' >"$tree/web/pages/b_test.cc"
printf 'void S() {}\n' >"$tree/web/test_server.h"
printf 'void T() { std::system(c); }\n' >"$tree/tests/other_test.cc"
expected='web/a_test.cc:6: system(): a program started past tests/process.h (RunCommand, RunWithin, LiveProgram)
web/test_server.h: allowed to start programs (ServerProcess: zolweb for the length of a test, read while it runs and stopped at the end at the latest), but starts none: take it off the list
web/pages/b_test.cc:1: fork(): a program started past tests/process.h (RunCommand, RunWithin, LiveProgram)
web/pages/b_test.cc:1: execv(): a program started past tests/process.h (RunCommand, RunWithin, LiveProgram)
started program rule: 4 problem(s)'
said=$("$python" "$check" "$tree" web)
status=$?
[ $status -eq 1 ] || { echo "status $status, not 1"; exit 1; }
[ "$said" = "$expected" ] || { printf 'said:\n%s\nexpected:\n%s\n' "$said" "$expected"; exit 1; }

printf 'void A() { RunCommand(Command({"chromium"})); }\n' >"$tree/web/a_test.cc"
printf 'void B() { LiveProgram p(c); }\n' >"$tree/web/pages/b_test.cc"
printf 'void S() { pid = ::fork(); }\n' >"$tree/web/test_server.h"
said=$("$python" "$check" "$tree" web) || { echo "the tree made right fails: $said"; exit 1; }
echo "the started program check names each program started past the runner"
