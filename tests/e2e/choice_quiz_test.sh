#!/usr/bin/env bash
# Choice questions played with the keyboard alone in a built quiz: one right
# choice of three, two right of four, true or false. Tab comes into each
# question's buttons, the arrows move among them, Space ticks, Enter judges;
# each verdict is checked by its label's colour, the score and reward code
# against a reference quiz's header, the sheet F2 and closing write, a fresh
# start that loads it back, and one that refuses a sheet naming no choice.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/judging_lib.sh"
e2e_setup choice_quiz

codes='codes = ["UN", "DEUX", "TROIS"]'
cat >"$E2E_DIR/quiz.toml" <<EOF
title = "Choix"
creator = "Atelier"
layout = "text"
window = "fit"
$codes

[[question]]
text = "Le fleuve de Lyon"
choices = ["La Seine", "La Loire", "Le Rhône"]
answer = "Le Rhône"

[[question]]
text = "Deux villes du Nord"
choices = ["Lille", "Nice", "Arras", "Brest"]
answer = ["Lille", "Arras"]

[[question]]
text = "La Terre tourne autour du Soleil"
choices = ["Vrai", "Faux"]
answer = "Vrai"
EOF
e2e_build_quiz quiz.toml quiz.exe

# The header to compare with: two answers right of three.
printf 'title = "Reference"\ncreator = "Atelier"\nwindow = "fit"\n%s\n' "$codes" >"$E2E_DIR/reference.toml"
for answer in a b c; do printf '\n[[question]]\ntext = "Q"\nanswer = "%s"\n' "$answer" >>"$E2E_DIR/reference.toml"; done
e2e_build_quiz reference.toml reference.exe
printf 'a\r\nb\r\n\r\n' >"$E2E_DIR/reference.txt"
start_quiz reference.exe Reference right2
wait_shot right2 "$green" 2000 20 || e2e_fail "the reference sheet is not judged"
header_crop right2
e2e_close "$win"

# What the sheet holds: the chosen texts (Windows-1252), in the written order.
expected_sheet='Le Rh\xf4ne\r\nLille|Arras\r\nFaux\r\n'
sheet_is() {
  cmp -s "$E2E_DIR/quiz.txt" <(printf '%b' "$expected_sheet") ||
    e2e_fail "$1: sheet $(od -c "$E2E_DIR/quiz.txt" | head)"
}

# step SHOT COLOUR PIXELS KEY...: the keys, then a screenshot that shows more
# than PIXELS of COLOUR.
step() {
  local shot=$1 colour=$2 pixels=$3
  shift 3
  for k in "$@"; do key "$k"; done
  wait_shot "$shot" "$colour" "$pixels" 20 || e2e_fail "$shot: no $colour label after $*"
}

key() { xdotool key --clearmodifiers "$@"; sleep 0.5; }

# ---- The game. A click on question 1's first choice gives the panel the
# keyboard (and ticks La Seine, which Enter judges wrong); a click that comes
# before the player is ready is lost, so it is tried again. The first choice
# stands under the question label, whose light yellow inside starts at panel
# (51, 6): the choice spans panel (60, 27) to (600, 47).
start_quiz quiz.exe Choix first
origin=$(e2e_colour_origin "$E2E_DIR/first.png" '#FFFFC0') || e2e_fail "no question label on screen"
for attempt in 1 2 3; do
  e2e_focus "$win"
  xdotool mousemove $((${origin% *} - 51 + 70)) $((${origin#* } - 6 + 37)) click 1
  sleep 0.4
  key Return
  wait_shot "attempt$attempt" "$red" 1000 5 && break
  ((attempt < 3)) || e2e_fail "question 1 never took the keyboard"
done
# La Seine is wrong; Down twice moves to Le Rhône and ticks it.
step one_right "$green" 1000 Down Down Return
# Tab leaves question 1 for question 2's first check box: Lille alone is
# incomplete (the near misses' colour); Arras too is right.
step incomplete "$gold" 1000 Tab space Return
step two_right "$green" 2000 Down Down space Return
# True or false: Down moves to Faux and chooses it; wrong.
step true_false "$red" 1000 Tab Down Return
same_score played right2
e2e_screenshot "$E2E_DIR/played.png"
key F2
sleep 0.5
sheet_is "after F2"
e2e_close "$win"
sheet_is "after closing"

# ---- A fresh start loads the sheet: the same ticks, verdicts and score.
start_quiz quiz.exe Choix restored
wait_shot restored "$green" 2000 20 || e2e_fail "the restored choices are not judged right"
(($(count restored "$red") > 1000)) || e2e_fail "the restored true or false is not judged wrong"
same_score restored right2
e2e_close "$win"
sheet_is "after the second close"

# ---- A sheet whose line names a choice its question lacks (one of another
# version of the quiz) is refused with the reason before the window shows;
# nothing of it is loaded, and closing leaves it as it was.
expected_sheet='Le Rh\xf4ne\r\nLille|Marseille\r\nVrai\r\n'
printf '%b' "$expected_sheet" >"$E2E_DIR/quiz.txt"
e2e_start quiz.exe
message=$(e2e_wait_window Mirvo)
e2e_focus "$message"
xdotool key Return
win=$(e2e_wait_window Choix)
sleep 1.5
e2e_screenshot "$E2E_DIR/refused.png"
(($(count refused "$green") == 0)) || e2e_fail "a line of the refused sheet was loaded"
e2e_close "$win"
sheet_is "after closing on a refused sheet"
echo "chosen by keyboard, judged, scored, saved, restored, a wrong sheet refused; screenshots in $E2E_DIR"
