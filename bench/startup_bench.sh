#!/usr/bin/env bash
# Start-up time of a 96-picture quiz against the demonstration quiz, from
# starting the executable under Wine to three moments: its main window
# mapped, the pictures of its first screen painted, every picture decoded.
#
#   bench/startup_bench.sh [RUNS]      (default 5 runs of each, after one warm-up)
#
# Needs build/host/mirvo and the player of the run's Wine architecture,
# build/win32/ or build/win64/mirvo-player.exe (or MIRVO_CLI and MIRVO_PLAYER).
# Prints the architecture, every run, and the median and the fastest run of
# each quiz.
set -euo pipefail
RUNS=${1:-5}
MIRVO_ROOT=${MIRVO_ROOT:-$(cd "$(dirname "$0")/.." && pwd)}
export MIRVO_E2E_OUT=${MIRVO_E2E_OUT:-$MIRVO_ROOT/build/bench}
source "$MIRVO_ROOT/tests/e2e/lib.sh"
source "$MIRVO_ROOT/tests/e2e/quiz_window.sh"
e2e_setup startup
mirvo_wine_arch_line

# 96 JPEG pictures of 260 x 260 and larger, with enough detail to cost a
# real decode.
mkdir -p "$E2E_DIR/img"
sizes=(260x260 640x480 800x600 1024x768)
for i in $(seq 1 96); do
  size=${sizes[$((i % ${#sizes[@]}))]}
  /usr/bin/convert -size "$size" -seed "$i" plasma:fractal -quality 85 "$E2E_DIR/img/p$i.jpg"
done
{
  echo 'title = "Banc de photos"'
  echo 'layout = "picture"'
  echo 'answers = 1'
  for i in $(seq 1 96); do
    printf '\n[[question]]\nanswer = "photo %d"\nmedia = "img/p%d.jpg"\n' "$i" "$i"
  done
} >"$E2E_DIR/pictures.toml"
e2e_build_quiz pictures.toml pictures.exe
cp "$MIRVO_PLAYER" "$E2E_DIR/demo.exe"

# now_ms: wall clock in milliseconds.
now_ms() { echo $(($(date +%s%N) / 1000000)); }

# The player says through OutputDebugStringA when its first screen's pictures
# are painted and when every picture is decoded; Wine writes those lines to
# the log with this channel on.
export WINEDEBUG=-all,+debugstr
FIRST_SCREEN='mirvo: first screen painted'
ALL_DECODED='mirvo: every picture decoded'

# time_start EXE TITLE: "mapped painted decoded", milliseconds from start to
# the window being mapped, to the first screen's pictures being painted and
# to every picture being decoded. A quiz with nothing to decode counts as
# painted when mapped.
time_start() {
  local start mapped= painted= decoded= now
  rm -f "$E2E_DIR"/*.txt  # no answer sheet carried between runs
  : >"$E2E_DIR/wine.log"
  start=$(now_ms)
  e2e_start "$1"
  # Polled every 20 ms: the --sync of xdotool looks in steps of half a
  # second, as coarse as the whole start-up of the demonstration quiz.
  local deadline=$((start + 60000))
  while [[ -z $mapped || -z $painted || -z $decoded ]]; do
    now=$(now_ms)
    ((now < deadline)) || { echo "$1 did not finish starting" >&2; mirvo_stop_pid "$E2E_PID"; exit 1; }
    if [[ -z $mapped ]] && xdotool search --onlyvisible --name "^$2\$" >/dev/null 2>&1; then mapped=$now; fi
    if [[ -z $painted ]] && grep -qF "$FIRST_SCREEN" "$E2E_DIR/wine.log"; then painted=$now; fi
    if [[ -z $decoded ]] && grep -qF "$ALL_DECODED" "$E2E_DIR/wine.log"; then decoded=$now; fi
    sleep 0.02
  done
  # Stopped by its id: closing by keyboard depends on the focus, and nothing
  # after start-up is measured.
  mirvo_stop_pid "$E2E_PID"
  ((painted > mapped)) || painted=$mapped
  ((decoded > mapped)) || decoded=$mapped
  echo "$((mapped - start)) $((painted - start)) $((decoded - start))"
}

median() { printf '%s\n' "$@" | sort -n | awk '{a[NR] = $1} END {print (NR % 2) ? a[(NR + 1) / 2] : int((a[NR / 2] + a[NR / 2 + 1]) / 2)}'; }
fastest() { printf '%s\n' "$@" | sort -n | head -n1; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'; }

time_start demo.exe "Nom du mirvo" >/dev/null  # warm-up: wineserver and caches
time_start pictures.exe "Banc de photos" >/dev/null
names=(mapped painted decoded)
declare -A demo pictures
for run in $(seq 1 "$RUNS"); do
  read -r dm dp dd < <(time_start demo.exe "Nom du mirvo")
  read -r pm pp pd < <(time_start pictures.exe "Banc de photos")
  demo[mapped]+=" $dm"; demo[painted]+=" $dp"; demo[decoded]+=" $dd"
  pictures[mapped]+=" $pm"; pictures[painted]+=" $pp"; pictures[decoded]+=" $pd"
  echo "run $run: demonstration $dm / $dp / $dd ms, 96 pictures $pm / $pp / $pd ms (mapped / first screen painted / all decoded)"
done
d_mapped=$(median ${demo[mapped]})
for n in "${names[@]}"; do
  d=$(median ${demo[$n]})
  p=$(median ${pictures[$n]})
  echo "median $n: demonstration $d ms, 96 pictures $p ms, ratio to the demonstration mapped $(ratio "$p" "$d_mapped")"
done
# On a shared machine other work only ever adds time: the fastest runs show
# what start-up itself costs when the medians swing with the load.
f_mapped=$(fastest ${demo[mapped]})
for n in "${names[@]}"; do
  d=$(fastest ${demo[$n]})
  p=$(fastest ${pictures[$n]})
  echo "fastest $n: demonstration $d ms, 96 pictures $p ms, ratio to the demonstration mapped $(ratio "$p" "$f_mapped")"
done
echo "targets: 96 pictures mapped at most 1.50, first screen painted at most 2.00 times the demonstration mapped"
