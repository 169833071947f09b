#!/usr/bin/env bash
# Two pupils play the quiz executable under Wine, each from a folder of
# their own, and hand in the sheet the player leaves there (closing the
# window writes it). `mirvo results` names each after the folder, judges
# every line again and agrees with `mirvo judge` on every answer.
source "$(dirname "$0")/lib.sh"
e2e_setup class_sheets

# Three capitals, one code a score: the quiz both class tests play.
cp "$MIRVO_ROOT/tests/data/capitals/capitales.toml" "$E2E_DIR/capitales.toml"
e2e_build_quiz capitales.toml capitales.exe
expected=(Paris Rome Madrid)

key() { xdotool key --clearmodifiers "$@"; sleep 0.6; }
typed() { xdotool type --delay 60 "$1"; sleep 0.4; }

# play NAME ANSWER...: the pupil's game in class/NAME, answers typed box by box.
play() {
  local name=$1 win shot origin
  shift
  mkdir -p "$E2E_DIR/class/$name"
  cp "$E2E_DIR/capitales.exe" "$E2E_DIR/class/$name/"
  (cd "$E2E_DIR/class/$name" && exec "$MIRVO_WINE_LOADER" capitales.exe) >>"$E2E_DIR/wine.log" 2>&1 &
  E2E_PID=$!
  E2E_PIDS+=("$E2E_PID")
  win=$(e2e_wait_window "Capitales")
  xdotool windowsize --sync "$win" 960 420 2>/dev/null || xdotool windowsize "$win" 960 420
  sleep 1
  shot=$E2E_DIR/$name.png
  e2e_screenshot "$shot"
  origin=$(e2e_colour_origin "$shot" '#FFFFC0') || e2e_fail "no question label on screen for $name"
  # Box 1 at panel (610, 5); the panel's origin is the label's less (51, 6).
  # A click before the player is ready is lost: Tab out and back proves the focus.
  xdotool mousemove $((${origin% *} - 51 + 660)) $((${origin#* } - 6 + 15)) click 1
  sleep 0.5
  key Tab
  key shift+Tab
  local answer
  for answer in "$@"; do
    typed "$answer"
    key Tab
  done
  e2e_close "$win"
  [[ -f $E2E_DIR/class/$name/capitales.txt ]] || e2e_fail "$name's player left no sheet"
  rm "$E2E_DIR/class/$name/capitales.exe"
}

play "Zoé" "paris" "Roma" "Madrid"
play "Noé" "Pari" "Rome" ""

(cd "$E2E_DIR" && "$MIRVO_CLI" results capitales.exe class -o class.csv) > "$E2E_DIR/printed.txt" 2>&1 ||
  e2e_fail "mirvo results: $(cat "$E2E_DIR/printed.txt")"
for row in "Zoé:paris:Roma:Madrid" "Noé:Pari:Rome:"; do
  IFS=: read -r name a1 a2 a3 <<<"$row"
  line=$(grep "^$name;" "$E2E_DIR/class.csv" | tr -d '\r') || e2e_fail "no row for $name: $(cat "$E2E_DIR/class.csv")"
  typed_answers=("$a1" "$a2" "$a3")
  IFS=';' read -ra cells <<<"$line"
  for i in 0 1 2; do
    want='?'
    [[ -n ${typed_answers[i]} ]] && want=$("$MIRVO_CLI" judge "${expected[i]}" "${typed_answers[i]}")
    # Each box's verdict, then what was typed in it.
    [[ ${cells[6 + 2 * i]} == "$want" ]] || e2e_fail "$name, box $((i + 1)): ${cells[6 + 2 * i]}, mirvo judge says $want"
    [[ ${cells[7 + 2 * i]:-} == "${typed_answers[i]}" ]] ||
      e2e_fail "$name, box $((i + 1)): typed ${cells[7 + 2 * i]:-}, not ${typed_answers[i]}"
  done
done
echo "class sheets: two pupils' sheets from the player, judged as mirvo judge judges"
