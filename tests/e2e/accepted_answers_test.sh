#!/usr/bin/env bash
# Answer options in a built quiz: an accepted answer typed without its accent
# is judged BRAVO, reveals the answer picture, is saved and is judged right
# again at the next start. The same quiz with its options damaged says so in
# a message box of its own and plays by the plain rules.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/quiz_window.sh"
source "$(dirname "$0")/hostile_lib.sh"
e2e_setup accepted_answers
e2e_copy_pictures

# The question picture is plain blue, the answer picture plain orange.
cat >"$E2E_DIR/quiz.toml" <<'TOML'
title = "Villes"
creator = "Atelier"
layout = "picture"
answers = 1
reveal = "picture"
accents = "ignore"
codes = ["CODE-1", "CODE-2"]

[[question]]
answer = "Paris"
accept = ["Lutèce"]
media = "img/q180x135.gif"
answer_picture = "img/q210x262.gif"

[[question]]
answer = "Montréal"
media = "img/q180x349.jpg"
TOML
e2e_build_quiz quiz.toml quiz.exe
sheet=$E2E_DIR/quiz.txt
blue='#0000FF' orange='#FFA500' green='#00FF00' red='#FF0000'
count() { e2e_count_colour "$E2E_DIR/$1.png" "$2"; }
key() { xdotool key --clearmodifiers "$@"; sleep 0.6; }
typed() { xdotool type --delay 60 "$1"; sleep 0.4; }

start_quiz() {  # EXE SHOT
  e2e_start "$1"
  win=$(e2e_wait_window "Villes")
  xdotool windowsize --sync "$win" 960 600 2>/dev/null || xdotool windowsize "$win" 960 600
  sleep 1
  e2e_screenshot "$E2E_DIR/$2.png"
}

# Types TEXT into answer box 1 and leaves it with Tab, until its label takes
# COLOUR. The blue picture, fitted to 260 x 195, is centred in a row 260
# high (the other picture is 260 high once fitted), so its top-left corner is
# panel (46, 37) and box 1, 260 x 20, is at panel (46, 275). A click selects
# nothing, so Tab and Shift+Tab come back into the box with its text selected.
answer_first() {  # TEXT SHOT COLOUR
  local origin x y attempt
  origin=$(e2e_colour_origin "$E2E_DIR/start.png" "$blue") || e2e_fail "no question picture on screen"
  x=${origin% *} y=${origin#* }
  for attempt in 1 2 3; do
    xdotool mousemove $((x + 130)) $((y + 248)) click 1
    sleep 0.5
    key Tab
    key shift+Tab
    typed "$1"
    key Tab
    e2e_screenshot "$E2E_DIR/$2.png"
    (($(count "$2" "$3") > 1000)) && return 0
  done
  e2e_fail "\"$1\" in box 1 never gave a $3 label"
}

# ---- The options apply: "lutece" is the accepted "Lutèce" without its accent.
start_quiz quiz.exe start
(($(count start "$blue") > 5000)) || e2e_fail "no blue question picture at the start"
(($(count start "$orange") == 0)) || e2e_fail "the answer picture shows before any answer"
answer_first "lutece" accepted "$green"
(($(count accepted "$orange") > 5000)) || e2e_fail "the accepted answer did not reveal the answer picture"
typed "montreal"   # the focus moved on to box 2
key Tab
e2e_screenshot "$E2E_DIR/both.png"
(($(count both "$green") > 2 * 1200)) || e2e_fail "\"montreal\" for \"Montréal\" is not BRAVO"
e2e_close "$win"
expected=$'lutece\r\nmontreal\r\n'
[[ $(cat "$sheet"; echo .) == "$expected." ]] || e2e_fail "sheet: $(od -c "$sheet" | head)"

# The next start judges the saved answers by the same options: both right,
# the answer picture shown again.
start_quiz quiz.exe restored
(($(count restored "$green") > 2 * 1200)) || e2e_fail "the restored answers are not both BRAVO"
(($(count restored "$red") == 0)) || e2e_fail "a restored answer is judged wrong"
(($(count restored "$orange") > 5000)) || e2e_fail "the restored accepted answer did not reveal"
e2e_close "$win"

# ---- Damaged options: the same resources, but a "PATCH" 106 that is no
# packed stream (a code above the next free one at once).
cd "$E2E_DIR"
for id in 104 105; do wrestool -x --raw --type=PATCH --name=$id quiz.exe >patch$id || e2e_fail "no PATCH $id"; done
printf '\xff\xff\xff\xff' >patch106
hostile_quiz damaged.exe PATCH/104=patch104 PATCH/105=patch105 PATCH/106=patch106 \
  IMG/401=img/q180x135.gif IMG/10401=img/q210x262.gif IMG/402=img/q180x349.jpg
e2e_start damaged.exe
# The loader's box comes before the main window; Enter until it is gone.
box=
for ((i = 0; i < 300; i++)); do
  box=$(xdotool search --onlyvisible --name '^Mirvo$' 2>/dev/null | head -n1 || true)
  [[ -n $box ]] && break
  kill -0 "$E2E_PID" 2>/dev/null || e2e_fail "damaged.exe ended before any window"
  sleep 0.1
done
[[ -n $box ]] || e2e_fail "damaged.exe showed no message box"
for ((i = 0; i < 10; i++)); do
  xdotool windowfocus --sync "$box" 2>/dev/null || true
  xdotool key --clearmodifiers Return 2>/dev/null || true
  sleep 1
  [[ -z $(xdotool search --onlyvisible --name '^Mirvo$' 2>/dev/null || true) ]] && break
done
[[ -z $(xdotool search --onlyvisible --name '^Mirvo$' 2>/dev/null || true) ]] || e2e_fail "the message box stays"
win=$(e2e_wait_window "Villes")
xdotool windowsize --sync "$win" 960 600 2>/dev/null || xdotool windowsize "$win" 960 600
sleep 1
e2e_screenshot "$E2E_DIR/start.png"
# Plain rules: "lutece" is not accepted; "paris" is right and reveals.
answer_first "lutece" plain_accepted "$red"
(($(count plain_accepted "$orange") == 0)) || e2e_fail "a wrong answer revealed the answer picture"
answer_first "paris" plain_right "$green"
(($(count plain_right "$orange") > 5000)) || e2e_fail "\"paris\" did not reveal the answer picture"
e2e_close "$win"
echo "accepted answers judged, revealed, saved and restored; damaged options told and left out; screenshots in $E2E_DIR"
