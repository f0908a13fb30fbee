#!/bin/sh
# scripts/check-includes on a small tree that crosses the rule once in each
# way: it names each crossing and fails; on the tree made right it passes.
#   tests/check_includes_test.sh PYTHON CHECK-INCLUDES
python=$1
check=$2
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/base" "$tree/storage" "$tree/console" "$tree/printer" "$tree/testing" \
  "$tree/mainmenu" "$tree/reports" "$tree/tests"
echo '#include "storage/file.h"' >"$tree/base/low.cc"
echo '#include "mainmenu/menu.h"' >"$tree/storage/file.cc"
echo '#include "printer/printer.h"' >"$tree/console/console.cc"
echo '#include "reports/report.h"' >"$tree/mainmenu/menu.cc"
echo '#include "testing/memory.h"' >"$tree/reports/report.cc"
echo '#include "tests/testing.h"' >"$tree/mainmenu/menu_test.cc"
echo '#include "storage/file.h"' >"$tree/base/low_test.cc"
printf '#ifndef ZOL_COMMON_LOW_H_\n#define ZOL_COMMON_LOW_H_\n#endif\n' >"$tree/base/low.h"
printf '#ifndef ZOL_STORAGE_FILE_H_\n#define ZOL_STORAGE_FILE_H_\n#endif\n' >"$tree/storage/file.h"
i=0
while [ $i -lt 26 ]; do touch "$tree/printer/part$i.cc"; i=$((i + 1)); done
expected='base/low.h: guarded by ZOL_COMMON_LOW_H_, not ZOL_BASE_LOW_H_
base/low.cc: #include "storage/file.h": base/ is not above storage/: a layer includes only the layers below it
console/console.cc: #include "printer/printer.h": console/ is not above printer/: a layer includes only the layers below it
mainmenu/menu.cc: #include "reports/report.h": programs meet only by hand-over, never by include of reports/
printer/: 26 sources, more than 25: split the folder by what its files are
reports/report.cc: #include "testing/memory.h": only tests include testing/
storage/file.cc: #include "mainmenu/menu.h": the shared layer knows no program
include rule: 7 problem(s)'
said=$("$python" "$check" "$tree")
status=$?
[ $status -eq 1 ] || { echo "status $status, not 1"; exit 1; }
[ "$said" = "$expected" ] || { printf 'said:\n%s\nexpected:\n%s\n' "$said" "$expected"; exit 1; }

echo '#include "base/low.h"' >"$tree/storage/file.cc"
echo '#include "base/low.h"' >"$tree/console/console.cc"
echo '#include "storage/file.h"' >"$tree/mainmenu/menu.cc"
echo '#include "testing/memory.h"' >"$tree/reports/report_test.cc"
rm "$tree/base/low.cc" "$tree/reports/report.cc" "$tree/printer/part25.cc"
printf '#ifndef ZOL_BASE_LOW_H_\n#define ZOL_BASE_LOW_H_\n#endif\n' >"$tree/base/low.h"
said=$("$python" "$check" "$tree") || { echo "the tree made right fails: $said"; exit 1; }
echo "the include check names each crossing"
