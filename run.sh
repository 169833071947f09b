#!/usr/bin/env bash
# Installs what is missing, builds, and starts the player on its built-in
# demonstration quiz under Wine. Without a DISPLAY it runs on a private Xvfb,
# saves a screenshot to build/screenshot.png and closes the player.
# The 32-bit player where this machine runs 32-bit code, else the 64-bit one.
set -euo pipefail
cd "$(dirname "$0")"
./cmake/install-deps.sh

source cmake/wine-env.sh
mirvo_wine_arch
if [[ $MIRVO_WINE_ARCH == win64 ]] && ! mirvo_runs_32bit_code; then
  echo "This machine cannot run 32-bit code: starting the 64-bit player (build/win64/mirvo-player.exe) under Wine's 64-bit loader."
fi
cmake --preset "$MIRVO_WINE_ARCH" >/dev/null
cmake --build --preset "$MIRVO_WINE_ARCH" --target mirvo-player >/dev/null
mirvo_ensure_prefix
player=$MIRVO_PLAYER
# The player keeps its answer sheet in the current folder: let that be the
# build folder, not the source tree.
cd "$(dirname "$player")"

if [[ -n ${DISPLAY:-} ]]; then
  mirvo_wine "$player"
  exit
fi

mirvo_start_xvfb
pid=
cleanup() { mirvo_stop_pid "$pid"; mirvo_stop_xvfb; }
trap cleanup EXIT
mirvo_wine "$player" >/dev/null 2>&1 &
pid=$!
win=$(timeout 60 xdotool search --sync --onlyvisible --name '^Nom du mirvo$' | head -n1) || { echo 'the player window did not appear' >&2; exit 1; }
sleep 1  # let the panels paint
/usr/bin/import -window root "$MIRVO_ROOT/build/screenshot.png"
# A key sent before Wine has taken the focus is lost, so ask again if needed.
for _ in 1 2 3; do
  xdotool windowfocus "$win" 2>/dev/null || true
  xdotool key --clearmodifiers alt+F4
  for _ in $(seq 30); do kill -0 "$pid" 2>/dev/null || break 2; sleep 0.1; done
done
echo "The player ran on a private display; screenshot: $MIRVO_ROOT/build/screenshot.png"
