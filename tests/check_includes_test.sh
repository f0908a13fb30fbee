#!/bin/sh
# scripts/check-includes on a small tree that crosses the rule once in each
# way: it names each crossing and fails; on the tree made right it passes.
#   tests/check_includes_test.sh PYTHON CHECK-INCLUDES
python=$1
check=$2
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/common" "$tree/mainmenu" "$tree/reports" "$tree/tests"
printf 'add_library(zolbase STATIC low.cc)\nadd_library(zolcommon STATIC high.cc)\n' \
  >"$tree/common/CMakeLists.txt"
echo '#include "common/high.h"' >"$tree/common/low.cc"
echo '#include "mainmenu/menu.h"' >"$tree/common/high.cc"
echo '#include "reports/report.h"' >"$tree/mainmenu/menu.cc"
echo '#include "tests/testing.h"' >"$tree/mainmenu/menu_test.cc"
echo '#include "common/low.h"' >"$tree/reports/report.cc"
touch "$tree/common/forgotten.cc"
expected='common/high.cc: #include "mainmenu/menu.h": the shared layer knows no program
common/low.cc: #include "common/high.h": zolbase is below zolcommon: a lower layer includes no higher one
mainmenu/menu.cc: #include "reports/report.h": programs meet only by hand-over, never by include of reports/
common/forgotten.cc: in no library of common/CMakeLists.txt
include rule: 4 problem(s)'
said=$("$python" "$check" "$tree")
status=$?
[ $status -eq 1 ] || { echo "status $status, not 1"; exit 1; }
[ "$said" = "$expected" ] || { printf 'said:\n%s\nexpected:\n%s\n' "$said" "$expected"; exit 1; }

echo '#include "common/low.h"' >"$tree/common/high.cc"
echo '#include "common/low.h"' >"$tree/mainmenu/menu.cc"
echo '#include "common/low.h"' >"$tree/common/low.cc"
rm "$tree/common/forgotten.cc"
said=$("$python" "$check" "$tree") || { echo "the tree made right fails: $said"; exit 1; }
echo "the include check names each crossing"
