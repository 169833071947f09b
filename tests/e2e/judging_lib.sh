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
