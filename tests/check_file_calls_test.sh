#!/bin/sh
# scripts/check-file-calls on a small tree: a call past the FileSystem in a
# layer and in a program is named, a member or longer name, a comment, a
# text and a test are not; an allowed file without any call is named too.
#   tests/check_file_calls_test.sh PYTHON CHECK-FILE-CALLS
python=$1
check=$2
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/storage" "$tree/printer" "$tree/import" "$tree/web" "$tree/tests"
printf 'int F() { return ::pread(fd, b, 1, 0); }\n' >"$tree/storage/file_system.cc"
printf 'void L() { ::fcntl(fd, F_OFD_SETLK, &l); }\n' >"$tree/storage/apply_lock.cc"
printf 'void P() { ::open("lp", O_WRONLY); }\n' >"$tree/printer/printer_device.cc"
printf 'void I() {}\n' >"$tree/import/main.cc"
printf '// rename(a, b) is told here\nvoid R() {\n  files.open(x);\n  reopen(y);\n  "fsync(z)";\n  rename(a, b);\n}\n' \
  >"$tree/web/cache.cc"
printf 'bool S() { return lstat(p, &s) == 0; }\n' >"$tree/storage/snapshot.h"
printf 'void T() { ::open("x", 0); }\n' >"$tree/web/cache_test.cc"
printf 'void T() { ::unlink("x"); }\n' >"$tree/tests/process.cc"
expected='import/main.cc: allowed file calls (the import'"'"'s CSV input, named on its command line: no data file), but makes none of the calls: take it off the list
storage/snapshot.h:1: lstat(): a file call past the FileSystem (storage/file_system.h)
web/cache.cc:6: rename(): a file call past the FileSystem (storage/file_system.h)
file call rule: 3 problem(s)'
said=$("$python" "$check" "$tree")
status=$?
[ $status -eq 1 ] || { echo "status $status, not 1"; exit 1; }
[ "$said" = "$expected" ] || { printf 'said:\n%s\nexpected:\n%s\n' "$said" "$expected"; exit 1; }

printf 'void I() { ::open("a.csv", O_RDONLY); }\n' >"$tree/import/main.cc"
printf 'bool S() { return fs.IdentityOf(p, &s); }\n' >"$tree/storage/snapshot.h"
printf 'void R() { fs.Rename(a, b); }\n' >"$tree/web/cache.cc"
said=$("$python" "$check" "$tree") || { echo "the tree made right fails: $said"; exit 1; }
echo "the file call check names each call past the FileSystem"
