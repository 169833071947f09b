# Shared by the judging rules' scripts: the verdict colours, a colour counted
# in a saved screenshot, and a quiz started and looked at. Source after lib.sh.
green='#00FF00' red='#FF0000' orange='#FF6400' gold='#FFCB26'

# count SHOT '#RRGGBB': pixels of that colour in $E2E_DIR/SHOT.png.
count() { e2e_count_colour "$E2E_DIR/$1.png" "$2"; }

# start_quiz EXE TITLE SHOT: starts EXE, sets win to its window and saves
# the screen, once painted, as $E2E_DIR/SHOT.png.
start_quiz() {
  e2e_start "$1"
  win=$(e2e_wait_window "$2")
  sleep 1.5
  e2e_screenshot "$E2E_DIR/$3.png"
}

# header_crop SHOT: the score and the code, cut from the top-left corner of
# the header, as $E2E_DIR/SHOT.score.png.
header_crop() {
  local origin
  origin=$(e2e_colour_origin "$E2E_DIR/$1.png" '#8080FF') || e2e_fail "no header in $1"
  /usr/bin/convert "$E2E_DIR/$1.png" -crop "95x48+${origin% *}+${origin#* }" +repage "$E2E_DIR/$1.score.png"
}

# same_score SHOT REFERENCE: the header on screen, saved as SHOT, comes to
# show the score and the code of the header of REFERENCE.
same_score() {
  local differ i
  for ((i = 0; i < 20; i++)); do
    e2e_screenshot "$E2E_DIR/$1.png"
    header_crop "$1"
    differ=$(/usr/bin/compare -metric AE "$E2E_DIR/$1.score.png" "$E2E_DIR/$2.score.png" null: 2>&1 || true)
    [[ $differ == 0 ]] && return 0
    sleep 0.5
  done
  e2e_fail "$1: the score or the code is not that of $2 ($differ pixels differ)"
}

# wait_shot SHOT COLOUR MORE SECONDS: screenshots into $E2E_DIR/SHOT.png
# until more than MORE pixels of COLOUR show; false after SECONDS.
wait_shot() {
  local i
  for ((i = 0; i < $4 * 4; i++)); do
    e2e_screenshot "$E2E_DIR/$1.png"
    (($(count "$1" "$2") > $3)) && return 0
    sleep 0.25
  done
  return 1
}
