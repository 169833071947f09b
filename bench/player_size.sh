#!/usr/bin/env bash
# What the Windows executables weigh, section by section: the players every
# quiz executable is a copy of, and mirvo.exe. Run after the win32 and win64
# presets are built.
#   bench/player_size.sh [FILE.exe...]
#   bench/player_size.sh --check
# With no argument: build/win32 and build/win64's mirvo-player.exe and mirvo.exe.
# --check lists the two players and fails when one weighs more than its
# budget; it exits 77 (a skipped test) when neither is built.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
# Every quiz a teacher sends carries one of these whole.
readonly PLAYER32_BUDGET=$((176 * 1024))  # 180,224 bytes: room for the kinds of questions to come
readonly PLAYER64_BUDGET=$((200 * 1024))  # 204,800 bytes

list() {
  local f=$1 size debug
  size=$(stat -c %s "$f")
  printf '%s: %d bytes (%d KB)\n' "${f#"$ROOT"/}" "$size" "$(((size + 512) / 1024))"
  # objdump -h: index, name, size (hex), VMA, LMA, file offset, alignment.
  objdump -h "$f" | while read -r idx name hex _; do
    if [[ $idx =~ ^[0-9]+$ ]]; then printf '  %-16s %9d\n' "$name" "$((16#$hex))"; fi
  done
  debug=${f%.exe}.debug
  if [[ -f $debug ]]; then printf '  (debug information apart in %s: %d bytes)\n' "${debug#"$ROOT"/}" "$(stat -c %s "$debug")"; fi
}

if [[ ${1:-} == --check ]]; then
  status=0 checked=0
  for entry in "win32 $PLAYER32_BUDGET" "win64 $PLAYER64_BUDGET"; do
    read -r preset budget <<<"$entry"
    player=$ROOT/build/$preset/mirvo-player.exe
    [[ -f $player ]] || { echo "player_size: no $preset player built, not checked"; continue; }
    list "$player"
    checked=$((checked + 1))
    size=$(stat -c %s "$player")
    if ((size > budget)); then
      echo "FAIL: the $preset player weighs $size bytes, over its budget of $budget" >&2
      status=1
    fi
  done
  ((checked > 0)) || exit 77
  exit $status
fi

files=("$@")
if ((${#files[@]} == 0)); then
  for preset in win32 win64; do
    for exe in mirvo-player.exe mirvo.exe; do
      [[ -f $ROOT/build/$preset/$exe ]] && files+=("$ROOT/build/$preset/$exe")
    done
  done
fi
((${#files[@]} > 0)) || { echo "player_size: nothing built (cmake --build --preset win32 / win64)" >&2; exit 1; }
for f in "${files[@]}"; do list "$f"; done
