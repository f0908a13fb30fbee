#!/bin/bash
# scripts/install-deps against stand-ins for dpkg-query, id and apt-get: on
# a machine with nothing installed it names, or installs, what building and
# running need, and only with --tests what the tests need as well (the
# browser, PostgreSQL, the lint tools, the benchmark library); apt-get runs
# with its progress shown.
#   tests/install_deps_test.sh SOURCE-FOLDER
set -u
sources=$1
source "$(dirname "$0")/shell_checks.sh"
mkdir "$scratch/bin"
cat >"$scratch/bin/dpkg-query" <<'STUB'
#!/bin/sh
exit 1
STUB
cat >"$scratch/bin/id" <<'STUB'
#!/bin/sh
echo "${FAKE_UID:-1000}"
STUB
cat >"$scratch/bin/apt-get" <<'STUB'
#!/bin/sh
echo "apt-get $*" >> "$APT_LOG"
STUB
chmod +x "$scratch/bin/"*
deps() {  # ARGUMENTS...: install-deps with the stand-ins, its output in $scratch/out
  PATH="$scratch/bin:$PATH" APT_LOG="$scratch/apt.log" "$sources/scripts/install-deps" "$@" \
    >"$scratch/out" 2>&1
}
test_only="chromium postgresql clang-format libbenchmark-dev tmux lintian"

deps
status=$?
[ $status -eq 1 ] || fail "not root, packages missing: status $status"
grep -q "please install them as root: apt-get install .*libncurses-dev" "$scratch/out" ||
  fail "the packages of the build not named: $(cat "$scratch/out")"
for package in $test_only; do
  grep -qw "$package" "$scratch/out" && fail "$package named for make run: $(cat "$scratch/out")"
done

deps --tests
for package in $test_only libncurses-dev; do
  grep -qw "$package" "$scratch/out" || fail "$package not named with --tests"
done

FAKE_UID=0 deps
status=$?
[ $status -eq 0 ] || fail "as root: status $status: $(cat "$scratch/out")"
grep -q "^install-deps: installing [0-9]* package(s) for building and running the system: " \
  "$scratch/out" || fail "it does not say what it installs: $(cat "$scratch/out")"
[ "$(head -1 "$scratch/apt.log")" = "apt-get update" ] || fail "apt-get update with its progress"
grep -q "^apt-get install -y --no-install-recommends .*cmake" "$scratch/apt.log" ||
  fail "apt-get install: $(cat "$scratch/apt.log")"
grep -q -- "-qq" "$scratch/apt.log" && fail "apt-get's progress hidden: $(cat "$scratch/apt.log")"
for package in $test_only; do
  grep -qw "$package" "$scratch/apt.log" && fail "$package installed for make run"
done

deps --bogus
[ $? -eq 64 ] || fail "an unknown option is not a usage error"

finish "install-deps names and installs the packages of each set"
