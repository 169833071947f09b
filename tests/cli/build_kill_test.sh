#!/usr/bin/env bash
# mirvo build killed at random moments of a large quiz: afterwards the output
# is absent, the older quiz whole, or the new one whole, never anything in
# between, and what a kill leaves behind is a temporary by its own name, not
# something that could pass for the quiz.
set -euo pipefail
shopt -s nullglob dotglob
ROOT=${MIRVO_ROOT:-$(cd "$(dirname "$0")/../.." && pwd)}
CLI=${MIRVO_CLI:?set MIRVO_CLI to the mirvo binary}
OUT=${MIRVO_TEST_OUT:-/tmp/mirvo-cli-tests}/build-kill
PLAYER=$ROOT/tests/data/authoring/tiny.exe
QUESTIONS=96
KILLS=12           # one at a random moment within each twelfth of a build
EXTRA_KILLS=12     # once the output is being written, while no kill has yet caught one
rm -rf "$OUT" && mkdir -p "$OUT/media"
trap 'rm -rf "$OUT"' EXIT
cd "$OUT"
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

# Noise does not compress: each picture some 85 KB, 8 MB in all, stored as
# they are (--keep-pictures) so that the writing takes a while. Larger
# pictures would prove nothing more (a build's time grows with the bytes it
# checks and writes, and the kills are timed by it) and cost minutes under
# the sanitizers.
convert -size 400x300 xc: +noise Random -quality 85 media/noise.jpg
for i in $(seq -w 1 $QUESTIONS); do cp media/noise.jpg "media/q$i.jpg"; done
rm media/noise.jpg
quiz() {  # title
  echo "title = \"$1\""
  echo 'layout = "picture"'
  for i in $(seq -w 1 $QUESTIONS); do printf '\n[[question]]\nanswer = "a%s"\nmedia = "media/q%s.jpg"\n' "$i" "$i"; done
}
quiz "Older" >old.toml
quiz "Newer" >quiz.toml
inputs=$(sha256sum old.toml quiz.toml media/*)
"$CLI" build old.toml -o old.exe --player "$PLAYER" --keep-pictures >/dev/null
start=$(date +%s%N)
"$CLI" build quiz.toml -o new.exe --player "$PLAYER" --keep-pictures >/dev/null
took_ns=$(($(date +%s%N) - start))
cmp -s old.exe new.exe && die "the two quizzes build the same bytes"

caught=0  # kills that found a temporary being written
# Starts a build over out.exe (the older quiz there first or not), waits as
# the second argument says, kills it, and checks what is left.
kill_build() {  # with_old wait-command...
  local with_old=$1 got left
  shift
  rm -f out.exe
  [[ $with_old == 1 ]] && cp old.exe out.exe
  "$CLI" build quiz.toml -o out.exe --player "$PLAYER" --keep-pictures >/dev/null &
  local pid=$!
  "$@" "$pid"
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  local when="killed ($*)"
  if [[ ! -e out.exe ]]; then got=absent
  elif cmp -s out.exe old.exe; then got=old
  elif cmp -s out.exe new.exe; then got=new
  else die "$when: out.exe is neither the older quiz nor the new one"
  fi
  [[ $got != absent || $with_old == 0 ]] || die "$when: the older out.exe is gone"
  [[ $got != old || $with_old == 1 ]] || die "$when: out.exe is an older quiz from nowhere"
  for left in *; do
    case $left in
      media | old.toml | quiz.toml | old.exe | new.exe | out.exe) ;;
      .out.exe.????????.mirvo-tmp) caught=$((caught + 1)) && rm "$left" ;;
      *) die "$when: $left left behind" ;;
    esac
  done
}
after_seconds() { sleep "$1"; }
# Until the temporary shows up (or the build has ended): a kill in the middle
# of the writing however busy the machine is.
once_writing() {
  local pid=$1
  while kill -0 "$pid" 2>/dev/null; do
    compgen -G '.out.exe.*.mirvo-tmp' >/dev/null && return
  done
  # The build ended between two looks (a busy machine starves this loop):
  # no temporary caught this time, which the caller counts, not a failure.
  return 0
}

for ((i = 0; i < KILLS; i++)); do
  delay=$(awk -v ns="$took_ns" -v n="$((i * 1000 + RANDOM % 1000))" -v d="$((KILLS * 1000))" \
    'BEGIN { printf "%.3f", ns * n / d / 1e9 }')
  kill_build $((i % 2)) after_seconds "$delay"
done
# The kills above are timed by one build on a machine that may since have got
# busier and shifted all of them before the writing: these wait for it.
for ((i = 0; i < EXTRA_KILLS && caught == 0; i++)); do
  kill_build $((i % 2)) once_writing
done
((caught > 0)) || die "no kill out of $((KILLS + EXTRA_KILLS)) came while the output was being written"
[[ $(sha256sum old.toml quiz.toml media/*) == "$inputs" ]] || die "an input changed"

# After all that, a build runs to its end as ever.
"$CLI" build quiz.toml -o out.exe --player "$PLAYER" --keep-pictures >/dev/null
cmp -s out.exe new.exe || die "the build after the kills differs"
echo "build kill: ok ($caught of the kills came while writing; a build takes $((took_ns / 1000000)) ms)"
