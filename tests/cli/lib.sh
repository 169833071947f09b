# Sourced by the command-line test scripts.

# A scratch folder of this script's own under MIRVO_TEST_OUT, made empty,
# removed at the end, and the current folder: OUT names it.
scratch_folder() {
  OUT=${MIRVO_TEST_OUT:-/tmp/mirvo-cli-tests}/$1
  rm -rf "$OUT" && mkdir -p "$OUT" || exit 1
  trap 'rm -rf "$OUT"' EXIT
  cd "$OUT" || exit 1
}

failures=0
# A failed check: counted, and the script goes on with the next one.
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
# A failed step that the checks after it build on: the script stops here.
die() { echo "FAIL: $*" >&2; exit 1; }
# The script's last line: exit 1 when any check failed, else print $1.
finish() {
  if ((failures > 0)); then
    echo "$failures failure(s)" >&2
    exit 1
  fi
  echo "$1"
}
