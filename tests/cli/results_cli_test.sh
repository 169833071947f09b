#!/usr/bin/env bash
# `mirvo results` on what a class hands in: results files, the player's
# sheets in the pupils' folders, a zip of them, and files that are not this
# quiz's, which are named and left out. The quiz is given as its source and
# as its executable, and the exported page carries the same identity.
set -u
cli=${MIRVO_CLI:?MIRVO_CLI names the mirvo binary}
root=${MIRVO_ROOT:?MIRVO_ROOT names the source tree}
out=${MIRVO_TEST_OUT:-/tmp}/results_cli
rm -rf "$out"
mkdir -p "$out"
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
cd "$out" || die "no $out"

cat > capitales.toml <<'EOF'
title = "Capitales"
codes = ["UN", "DEUX", "TROIS"]
[[question]]
text = "France"
answer = "Paris"
[[question]]
text = "Angleterre"
answer = "Londres"
[[question]]
text = "Italie"
answer = "Rome"
EOF
"$cli" build capitales.toml --player "$root/tests/data/authoring/tiny.exe" -o capitales.exe >/dev/null ||
  die "build failed"
"$cli" export capitales.toml -o capitales.html >/dev/null || die "export failed"
identity=$(grep -o '"identity":"[0-9a-f]*"' capitales.html | cut -d'"' -f4)
[[ ${#identity} == 16 ]] || die "the page carries no identity"

results() {  # pupil answer1 tries1 answer2 tries2 answer3 tries3 [identity [title]]
  printf '{"format":"mirvo-results","version":1,"quiz":"%s","title":"%s","pupil":"%s",' "${8:-$identity}" "${9:-Capitales}" "$1"
  printf '"started":"2026-03-09T10:00:00.000Z","handedIn":"2026-03-09T10:07:30.000Z","boxes":['
  printf '{"answer":"%s","wrongTries":%s},{"answer":"%s","wrongTries":%s},{"answer":"%s","wrongTries":%s}]}' \
    "$2" "$3" "$4" "$5" "$6" "$7"
}

mkdir -p class/Zoé class/Noé zipped/Lou
results "Léa" Paris 0 Londres 2 Rome 0 > class/lea.json
results "=1+2" Paris 0 London 1 "" 0 > class/formula.json
printf 'Paris\r\nLondres\r\nRom\r\n' > class/Zoé/capitales.txt    # the player's sheet, named after its folder
printf 'paris\r\n\r\n' > class/Noé/capitales.txt
results "Autre" Paris 0 Londres 0 Rome 0 0123456789abcdef Villes > class/other-quiz.json
# Handed in before the teacher edited the quiz: its title and boxes are this quiz's.
results "Tim" Paris 0 Londre 1 Rome 0 0123456789abcdef > class/earlier.json
printf 'a\r\nb\r\nc\r\nd\r\n' > class/four-lines.txt
results "Cut" Paris 0 Londres 0 Rome 0 | head -c 90 > class/truncated.json
printf '\x89PNG\r\n\x1a\n\0\0\0\rIHDR' > class/photo.txt
cp class/lea.json class/lea-again.json
printf 'Paris\r\nLondres\r\nRome\r\n' > zipped/Lou/capitales.txt
(cd zipped && zip -qr ../lou.zip Lou) || die "zip failed"

expected_csv=$'\xEF\xBB\xBF\xC3\x89l\xC3\xA8ve;Score;Sur;Code;Justes du premier coup;Temps (s);Q1;Q1 r\xC3\xA9ponse;Q2;Q2 r\xC3\xA9ponse;Q3;Q3 r\xC3\xA9ponse\r
Noé;1;3;UN;;;BRAVO;paris;?;;?;\r
Zoé;2;3;DEUX;;;BRAVO;Paris;BRAVO;Londres;Quasiment;Rom\r
Tim;2;3;DEUX;2;450;BRAVO;Paris;Quasiment;Londre;BRAVO;Rome\r
\'=1+2;1;3;UN;1;450;BRAVO;Paris;FAUX;London;?;\r
Léa;3;3;TROIS;2;450;BRAVO;Paris;BRAVO;Londres;BRAVO;Rome\r
Lou;3;3;TROIS;;;BRAVO;Paris;BRAVO;Londres;BRAVO;Rome\r'

for quiz in capitales.toml capitales.exe; do
  "$cli" results "$quiz" class lou.zip -o "class-$quiz.csv" > printed.txt 2> said.txt
  rc=$?
  [[ $rc == 0 ]] || fail "$quiz: exit $rc: $(cat said.txt)"
  printf '%s\n' "$expected_csv" > expected.csv
  cmp -s "class-$quiz.csv" expected.csv || fail "$quiz: the CSV differs: $(diff "class-$quiz.csv" expected.csv)"
  for why in "class/other-quiz.json: of another quiz: its title is \"Villes\", and this quiz's is \"Capitales\"" \
             "class/four-lines.txt: of another quiz: 4 lines, and this quiz has 3 answer boxes" \
             "class/truncated.json: a damaged results file" \
             "class/photo.txt: neither a results file nor an answer sheet" \
             "class/lea.json: the same as class/lea-again.json"; do
    grep -qF "left out: $why" said.txt || fail "$quiz: not said: $why ($(cat said.txt))"
  done
  grep -q '^Léa  *3 / 3  *TROIS  *2  *7 min 30 s  *BRAVO | BRAVO | BRAVO$' printed.txt ||
    fail "$quiz: the table's row for Léa: $(cat printed.txt)"
  grep -q '^6 pupils, 5 files left out$' printed.txt || fail "$quiz: the count: $(cat printed.txt)"
  grep -q '^1 file was handed in for another version of this quiz (the same title and number of boxes, before or after an edit): its answers are judged against the quiz as it is now' printed.txt ||
    fail "$quiz: the other version is not said: $(cat printed.txt)"
done

# A quiz that cannot be read is the command's failure; files are not.
"$cli" results missing.toml class > /dev/null 2> said.txt && fail "a missing quiz succeeded"
"$cli" results capitales.toml nowhere > /dev/null 2> said.txt && fail "a missing file succeeded"
grep -q 'nowhere: no such file or directory' said.txt || fail "a missing file: $(cat said.txt)"

# A quiz of choices, from its source and its executable: a box holds the
# chosen texts joined by "|", from a results file or a sheet; a file naming
# a choice its question lacks is left out with the reason, the others kept.
cat > fleuves.toml <<'EOF'
title = "Fleuves"
[[question]]
text = "Paris"
choices = ["La Loire", "La Seine", "Le Rhône"]
answer = "La Seine"
[[question]]
text = "Pairs"
choices = ["2", "3", "4"]
answer = ["2", "4"]
EOF
"$cli" build fleuves.toml --player "$root/tests/data/authoring/tiny.exe" -o fleuves.exe >/dev/null ||
  die "build of the choice quiz failed"
"$cli" export fleuves.toml -o fleuves.html >/dev/null || die "export of the choice quiz failed"
choice_identity=$(grep -o '"identity":"[0-9a-f]*"' fleuves.html | cut -d'"' -f4)
chosen() {  # pupil answer1 answer2
  printf '{"format":"mirvo-results","version":1,"quiz":"%s","title":"Fleuves","pupil":"%s","boxes":[' "$choice_identity" "$1"
  printf '{"answer":"%s","wrongTries":0},{"answer":"%s","wrongTries":0}]}' "$2" "$3"
}
mkdir -p choices/Max
chosen "Ana" "La Seine" "2|4" > choices/ana.json
chosen "Ben" "La Loire" "4" > choices/ben.json
chosen "Eve" "La Seine" "2|5" > choices/eve.json
printf 'Le Rh\xF4ne\r\n2|3|4\r\n' > choices/Max/fleuves.txt
printf 'La Seine\r\nquatre\r\n' > choices/typed.txt
expected_choices=$'\xEF\xBB\xBF\xC3\x89l\xC3\xA8ve;Score;Sur;Code;Justes du premier coup;Temps (s);Q1;Q1 r\xC3\xA9ponse;Q2;Q2 r\xC3\xA9ponse\r
Max;0;2;;;;FAUX;Le Rh\xC3\xB4ne;FAUX;2|3|4\r
Ana;2;2;;2;;BRAVO;La Seine;BRAVO;2|4\r
Ben;0;2;;0;;FAUX;La Loire;Incomplet;4\r'
for quiz in fleuves.toml fleuves.exe; do
  "$cli" results "$quiz" choices -o "choices-$quiz.csv" > printed.txt 2> said.txt || fail "$quiz: $(cat said.txt)"
  printf '%s\n' "$expected_choices" > expected.csv
  cmp -s "choices-$quiz.csv" expected.csv || fail "$quiz: the CSV differs: $(diff "choices-$quiz.csv" expected.csv)"
  grep -qF "left out: choices/eve.json: box 2 holds \"2|5\": question 2 has no such choice, or it is named twice" said.txt ||
    fail "$quiz: eve.json not left out: $(cat said.txt)"
  grep -qF "left out: choices/typed.txt: line 2 holds \"quatre\": question 2 has no such choice, or it is named twice" said.txt ||
    fail "$quiz: typed.txt not left out: $(cat said.txt)"
  grep -q '^3 pupils, 2 files left out$' printed.txt || fail "$quiz: the count: $(tail -1 printed.txt)"
done

finish "results: the class table and CSV agree for the source and the executable"
