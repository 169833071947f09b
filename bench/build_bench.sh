#!/usr/bin/env bash
# How much work `mirvo build` and `mirvo inspect` do on a full picture quiz
# (96 questions): instructions under callgrind and the heap's peak under
# massif, both independent of the machine's speed and load.
#   bench/build_bench.sh [MIRVO] [PLAYER.exe]
# MIRVO defaults to build/host/mirvo, the player to the small test player.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
CLI=$(realpath "${1:-$ROOT/build/host/mirvo}")
PLAYER=$(realpath "${2:-$ROOT/tests/data/authoring/tiny.exe}")
QUESTIONS=96
WORK=${MIRVO_BENCH_DIR:-/tmp/mirvo-build-bench}
for tool in valgrind convert; do
  command -v "$tool" >/dev/null || { echo "build_bench: $tool is needed" >&2; exit 1; }
done

# The pictures take a while to draw and never change: they are kept.
mkdir -p "$WORK/pictures"
cd "$WORK"
{
  printf 'title = "Bench"\nlayout = "picture"\n'
  for ((n = 1; n <= QUESTIONS; n++)); do
    picture=$(printf 'pictures/q%02d.jpg' "$n")
    [[ -s $picture ]] || convert -size 320x240 -seed "$n" plasma:fractal -quality 85 "$picture"
    printf '\n[[question]]\nanswer = "a%d"\nmedia = "%s"\n' "$n" "$picture"
  done
} >bench.toml
rm -rf inspected bench.exe

# Instructions as callgrind counts them, of the command run.
instructions() {
  valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null |
    sed -n 's/.*Collected : *\([0-9]*\).*/\1/p'
}
# The largest heap massif saw (requested bytes plus allocator overhead).
peak_heap() {
  valgrind --tool=massif --massif-out-file=massif.out "$@" >/dev/null 2>&1
  awk -F= '/^mem_heap_B/ { b = $2 } /^mem_heap_extra_B/ { if (b + $2 > peak) peak = b + $2 } END { print peak }' \
    massif.out
}

build=("$CLI" build bench.toml -o bench.exe --player "$PLAYER")
"${build[@]}" >/dev/null
inspect=("$CLI" inspect bench.exe -o inspected)
printf '%-8s %14s %14s  (%d pictures, %s bytes out)\n' verb instructions "peak heap B" "$QUESTIONS" \
  "$(stat -c %s bench.exe)"
printf '%-8s %14s %14s\n' build "$(instructions "${build[@]}")" "$(peak_heap "${build[@]}")"
rm -rf inspected
printf '%-8s %14s' inspect "$(instructions "${inspect[@]}")"
rm -rf inspected
printf ' %14s\n' "$(peak_heap "${inspect[@]}")"
rm -rf inspected massif.out
