#!/usr/bin/env bash
# What 96 ordinary photos (5000 x 3750, several MB each) weigh in a quiz
# executable and in its page, stored as given (what every build did before
# pictures were prepared, and --keep-pictures still does) and as build stores them now.
#   bench/photo_quiz_bench.sh [MIRVO] [PLAYER.exe]
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
CLI=$(realpath "${1:-$ROOT/build/host/mirvo}")
PLAYER=$(realpath "${2:-$ROOT/build/win32/mirvo-player.exe}")
WORK=${MIRVO_BENCH_DIR:-/tmp/mirvo-photo-bench}
QUESTIONS=96
mkdir -p "$WORK/photos" && cd "$WORK"
# Three photos' worth of grain and gradient, kept between runs: drawing them is slow.
[[ -f photos/base0.jpg ]] || convert -size 5000x3750 gradient:'#3060a0'-'#e0c080' -attenuate 0.6 +noise Gaussian -quality 92 photos/base0.jpg
[[ -f photos/base1.jpg ]] || convert -size 5000x3750 gradient:'#80a040'-'#203050' -attenuate 0.3 +noise Gaussian -quality 92 photos/base1.jpg
[[ -f photos/base2.jpg ]] || convert -size 3750x5000 gradient:'#d04020'-'#f0f0e0' -attenuate 0.4 +noise Gaussian -quality 90 photos/base2.jpg
{
  echo 'title = "Photos"'
  echo 'layout = "picture"'
  for ((i = 1; i <= QUESTIONS; i++)); do printf '\n[[question]]\nanswer = "p%d"\nmedia = "photos/base%d.jpg"\n' "$i" $((i % 3)); done
} >photos.toml
given=0
for ((i = 1; i <= QUESTIONS; i++)); do given=$((given + $(stat -c %s "photos/base$((i % 3)).jpg"))); done
echo "96 photos: $((given / 1024 / 1024)) MB as given, $((given / QUESTIONS / 1024)) KB a photo"
player=$(stat -c %s "$PLAYER")
# Stored as given, the executable carries every byte and the page every byte
# in base64: that much at least (building and exporting near a gigabyte
# takes minutes, so it is counted rather than made).
printf '%-9s executable >= %6d KB (%4d KB a picture), page >= %6d KB (%4d KB a picture)\n' "as given" \
  $(((player + given) / 1024)) $((given / QUESTIONS / 1024)) $((given * 4 / 3 / 1024)) $((given * 4 / 3 / QUESTIONS / 1024))
start=$(date +%s)
"$CLI" build photos.toml -o prepared.exe --player "$PLAYER" >/dev/null
took=$(($(date +%s) - start))
"$CLI" export photos.toml -o prepared.html >/dev/null
exe=$(stat -c %s prepared.exe) page=$(stat -c %s prepared.html)
printf '%-9s executable    %6d KB (%4d KB a picture), page    %6d KB (%4d KB a picture); build took %d s\n' prepared \
  $((exe / 1024)) $(((exe - player) / QUESTIONS / 1024)) $((page / 1024)) $((page / QUESTIONS / 1024)) "$took"
