#!/usr/bin/env bash
# A pupil hands in from the quiz executable under Wine: "Rendre mes
# résultats", an empty name refused with mirvo's words (no Save dialog), then
# a name, the standard Save dialog with the name the page would give, and the
# results file it writes read by `mirvo results`: the pupil's name, the
# verdicts judged again, a wrong try before the first right answer.
source "$(dirname "$0")/lib.sh"
e2e_setup hand_in

# Three capitals, one code a score: the quiz both class tests play.
cp "$MIRVO_ROOT/tests/data/capitals/capitales.toml" "$E2E_DIR/capitales.toml"
e2e_build_quiz capitales.toml capitales.exe

key() { xdotool key --clearmodifiers "$@"; sleep 0.6; }
typed() { xdotool type --delay 60 "$1"; sleep 0.4; }
# The Save dialog's title in the prefix's language.
save_dialog() { xdotool search --onlyvisible --name '^(Save As|Enregistrer sous)$' 2>/dev/null | head -n1 || true; }

e2e_start capitales.exe
win=$(e2e_wait_window "Capitales")
# Wide enough for the answer column: asked again until the window has it
# and its first question shows (a busy machine may take a while for both).
shot=$E2E_DIR/window.png
origin=
for ((i = 0; i < 60; i++)); do
  xdotool windowsize "$win" 960 420 2>/dev/null || true
  sleep 1
  e2e_screenshot "$shot"
  width=$(xdotool getwindowgeometry "$win" 2>/dev/null | sed -n 's/.*Geometry: \([0-9]*\)x.*/\1/p')
  if [[ ${width:-0} -ge 900 ]] && origin=$(e2e_colour_origin "$shot" '#FFFFC0'); then break; fi
  origin=
done
[[ -n $origin ]] || e2e_fail "no question label on screen in a window 960 wide"
# Box 1 at panel (610, 5); the panel's origin is the label's less (51, 6).
xdotool mousemove $((${origin% *} - 51 + 660)) $((${origin#* } - 6 + 15)) click 1
sleep 0.5
key Tab
key shift+Tab
# Box 1 wrong first ("Pari"), then right; Tab into a box selects its text.
typed "Pari"
key Tab
key shift+Tab
typed "Paris"
key Tab
typed "Rome"
key Tab
typed "Madird"
key Tab

# The header's two buttons, one above the other, on the header's colour:
# "Rendre mes résultats" is the upper one.
shot=$E2E_DIR/played.png
e2e_screenshot "$shot"
read -r hx hy hw hh < <(/usr/bin/convert "$shot" -alpha off -fill black +opaque '#8080FF' -fill white -opaque '#8080FF' \
  -trim -format '%X %Y %w %h\n' info: | tr -d '+')
read -r bx by bw _ < <(/usr/bin/convert "$shot" -crop "${hw}x${hh}+${hx}+${hy}" +repage -alpha off \
  -fill black +opaque 'srgb(245,245,245)' -fill white -opaque 'srgb(245,245,245)' -trim -format '%X %Y %w %h\n' info: |
  tr -d '+')
[[ -n $bw && $bw -gt 40 ]] || e2e_fail "no buttons in the header"
xdotool mousemove $((hx + bx + bw / 2)) $((hy + by + 8)) click 1
dialog=$(e2e_wait_window "Rendre mes résultats" 30)

# No name: mirvo's words in the dialog, and no Save dialog.
e2e_focus "$dialog"
key Return
sleep 1.5
[[ -z $(save_dialog) ]] || e2e_fail "an empty name opened the Save dialog"
e2e_screenshot "$E2E_DIR/no-name.png"

typed "Zoe Martin"
key Return
for ((i = 0; i < 300; i++)); do
  save=$(save_dialog)
  [[ -n $save ]] && break
  sleep 0.1
done
[[ -n $save ]] || e2e_fail "no Save dialog after the name"
sleep 1
e2e_screenshot "$E2E_DIR/save-dialog.png"
e2e_focus "$save"
key Return
file="$E2E_DIR/Capitales - Zoe Martin.json"
for ((i = 0; i < 100; i++)); do [[ -s $file ]] && break; sleep 0.1; done
[[ -s $file ]] || e2e_fail "no results file named as the page names it: $(ls "$E2E_DIR")"
e2e_screenshot "$E2E_DIR/handed-in.png"
e2e_focus "$dialog"
key Escape
e2e_close "$win"
[[ -f $E2E_DIR/capitales.txt ]] || e2e_fail "the answer sheet is no longer written"

(cd "$E2E_DIR" && "$MIRVO_CLI" results capitales.exe "Capitales - Zoe Martin.json" -o class.csv) > "$E2E_DIR/printed.txt" 2>&1 ||
  e2e_fail "mirvo results: $(cat "$E2E_DIR/printed.txt")"
# Columns found by their heading: the table may gain others.
IFS=';' read -ra heading < <(head -n1 "$E2E_DIR/class.csv" | tr -d '\r' | sed 's/^\xEF\xBB\xBF//')
row=$(grep "^Zoe Martin;" "$E2E_DIR/class.csv" | tr -d '\r') || e2e_fail "no row for the pupil: $(cat "$E2E_DIR/class.csv")"
IFS=';' read -ra cells <<<"$row"
cell() {
  local i
  for i in "${!heading[@]}"; do [[ ${heading[i]} == "$1" ]] && { echo "${cells[i]}"; return; }; done
  e2e_fail "no column $1 in: ${heading[*]}"
}
[[ $(cell Score) == 2 ]] || e2e_fail "score $(cell Score), not 2: $row"
[[ $(cell Q1) == BRAVO && $(cell Q2) == BRAVO && $(cell Q3) == $("$MIRVO_CLI" judge Madrid Madird) ]] ||
  e2e_fail "verdicts: $row"
# Paris after one wrong try, Rome at once: one question right at the first try.
[[ $(cell 'Justes du premier coup') == 1 ]] || e2e_fail "right at the first try: $(cell 'Justes du premier coup'), not 1"
echo "hand-in: the player's results file, named as the page names it, read by mirvo results"
