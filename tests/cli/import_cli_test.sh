#!/usr/bin/env bash
# `mirvo import`: what it writes passes check, it says what it skipped as
# file:line: with a count, it refuses more than a quiz holds unless --split,
# exits 1 when nothing could be imported, and never writes over a file.
set -euo pipefail
ROOT=${MIRVO_ROOT:-$(cd "$(dirname "$0")/../.." && pwd)}
CLI=${MIRVO_CLI:?set MIRVO_CLI to the mirvo binary}
DATA=$ROOT/tests/data
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
scratch_folder import-verb

# A GIFT file: the short-answer, multiple-choice and true/false questions
# in (true or false named in the maker's language), every other kind named
# by line.
MIRVO_LANG=en "$CLI" import "$DATA/import/capitals.gift" -o gift >gift.out 2>gift.err || fail "gift: $(cat gift.err)"
"$CLI" check gift/capitals.toml >/dev/null 2>check.err || fail "gift: check: $(cat check.err)"
grep -q "^wrote gift/capitals.toml (8 questions)$" gift.out || fail "gift: $(cat gift.out)"
grep -A1 -F 'choices = ["Anvers", "Bruxelles", "Liège"]' gift/capitals.toml | grep -q '^answer = "Bruxelles"' ||
  fail "gift: no choice question in: $(cat gift/capitals.toml)"
grep -q '^choices = \["True", "False"\]$' gift/capitals.toml || fail "gift: no true/false question in: $(cat gift/capitals.toml)"
for line in "capitals.gift:25: skipped a matching question" "capitals.gift:27: skipped a numerical question" \
  "capitals.gift:29: skipped an essay question" "capitals.gift:31: skipped a description" \
  "capitals.gift:6: warning: the feedback of answer" "capitals.gift:12: warning: partial-credit answer" \
  "capitals.gift:2: warning: the bank's category \"\$course\$/top/Géographie\" is not kept"; do
  grep -q "$line" gift.err || fail "gift: no \"$line\" in: $(cat gift.err)"
done
grep -q "^mirvo import: 8 questions imported, 4 skipped, 4 warnings$" gift.err || fail "gift count: $(cat gift.err)"

# The notes say what becomes of the quiz, the key in parentheses, in the
# language of the command line: the same file in French, and a bank whose
# questions disagree on capitals (each keeps its own rule).
{
  echo '<?xml version="1.0" encoding="UTF-8"?>'
  echo '<quiz>'
  for row in "Q|1|a" "R|0|b"; do
    IFS='|' read -r text usecase answer <<<"$row"
    echo "<question type=\"shortanswer\"><questiontext><text>$text</text></questiontext>"
    echo "<usecase>$usecase</usecase><answer fraction=\"100\"><text>$answer</text></answer></question>"
  done
  echo '</quiz>'
} >usecase.xml
for lang in en fr; do
  MIRVO_LANG=$lang "$CLI" import "$DATA/import/capitals.gift" -o "gift-$lang" >/dev/null 2>"gift-$lang.err" ||
    fail "gift in $lang: $(cat "gift-$lang.err")"
  MIRVO_LANG=$lang "$CLI" import usecase.xml -o "usecase-$lang" >/dev/null 2>"usecase-$lang.err" ||
    fail "usecase in $lang: $(cat "usecase-$lang.err")"
done
while IFS='|' read -r lang file line; do
  grep -qxF "$line" "$file-$lang.err" || fail "$file in $lang: no \"$line\" in: $(cat "$file-$lang.err")"
done <<LINES
en|gift|$DATA/import/capitals.gift:6: warning: the feedback of answer "Lutèce" dropped: a question has one explanation, shown whatever the answer (explanation)
fr|gift|$DATA/import/capitals.gift:6: avertissement : le commentaire de la réponse "Lutèce" est laissé de côté : une question a une seule explication, montrée quelle que soit la réponse (explanation)
fr|gift|$DATA/import/capitals.gift:2: avertissement : la catégorie "\$course\$/top/Géographie" de la banque n’est pas gardée : un quiz n’en a pas (ses questions sont importées quand même)
fr|gift|mirvo import: 8 questions importées, 4 ignorées, 4 avertissements
en|usecase|mirvo import: 2 questions imported
fr|usecase|mirvo import: 2 questions importées
LINES
# Capitals count in the question whose bank says so, and only there.
grep -q '^case = "exact"' usecase-en/usecase.toml || fail "usecase: capitals do not count: $(cat usecase-en/usecase.toml)"
[[ $(sed -n '/^\[\[question\]\]/,$p' usecase-en/usecase.toml | grep -c '^case = "exact"') == 1 ]] &&
  [[ $(sed -n '1,/^\[\[question\]\]/p' usecase-en/usecase.toml | grep -c '^case') == 0 ]] ||
  fail "usecase: not the first question's own rule: $(cat usecase-en/usecase.toml)"

# Never over an existing file: nothing is written, exit 1.
"$CLI" import "$DATA/import/capitals.gift" -o gift >/dev/null 2>again.err && fail "import wrote over gift/capitals.toml"
grep -q "gift/capitals.toml already exists" again.err || fail "again: $(cat again.err)"

# A question-bank XML file whose every question shows a picture: a picture
# quiz with its media written beside it.
{
  echo '<?xml version="1.0" encoding="UTF-8"?>'
  echo '<quiz>'
  for row in "red.jpg|Rouge" "green.gif|Vert"; do
    IFS='|' read -r file answer <<<"$row"
    echo '<question type="shortanswer"><name><text>q</text></name>'
    echo "<questiontext format=\"html\"><text><![CDATA[<p>Couleur ?<img src=\"@@PLUGINFILE@@/$file\"></p>]]></text>"
    echo "<file name=\"$file\" path=\"/\" encoding=\"base64\">$(base64 -w 76 "$DATA/authoring/$file")</file></questiontext>"
    echo "<answer fraction=\"100\"><text>$answer</text></answer></question>"
  done
  echo '</quiz>'
} >colours.xml
"$CLI" import colours.xml -o xml >xml.out 2>xml.err || fail "xml: $(cat xml.err)"
grep -q '^layout = "picture"' xml/colours.toml || fail "xml: not a picture quiz"
"$CLI" check xml/colours.toml >check.out 2>check.err || fail "xml: check: $(cat check.err)"
grep -q "2 questions, 2 media files" check.out || fail "xml: $(cat check.out)"
cmp -s xml/media/colours-q01.jpg "$DATA/authoring/red.jpg" || fail "xml: the first picture differs"
# -o naming a .toml writes that file, its media beside it.
"$CLI" import colours.xml -o named/couleurs.toml >named.out 2>named.err || fail "named: $(cat named.err)"
[[ -f named/couleurs.toml ]] || fail "named: no file named/couleurs.toml ($(ls -R named))"
"$CLI" check named/couleurs.toml >check.out 2>check.err || fail "named: check: $(cat check.err)"
grep -q "2 questions, 2 media files" check.out || fail "named: $(cat check.out)"
grep -q "named/couleurs.toml" named.out || fail "named: $(cat named.out)"

# Pictures on some questions only: every picture is written, and the quiz is
# a picture quiz whose question without one shows its text as a card. It
# builds, and the executable carries the two pictures as they came.
{
  echo '<?xml version="1.0" encoding="UTF-8"?>'
  echo '<quiz>'
  for row in "red.jpg|Rouge" "|Bleu" "green.gif|Vert"; do
    IFS='|' read -r file answer <<<"$row"
    echo '<question type="shortanswer"><name><text>q</text></name>'
    if [[ -n $file ]]; then
      echo "<questiontext format=\"html\"><text><![CDATA[<p>Couleur ?<img src=\"@@PLUGINFILE@@/$file\"></p>]]></text>"
      echo "<file name=\"$file\" path=\"/\" encoding=\"base64\">$(base64 -w 76 "$DATA/authoring/$file")</file></questiontext>"
    else
      echo "<questiontext format=\"html\"><text>La couleur du ciel ?</text></questiontext>"
    fi
    echo "<answer fraction=\"100\"><text>$answer</text></answer></question>"
  done
  echo '</quiz>'
} >mixed.xml
"$CLI" import mixed.xml -o mixed >mixed.out 2>mixed.err || fail "mixed: $(cat mixed.err)"
grep -qxF 'mixed.xml: warning: a picture quiz (layout = "picture"): 2 of the 3 questions have a picture; the others show their text in its place, as a card' mixed.err ||
  fail "mixed: no note of the picture quiz in: $(cat mixed.err)"
grep -q '^layout = "picture"' mixed/mixed.toml || fail "mixed: not a picture quiz"
"$CLI" check mixed/mixed.toml >check.out 2>check.err || fail "mixed: check: $(cat check.err)"
[[ ! -s check.err ]] || fail "mixed: check warns: $(cat check.err)"
cmp -s mixed/media/mixed-q01.jpg "$DATA/authoring/red.jpg" || fail "mixed: the first picture differs"
cmp -s mixed/media/mixed-q03.gif "$DATA/authoring/green.gif" || fail "mixed: the third picture differs"
"$CLI" build mixed/mixed.toml -o mixed.exe --player "$DATA/authoring/tiny.exe" >/dev/null 2>build.err ||
  fail "mixed: build: $(cat build.err)"
"$CLI" inspect mixed.exe -o mixed-back >/dev/null 2>&1 || fail "mixed: inspect"
grep -q '^text = "La couleur du ciel ?"' mixed-back/mixed.toml || fail "mixed: the card's text is not in the quiz"
[[ $(ls mixed-back/media) == $'q01.jpg\nq03.gif' ]] || fail "mixed: the quiz carries $(ls mixed-back/media)"
cmp -s mixed-back/media/q01.jpg "$DATA/authoring/red.jpg" || fail "mixed: the built first picture differs"
cmp -s mixed-back/media/q03.gif "$DATA/authoring/green.gif" || fail "mixed: the built third picture differs"

# More than a quiz holds: refused naming the count, or split.
for i in $(seq 1 100); do echo "Question $i;Réponse $i"; done >many.csv
"$CLI" import many.csv -o many >/dev/null 2>many.err && fail "100 questions were not refused"
grep -q "100 questions to import: a quiz holds at most 96" many.err || fail "many: $(cat many.err)"
[[ ! -e many ]] || fail "a refused import made its folder"
"$CLI" import many.csv -o many --split >split.out 2>split.err || fail "split: $(cat split.err)"
for n in 1 2; do
  "$CLI" check "many/many-$n.toml" >/dev/null 2>check.err || fail "split $n: check: $(cat check.err)"
done
grep -q "^mirvo import: 100 questions imported into 2 quizzes$" split.err || fail "split: $(cat split.err)"
"$CLI" import many.csv -o parts/lot.toml --split >/dev/null 2>split.err || fail "split to lot.toml: $(cat split.err)"
[[ -f parts/lot-1.toml && -f parts/lot-2.toml ]] || fail "split to lot.toml: $(ls parts)"

# Nothing to import: exit 1 and nothing written.
printf 'Paires{=a -> 1 =b -> 2}\n' >none.gift
set +e
"$CLI" import none.gift -o none >/dev/null 2>none.err
rc=$?
"$CLI" import many.csv -o sep --separator tabs >/dev/null 2>sep.err
sep_rc=$?
set -e
[[ $rc == 1 ]] || fail "nothing imported: exit $rc"
grep -q "none.gift: no question could be imported" none.err || fail "none: $(cat none.err)"
[[ ! -e none ]] || fail "nothing imported, yet a folder was made"
[[ $sep_rc == 2 ]] || fail "--separator tabs: exit $sep_rc"

# --from wins over the name; --separator over the detection.
printf 'a,b;c\n' >forced.txt
"$CLI" import forced.txt -o forced --from csv --separator ';' >/dev/null 2>&1 || fail "forced failed"
grep -q '^answer = "c"' forced/forced.toml || fail "forced: $(cat forced/forced.toml)"

# export --format writes the questions back out; importing them gives the
# same questions (the title comes from the file's name).
for format in gift moodle-xml; do
  ext=$([[ $format == gift ]] && echo gift || echo xml)
  "$CLI" export xml/colours.toml --format "$format" -o "back.$ext" >/dev/null 2>"back-$format.err" || fail "$format: $(cat "back-$format.err")"
  "$CLI" import "back.$ext" -o "back-$format" >/dev/null 2>&1 || fail "$format: the export does not import"
  diff <(grep -v '^title\|^#' xml/colours.toml | grep -v '^media') \
    <(grep -v '^title\|^#' "back-$format/back.toml" | grep -v '^media' | sed 's/^layout = "text"/layout = "picture"/') \
    >/dev/null || fail "$format: the questions came back changed"
done
grep -q "note: not written: the pictures (GIFT holds text only)" back-gift.err || fail "gift: no note of the pictures"
cmp -s back-moodle-xml/media/back-q02.gif "$DATA/authoring/green.gif" || fail "moodle-xml: the picture came back changed"

finish "import: ok"
