#!/usr/bin/env bash
# The judging rules played as a pupil plays them: for each rule a short game
# in a built quiz, the answers typed into the boxes in the order they are
# shown and judged on Tab; each verdict is checked by its label's colour, the
# score and reward code against those a restored sheet gives, and the sheet
# written on closing against what was typed, in the quiz's own order.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/judging_lib.sh"
e2e_setup judging_rules_typed

# Every quiz here has three questions and the same codes, so that one
# header, cropped, tells the score and the code of any of them.
quiz_source() {  # TITLE "KEYS" ANSWER...
  local title=$1 keys=$2 answer
  shift 2
  printf 'title = "%s"\ncreator = "Atelier"\nwindow = "fit"\ncodes = ["UN", "DEUX", "TROIS"]\n%b' "$title" "$keys"
  for answer in "$@"; do printf '\n[[question]]\ntext = "Q"\nanswer = "%s"\n' "$answer"; done
}

# box_one SHOT: "x y" of the middle of the first answer box shown: 11 pixels
# right of the first question label's right end, 100 wide, as high as the
# label.
box_one() {
  local geometry x y w
  wait_shot "$1" '#FFFFC0' 1000 20 || e2e_fail "no question label in $1"
  geometry=$(/usr/bin/convert "$E2E_DIR/$1.png" -alpha off -fill black +opaque '#FFFFC0' -fill white \
    -opaque '#FFFFC0' -trim -format '%X %Y %w' info:) || e2e_fail "no question label in $1"
  geometry=${geometry//+/}
  read -r x y w <<<"$geometry"
  echo "$((x + w + 60)) $((y + 9))"
}

key() { xdotool key --clearmodifiers "$@"; sleep 0.4; }
typed() { xdotool type --delay 60 -- "$1"; sleep 0.3; }

# play GAME TYPED... COLOURS...: the quiz already on screen (screenshot
# GAME.png) gets one typed answer per box, top to bottom, each judged on Tab;
# the label of each takes its colour. A click into box 1 that comes before
# the player is ready is lost: then the first answer is typed again.
play() {
  local game=$1 n=$(( ($# - 1) / 2 )) i before attempt xy
  shift
  local answers=("${@:1:n}") colours=("${@:n+1:n}")
  xy=$(box_one "$game")
  for ((i = 0; i < n; i++)); do
    e2e_screenshot "$E2E_DIR/$game.before.png"
    before=$(count "$game.before" "${colours[i]}")
    for attempt in 1 2 3; do
      if ((i == 0)); then
        e2e_focus "$win"
        xdotool mousemove ${xy% *} ${xy#* } click 1
        sleep 0.4
        key Tab
        key shift+Tab   # back into box 1 with its text selected
      elif ((attempt > 1)); then
        key shift+Tab   # back into this box with its text selected
      fi
      typed "${answers[i]}"
      key Tab
      # A label repaints once its box is judged; box 1's click may have been
      # lost, so it is given less time before it is tried again. Any box is
      # typed again when its label did not take the colour: xdotool types a
      # character the keyboard map lacks (’) by mapping it for a moment, and
      # on a busy machine Wine can read the key before the new map ("aujourdhui"
      # once, at a load of 9). A wrong verdict stays wrong however often it is
      # typed, and the sheet checked below holds what the boxes kept.
      wait_shot "$game.after" "${colours[i]}" $((before + 1000)) $((i == 0 ? 5 : 20)) && break
      ((attempt < 3)) || e2e_fail "$game: \"${answers[i]}\" in box $((i + 1)) gave no ${colours[i]} label"
    done
  done
  mv "$E2E_DIR/$game.after.png" "$E2E_DIR/$game.png"
}

# sheet_is GAME EXPECTED: the sheet the closed player wrote holds EXPECTED.
sheet_is() {
  cmp -s "$E2E_DIR/$1.txt" <(printf '%b' "$2") || e2e_fail "$1: sheet written $(od -c "$E2E_DIR/$1.txt")"
}

# ---- The headers to compare with: one answer right of three, and all three.
quiz_source Reference '' a b c >"$E2E_DIR/reference.toml"
e2e_build_quiz reference.toml reference.exe
for right in 1 3; do
  if ((right == 1)); then printf 'a\r\nzzzz\r\nzzzz\r\n'; else printf 'a\r\nb\r\nc\r\n'; fi >"$E2E_DIR/reference.txt"
  start_quiz reference.exe Reference "right$right"
  wait_shot "right$right" "$green" $((right * 1000)) 20 || e2e_fail "the reference sheet is not judged"
  header_crop "right$right"
  e2e_close "$win"
done

# ---- Capitals that count: "nacl" and "BERLIN" are told "Majuscules" and do
# not count, so one answer of three scores.
quiz_source Majuscules 'case = "exact"\n' NaCl Paris Berlin >"$E2E_DIR/case.toml"
e2e_build_quiz case.toml case.exe
start_quiz case.exe Majuscules case
play case nacl Paris BERLIN "$gold" "$green" "$gold"
same_score case right1
e2e_close "$win"
sheet_is case 'nacl\r\nParis\r\nBERLIN\r\n'

# ---- Forgiven typos: two letters swapped ("Anagramme") and one wrong
# ("Quasiment") keep their verdicts but count: all three score. The sheet
# keeps the slips.
quiz_source Fautes 'typos = "forgive"\n' Paris Berlin Rome >"$E2E_DIR/typos.toml"
e2e_build_quiz typos.toml typos.exe
start_quiz typos.exe Fautes typos
play typos Pairs Berlim Rome "$orange" "$gold" "$green"
same_score typos right3
e2e_close "$win"
sheet_is typos 'Pairs\r\nBerlim\r\nRome\r\n'

# ---- A typographic apostrophe, typed as the character itself, is the
# apostrophe of the answer, and the sheet keeps it (Windows-1252 byte 0x92).
quiz_source Apostrophes '' "l'eau" "aujourd'hui" "c'est" >"$E2E_DIR/apostrophe.toml"
e2e_build_quiz apostrophe.toml apostrophe.exe
start_quiz apostrophe.exe Apostrophes apostrophe
play apostrophe 'l’eau' 'aujourd’hui' "c'est" "$green" "$green" "$green"
same_score apostrophe right3
e2e_close "$win"
sheet_is apostrophe 'l\x92eau\r\naujourd\x92hui\r\nc'"'"'est\r\n'

# ---- Shuffled questions: a sheet in the quiz's order, restored, shows where
# each question is (BRAVO, Anagramme, FAUX); the pupil then types over the
# boxes in the order shown, and the sheet comes back in the quiz's order. The
# quiz is started again until the order drawn is not the quiz's own.
quiz_source Melange 'order = "shuffled"\n' Paris Berlin Madrid >"$E2E_DIR/shuffled.toml"
e2e_build_quiz shuffled.toml shuffled.exe
probe=("$green" "$orange" "$red")
typed_in_quiz_order=(Pari yyyy Madrid)
colours_in_quiz_order=("$gold" "$red" "$green")
printf 'Paris\r\nBrelin\r\nzzzz\r\n' >"$E2E_DIR/shuffled.txt"
for start in 1 2 3 4 5 6; do
  start_quiz shuffled.exe Melange shuffled
  wait_shot shuffled "$red" 1000 20 || e2e_fail "start $start: the restored sheet is not judged"
  shown=()  # question numbers, from the top
  while read -r _ question; do shown+=("$question"); done < <(
    for question in 0 1 2; do
      origin=$(e2e_colour_origin "$E2E_DIR/shuffled.png" "${probe[question]}") ||
        e2e_fail "start $start: question $((question + 1)) shows no verdict of the restored sheet"
      echo "${origin#* } $question"
    done | sort -n)
  ((${#shown[@]} == 3)) || e2e_fail "start $start: the restored verdicts are not all shown"
  [[ ${shown[*]} != "0 1 2" ]] && break
  ((start < 6)) || e2e_fail "six starts all in the quiz's own order"
  e2e_close "$win"
done
typed_shown=() colours_shown=()
for question in "${shown[@]}"; do
  typed_shown+=("${typed_in_quiz_order[question]}")
  colours_shown+=("${colours_in_quiz_order[question]}")
done
play shuffled "${typed_shown[@]}" "${colours_shown[@]}"
same_score shuffled right1
e2e_close "$win"
sheet_is shuffled 'Pari\r\nyyyy\r\nMadrid\r\n'
echo "each rule played from the keyboard; shuffled shown as questions ${shown[*]} (from 0), typed in that order; screenshots in $E2E_DIR"
