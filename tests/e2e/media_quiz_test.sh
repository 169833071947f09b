#!/usr/bin/env bash
# Audio and video quizzes built with `mirvo build`: the play and stop buttons
# write, replace and delete the clip files in the current directory, a video
# is seen over its own cell while it plays, the answer boxes are judged and
# saved like any other, and no clip file is left after the close.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/quiz_window.sh"
e2e_setup media_quiz
# Without OpenGL the default video renderer under Wine crashes; the no-3D
# one draws with GDI.
export WINE_D3D_CONFIG=renderer=no3d
mkdir -p "$E2E_DIR/clips"
cp "$MIRVO_ROOT"/tests/clips/clip_a.mp3 "$MIRVO_ROOT"/tests/clips/clip_b.mp3 "$MIRVO_ROOT"/tests/clips/clip.avi \
  "$E2E_DIR/clips/"

cat >"$E2E_DIR/audio.toml" <<'TOML'
title = "Sons"
creator = "Atelier son"
layout = "audio"
answers = 1

[[question]]
answer = "la"
media = "clips/clip_a.mp3"

[[question]]
answer = "mi"
media = "clips/clip_b.mp3"
TOML

cat >"$E2E_DIR/video.toml" <<'TOML'
title = "Films"
creator = "Atelier film"
layout = "video"
answers = 1

[[question]]
answer = "un"
media = "clips/clip.avi"

[[question]]
answer = "deux"
media = "clips/clip.avi"

[[question]]
answer = "trois"
media = "clips/clip.avi"

[[question]]
answer = "rouge"
media = "clips/clip.avi"
TOML

e2e_build_quiz audio.toml audio.exe
e2e_build_quiz video.toml video.exe

# Screen position of the question panel's client origin: the first pixel of
# the panel's background colour (red 90, green 95, blue 150).
PANEL_X=0 PANEL_Y=0
find_panel() {
  local origin
  origin=$(e2e_colour_origin "$1" '#5A5F96') || e2e_fail "no question panel on screen ($1)"
  PANEL_X=${origin% *}
  PANEL_Y=${origin#* }
}

# click X Y: a click at panel client (X, Y).
click() {
  xdotool mousemove $((PANEL_X + $1)) $((PANEL_Y + $2)) click 1
  sleep 1
}

start_quiz() {
  e2e_start "$1"
  win=$(e2e_wait_window "$2")
  xdotool windowsize --sync "$win" 960 720 2>/dev/null || xdotool windowsize "$win" 960 720
  sleep 1.5
  e2e_screenshot "$E2E_DIR/$3.png"
  find_panel "$E2E_DIR/$3.png"
}

# The player writes and removes a clip's file in its own time after a click;
# on a busy machine a second is not always enough, so each check is given
# up to ten.
within_10s() {
  local i
  for ((i = 0; i < 100; i++)); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}
same_bytes() { within_10s cmp -s "$1" "$2" || e2e_fail "$1 is not a copy of $2"; }
absent() { within_10s test ! -e "$E2E_DIR/$1" || e2e_fail "$1 is still there"; }
present() { within_10s test -e "$E2E_DIR/$1" || e2e_fail "$2"; }

# ---- Audio. Cell i of the first row: play button at (290 (i - 1) + 46, 5),
# stop button 20 pixels lower, answer box 20 pixels to the right.
start_quiz audio.exe "Sons" audio_start
click 56 15                                   # play 1
same_bytes "$E2E_DIR/mirvo1.mp3" "$E2E_DIR/clips/clip_a.mp3"
click 346 15                                  # play 2
absent mirvo1.mp3
same_bytes "$E2E_DIR/mirvo2.mp3" "$E2E_DIR/clips/clip_b.mp3"
click 56 34                                   # the stop button of 1 stops 2
absent mirvo2.mp3
click 186 15                                  # answer box 1
xdotool type --delay 40 "LA"
xdotool key --clearmodifiers Tab
sleep 0.5
e2e_screenshot "$E2E_DIR/audio_judged.png"
green=$(e2e_count_colour "$E2E_DIR/audio_judged.png" '#00FF00')
((green > 2000)) || e2e_fail "answer box 1 of the audio quiz not judged BRAVO ($green green pixels)"
e2e_close "$win"
[[ $(cat "$E2E_DIR/audio.txt"; echo .) == $'LA\r\n\r\n.' ]] || e2e_fail "audio sheet: $(od -c "$E2E_DIR/audio.txt" | head)"
ls "$E2E_DIR"/mirvo*.mp3 >/dev/null 2>&1 && e2e_fail "clip files left after the audio quiz: $(ls "$E2E_DIR"/mirvo*)"

# ---- Video. Question 4 opens the second row: top 5 + 210 + 60 = 275, its
# buttons 210 pixels lower, at x 46; the player goes into the 260 x 210 above.
# Wine's media player control does not render video frames: it paints its own
# red placeholder over the window it is hosted in. So what this checks is
# that the player control is shown in question 4's cell while it plays and is
# gone after stop; on Windows the film plays in that same window.
start_quiz video.exe "Films" video_start
click 56 495                                  # play 4
same_bytes "$E2E_DIR/mirvo4.avi" "$E2E_DIR/clips/clip.avi"
sleep 0.5
e2e_screenshot "$E2E_DIR/video_playing.png"
/usr/bin/convert "$E2E_DIR/video_playing.png" -crop "260x210+$((PANEL_X + 46))+$((PANEL_Y + 275))" +repage \
  "$E2E_DIR/video_cell.png"
red=$(e2e_count_colour "$E2E_DIR/video_cell.png" '#FF0000')
((red > 500)) || e2e_fail "no player in the cell of question 4 ($red red pixels; see video_cell.png)"
click 56 514                                  # stop 4
absent mirvo4.avi
e2e_screenshot "$E2E_DIR/video_stopped.png"
/usr/bin/convert "$E2E_DIR/video_stopped.png" -crop "260x210+$((PANEL_X + 46))+$((PANEL_Y + 275))" +repage \
  "$E2E_DIR/video_cell_stopped.png"
red=$(e2e_count_colour "$E2E_DIR/video_cell_stopped.png" '#FF0000')
((red == 0)) || e2e_fail "the player is still shown after stop ($red red pixels)"
click 56 495                                  # play 4 again, left playing at the close
present mirvo4.avi "play 4 again wrote no clip"
e2e_close "$win"
ls "$E2E_DIR"/mirvo*.avi >/dev/null 2>&1 && e2e_fail "clip files left after the video quiz: $(ls "$E2E_DIR"/mirvo*)"
[[ -f $E2E_DIR/video.txt ]] || e2e_fail "the video quiz saved no answer sheet"
echo "audio and video quizzes played, stopped and cleaned up; screenshots in $E2E_DIR"
