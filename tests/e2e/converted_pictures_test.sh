#!/usr/bin/env bash
# A quiz whose pictures are a PNG (larger than the stored 520 x 520, with a
# transparent band) and a BMP: mirvo build stores them as JPEGs, and the
# player shows both.
source "$(dirname "$0")/lib.sh"
e2e_setup converted_pictures
cd "$E2E_DIR"
mkdir -p img
# Green with a transparent band at the bottom (it shows the quiz's background), and a red BMP.
convert -size 700x500 xc:'#00C000' -alpha set -region 700x50+0+450 -alpha transparent img/green.png
convert -size 300x200 xc:'#C00000' -type truecolor BMP3:img/red.bmp
cat >pictures.toml <<'TOML'
title = "Images converties"
layout = "picture"

[[question]]
answer = "vert"
media = "img/green.png"

[[question]]
answer = "rouge"
media = "img/red.bmp"
TOML
"$MIRVO_CLI" check pictures.toml | grep -c 'note: .* is stored as a JPEG' | grep -qx 2 || e2e_fail "check does not say both are converted"
e2e_build_quiz pictures.toml pictures.exe
e2e_start pictures.exe
win=$(e2e_wait_window "Images converties")
# Pixels near a colour (JPEG moves them a little). The window opens narrow:
# the first picture shows whole (260 x 186 fitted, the transparent band in
# the quiz's colour), the second one in part. Pictures come after the
# window shows, so the screen is looked at until both are there.
near() { /usr/bin/convert shown.png -alpha off -fuzz 8% -fill black +opaque "$1" -fill white -opaque "$1" \
  -format '%[fx:round(mean*w*h)]' info:; }
for ((i = 0; i < 20; i++)); do
  sleep 0.5
  e2e_screenshot "$E2E_DIR/shown.png"
  green=$(near '#00C000') red=$(near '#C00000')
  ((green > 240 * 150 && red > 100 * 150)) && break
done
e2e_close "$win"
echo "green pixels: $green, red pixels: $red"
((green > 240 * 150)) || e2e_fail "the PNG's picture is not shown ($green green pixels)"
((red > 100 * 150)) || e2e_fail "the BMP's picture is not shown ($red red pixels)"
echo "a PNG and a BMP picture, stored as JPEGs, shown by the player"
