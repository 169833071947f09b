# Shared by the quiz window scripts: start a quiz executable built with
# e2e_build_quiz, wait for its main window by title,
# keep a screenshot, close it. Source after lib.sh.

# e2e_show_quiz EXE TITLE SHOT: starts EXE, waits for the window named TITLE
# (UTF-8), saves the screen as $E2E_DIR/SHOT and closes the player.
e2e_show_quiz() {
  local win
  e2e_start "$1"
  win=$(e2e_wait_window "$2")
  # The first paint follows the mapping; give it a moment.
  sleep 1
  e2e_screenshot "$E2E_DIR/$3"
  [[ -s $E2E_DIR/$3 ]] || e2e_fail "no screenshot written"
  e2e_close "$win"
  echo "window '$2' seen, screenshot at $E2E_DIR/$3"
}

# e2e_copy_pictures: the small test pictures into $E2E_DIR/img.
e2e_copy_pictures() {
  mkdir -p "$E2E_DIR/img"
  cp "$MIRVO_ROOT"/tests/data/pictures/*.jpg "$MIRVO_ROOT"/tests/data/pictures/*.gif "$E2E_DIR/img/"
}
