#!/usr/bin/env bash
# What the Windows executables weigh, section by section: the players every
# quiz executable is a copy of, and mirvo.exe. Run after the win32 and win64
# presets are built.
#   bench/player_size.sh [FILE.exe...]
# With no argument: build/win32 and build/win64's mirvo-player.exe and mirvo.exe.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
files=("$@")
if ((${#files[@]} == 0)); then
  for preset in win32 win64; do
    for exe in mirvo-player.exe mirvo.exe; do
      [[ -f $ROOT/build/$preset/$exe ]] && files+=("$ROOT/build/$preset/$exe")
    done
  done
fi
((${#files[@]} > 0)) || { echo "player_size: nothing built (cmake --build --preset win32 / win64)" >&2; exit 1; }
for f in "${files[@]}"; do
  size=$(stat -c %s "$f")
  printf '%s: %d bytes (%d KB)\n' "${f#"$ROOT"/}" "$size" "$(((size + 512) / 1024))"
  # objdump -h: index, name, size (hex), VMA, LMA, file offset, alignment.
  objdump -h "$f" | while read -r idx name hex _; do
    if [[ $idx =~ ^[0-9]+$ ]]; then printf '  %-16s %9d\n' "$name" "$((16#$hex))"; fi
  done
  debug=${f%.exe}.debug
  if [[ -f $debug ]]; then printf '  (debug information apart in %s: %d bytes)\n' "${debug#"$ROOT"/}" "$(stat -c %s "$debug")"; fi
done
