#!/usr/bin/env bash
# The judging rules in a built quiz: a sheet in the quiz's own order is
# restored into a shuffled quiz and judged by its rules (a typographic
# apostrophe is the typed one, capitals count, a swap of two letters is
# told as an anagram; a question's own rule, an accented capital), the
# order changes from start to start while the sheet is written back in the
# quiz's order; and the header shows the quiz's website, or no address at all.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/judging_lib.sh"
e2e_setup judging_rules

# ---- The rules, restored from a sheet written in the quiz's order.
{
  printf 'title = "Regles"\ncreator = "Atelier"\nwindow = "fit"\ncase = "exact"\ntypos = "forgive"\n'
  printf 'order = "shuffled"\nwebsite = "https://ecole.example/quiz"\ncodes = ["UN", "DEUX", "TROIS"]\n'
  for answer in NaCl "l'eau" Paris Berlin; do printf '\n[[question]]\ntext = "Q"\nanswer = "%s"\n' "$answer"; done
} >"$E2E_DIR/rules.toml"
e2e_build_quiz rules.toml rules.exe
# nacl: "Majuscules" (gold); l’eau with the phone's apostrophe: BRAVO; Pairs:
# "Anagramme", forgiven; zzzz: FAUX.
printf 'nacl\r\nl\x92eau\r\nPairs\r\nzzzz\r\n' >"$E2E_DIR/rules.txt"
cp "$E2E_DIR/rules.txt" "$E2E_DIR/rules.given"
start_quiz rules.exe Regles rules
for colour in "$green" "$gold" "$orange" "$red"; do
  n=$(count rules "$colour")
  ((n > 300)) || e2e_fail "no verdict label in $colour ($n pixels)"
done
e2e_close "$win"
cmp -s "$E2E_DIR/rules.txt" "$E2E_DIR/rules.given" || e2e_fail "sheet not written back as given: $(od -c "$E2E_DIR/rules.txt")"

# ---- A question's own rule over the quiz's, and accented capitals: in a
# quiz whose capitals count, "ÉTÉ" is right for a question that ignores
# them (É is é), while "PARIS" is told "Majuscules" by the quiz's rule.
{
  printf 'title = "Propres"\ncreator = "Atelier"\nwindow = "fit"\ncase = "exact"\n'
  printf '\n[[question]]\ntext = "Q"\nanswer = "\xc3\xa9t\xc3\xa9"\ncase = "ignore"\n'
  printf '\n[[question]]\ntext = "Q"\nanswer = "Paris"\n'
} >"$E2E_DIR/own.toml"
e2e_build_quiz own.toml own.exe
printf '\xC9T\xC9\r\nPARIS\r\n' >"$E2E_DIR/own.txt"
start_quiz own.exe Propres own
(($(count own "$green") > 300)) || e2e_fail "ÉTÉ is not right in a question that ignores capitals"
(($(count own "$gold") > 300)) || e2e_fail "PARIS is not told its capitals by the quiz's rule"
for colour in "$red" "$orange"; do
  (($(count own "$colour") == 0)) || e2e_fail "a verdict in $colour where none was expected"
done
e2e_close "$win"

# ---- The order is drawn at each start: with only question 1 right, its
# green label moves; the sheet always comes back in the quiz's order.
{
  printf 'title = "Melange"\ncreator = "Atelier"\nwindow = "fit"\norder = "shuffled"\n'
  for n in 1 2 3 4 5 6 7 8 9 10; do printf '\n[[question]]\ntext = "Q%s"\nanswer = "r%s"\n' "$n" "$n"; done
} >"$E2E_DIR/shuffled.toml"
e2e_build_quiz shuffled.toml shuffled.exe
printf 'r1\r\n' >"$E2E_DIR/shuffled.given"
for n in 2 3 4 5 6 7 8 9 10; do printf 'zzzz\r\n' >>"$E2E_DIR/shuffled.given"; done
declare -A places=()
for start in 1 2 3 4 5 6; do
  cp "$E2E_DIR/shuffled.given" "$E2E_DIR/shuffled.txt"
  start_quiz shuffled.exe Melange "shuffled$start"
  ((start > 1)) || (($(count shuffled1 "$red") > 9 * 300)) || e2e_fail "the wrong answers are not all FAUX"
  origin=$(e2e_colour_origin "$E2E_DIR/shuffled$start.png" "$green") || e2e_fail "no BRAVO at start $start"
  places[${origin#* }]=1
  e2e_close "$win"
  cmp -s "$E2E_DIR/shuffled.txt" "$E2E_DIR/shuffled.given" || e2e_fail "start $start: the sheet's order changed"
done
# Six starts of ten questions all in one place: one chance in 100 000.
((${#places[@]} > 1)) || e2e_fail "question 1 stayed at one place over six starts (y ${!places[*]})"

# ---- The header: the website as the link, or nothing.
link='#3232FF'
start_quiz rules.exe Regles header_website
(($(count header_website "$link") > 50)) || e2e_fail "the website is not shown in the link colour"
e2e_close "$win"
sed -i '/^website = /d' "$E2E_DIR/rules.toml"
e2e_build_quiz rules.toml plain.exe
cp "$E2E_DIR/rules.given" "$E2E_DIR/plain.txt"
start_quiz plain.exe Regles header_no_website
(($(count header_no_website "$link") == 0)) || e2e_fail "a quiz without a website shows an address"
e2e_close "$win"
echo "rules judged from a restored sheet, the order drawn at each start (y ${!places[*]}), the sheet kept in the quiz's order; screenshots in $E2E_DIR"
