# What the shell-script tests share, sourced by them: a scratch folder
# removed at the end (after the test's own clean-up in $cleanup, if any),
# checks that count their failures, and the end that reports them.
scratch=$(mktemp -d)
cleanup=${cleanup:-true}
trap 'eval "$cleanup"; rm -rf "$scratch"' EXIT
failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}
# Ends the test: status 1 when a check failed, else 0 with the message.
finish() {
  [ $failures -eq 0 ] || exit 1
  echo "$*"
}
