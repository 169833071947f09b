#!/usr/bin/env bash
# Pictures as build stores them: a JPEG or GIF that fits twice the player's
# box (520 x 520) byte for byte; a PNG, a BMP or a larger picture as a
# baseline JPEG of at most that size, transparency on the quiz's background;
# --keep-pictures stores JPEG and GIF as given; a picture that does not
# decode whole is an error naming it. What build stores, inspect gives back,
# and check says what build converts.
set -euo pipefail
ROOT=${MIRVO_ROOT:-$(cd "$(dirname "$0")/../.." && pwd)}
CLI=${MIRVO_CLI:?set MIRVO_CLI to the mirvo binary}
DATA=$ROOT/tests/data
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
scratch_folder pictures
command -v convert >/dev/null || die "ImageMagick's convert is needed"

cp "$DATA"/authoring/tiny.exe "$DATA"/pictures/q180x135.gif "$DATA"/pictures/q600x400.jpg \
  "$DATA"/pictures/q450x156.jpg "$DATA"/pictures/q100x50.bmp .
convert -size 1200x800 gradient:red-blue photo.png
# Half-transparent pure green: on the background #5A5F96 it becomes the mean.
convert -size 64x48 xc:'rgba(0,255,0,0.5)' halfgreen.png
convert -size 600x100 xc:orange wide.gif
convert -size 300x300 xc:teal -interlace JPEG progressive.jpg
head -c $(($(stat -c %s q450x156.jpg) * 2 / 3)) q450x156.jpg >cut.jpg
head -c $(($(stat -c %s q180x135.gif) - 6)) q180x135.gif >cut.gif
head -c $(($(stat -c %s photo.png) / 2)) photo.png >cut.png
head -c 500 q100x50.bmp >cut.bmp
printf 'not a picture' >text.jpg

# name | picture | option | stored: "same", "WxH" (a new JPEG) or an error's start
rows=(
  "small JPEG kept byte for byte|q450x156.jpg||same"
  "small GIF kept byte for byte|q180x135.gif||same"
  "progressive JPEG that fits, kept|progressive.jpg||same"
  "large JPEG made smaller|q600x400.jpg||520x347"
  "large GIF becomes a JPEG|wide.gif||520x87"
  "large PNG photo|photo.png||520x347"
  "small PNG with transparency|halfgreen.png||64x48"
  "BMP|q100x50.bmp||100x50"
  "large JPEG with --keep-pictures|q600x400.jpg|--keep-pictures|same"
  "PNG with --keep-pictures|photo.png|--keep-pictures|\"photo.png\" is a PNG picture, which the player does not show"
  "truncated JPEG|cut.jpg||\"cut.jpg\" is cut short or damaged: its JPEG data ends before the picture does"
  "truncated GIF|cut.gif||\"cut.gif\" is cut short or damaged: its GIF data ends before the picture does"
  "truncated PNG|cut.png||\"cut.png\" "
  "truncated BMP|cut.bmp||\"cut.bmp\" is cut short or damaged: its BMP data ends before the picture does"
  "not a picture|text.jpg||\"text.jpg\" is not a picture (JPEG, GIF, PNG or BMP)"
)
size_of() { identify -format '%wx%h' "$1" 2>/dev/null; }
for row in "${rows[@]}"; do
  IFS='|' read -r name picture option stored <<<"$row"
  printf 'title = "T"\nlayout = "picture"\n[[question]]\nanswer = "a"\nmedia = "%s"\n' "$picture" >q.toml
  rm -rf q.exe back
  args=(build q.toml -o q.exe --player tiny.exe)
  [[ -n $option ]] && args+=("$option")
  if [[ $stored == same || $stored =~ ^[0-9]+x[0-9]+$ ]]; then
    "$CLI" "${args[@]}" >/dev/null 2>err || { fail "$name: build failed: $(cat err)"; continue; }
    "$CLI" inspect q.exe -o back >/dev/null 2>&1 || { fail "$name: inspect failed"; continue; }
    back=$(ls back/media/*)
    if [[ $stored == same ]]; then
      cmp -s "$picture" "$back" || fail "$name: not stored byte for byte"
    else
      [[ $(head -c 3 "$back" | xxd -p) == ffd8ff ]] || fail "$name: not stored as a JPEG"
      [[ $(size_of "$back") == "$stored" ]] || fail "$name: stored $(size_of "$back"), not $stored"
      identify -verbose "$back" | grep -q 'Interlace: None' || fail "$name: not a baseline JPEG"
      # check says what build does to it.
      "$CLI" check q.toml >said || fail "$name: check failed"
      grep -qF "q.toml:5: note: \"$picture\" (" said && grep -qF "is stored as a JPEG of ${stored/x/ x } pixels (quality 85" said ||
        fail "$name: check said: $(cat said)"
      # Built again from what inspect gave back: the same executable.
      "$CLI" build back/q.toml -o again.exe --player tiny.exe >/dev/null 2>&1 && cmp -s q.exe again.exe ||
        fail "$name: rebuilding from inspect gives another executable"
    fi
  else
    if "$CLI" "${args[@]}" >/dev/null 2>err; then fail "$name: accepted"; continue; fi
    grep -qF "q.toml:5: $stored" err || fail "$name: said $(cat err)"
    [[ ! -e q.exe ]] || fail "$name: q.exe written"
    "$CLI" check ${option:+"$option"} q.toml >/dev/null 2>&1 && fail "$name: check accepted it"
  fi
done

# Transparency goes onto the quiz's background colour (#5A5F96 by default):
# half green over it is about (45, 175, 75).
printf 'title = "T"\nlayout = "picture"\n[[question]]\nanswer = "a"\nmedia = "halfgreen.png"\n' >q.toml
rm -rf back && "$CLI" build q.toml -o q.exe --player tiny.exe >/dev/null && "$CLI" inspect q.exe -o back >/dev/null
read -r r g b <<<"$(convert back/media/q01.jpg -format '%[fx:round(255*p{32,24}.r)] %[fx:round(255*p{32,24}.g)] %[fx:round(255*p{32,24}.b)]' info:)"
for pair in "$r 45" "$g 175" "$b 75"; do
  read -r got want <<<"$pair"
  ((got >= want - 4 && got <= want + 4)) || fail "flattened pixel is ($r, $g, $b), not about (45, 175, 75)"
done

# The page carries the same bytes as the executable.
printf 'title = "T"\nlayout = "picture"\n[[question]]\nanswer = "a"\nmedia = "photo.png"\n' >q.toml
if "$CLI" export q.toml -o q.html >/dev/null 2>err; then
  "$CLI" build q.toml -o q.exe --player tiny.exe >/dev/null && rm -rf back && "$CLI" inspect q.exe -o back >/dev/null
  grep -qF "$(base64 -w0 back/media/q01.jpg)" q.html || fail "the page's picture is not the executable's"
elif ! grep -q "without em++" err; then
  fail "export: $(cat err)"
fi

finish "pictures: ${#rows[@]} cases"
