#!/usr/bin/env bash
# The mistakes a quiz author makes, one row each, through both `mirvo check`
# and `mirvo build`: the exit code, the file:line: message, no quiz
# executable when refused, and the source left byte for byte as it was.
# Warnings let both go on, unless --strict.
set -euo pipefail
ROOT=${MIRVO_ROOT:-$(cd "$(dirname "$0")/../.." && pwd)}
CLI=${MIRVO_CLI:?set MIRVO_CLI to the mirvo binary}
OUT=${MIRVO_TEST_OUT:-/tmp/mirvo-cli-tests}/author-mistakes
DATA=$ROOT/tests/data/authoring
rm -rf "$OUT" && mkdir -p "$OUT/quiz" && cd "$OUT/quiz"
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

# Media beside the source: good ones, and ones that are too big or are not
# what their name says.
cp "$DATA"/red.jpg "$DATA"/green.gif "$DATA"/beep.mp3 "$DATA"/blank.avi "$DATA"/tiny.exe .
mkdir media && cp red.jpg media/
convert -size 4001x1 xc:red wide.gif  # stored as it is only with --keep-pictures
{ cat red.jpg; head -c $((5 * 1024 * 1024)) /dev/zero; } >heavy.jpg
echo "not a sound" >noise.mp3
printf 'RIFF\x04\x00\x00\x00WAVE' >noise.avi
# The same sound source saved by an editor in three other encodings.
plain=$'title = "Capitales"\n[[question]]\ntext = "France"\nanswer = "Paris"\n'
printf '%s' "$plain" | iconv -f UTF-8 -t UTF-16 >utf16-bom.src
printf '%s' "$plain" | iconv -f UTF-8 -t UTF-16LE >utf16.src
printf 'title = "Capitales d\x27\xe9t\xe9"\n[[question]]\ntext = "France"\nanswer = "Paris"\n' >latin1.src

Q=$'[[question]]\ntext = "France"\nanswer = "Paris"\n'
PIC=$'layout = "picture"\n[[question]]\nanswer = "Paris"\n'

# case | exit | line ("-": the file as a whole) | start of the message |
# source, or @file for a prepared one | more arguments
rows=(
  "unclosed quote|1|1|a text in \"...\" is not closed on its line|title = \"Capitales"$'\n'"$Q"
  "[question] for [[question]]|1|2|[question] is a single table: write [[question]], with two brackets|title = \"T\""$'\n[question]\ntext = "France"\nanswer = "Paris"\n'
  "both [question] and [[question]]|1|5|[question] and [[question]] both: write every question as [[question]]|title = \"T\""$'\n[question]\ntext = "France"\nanswer = "Paris"\n'"$Q"
  "Windows path, not an escape|1|5|a Windows path with \\: write the folders with /|title = \"T\""$'\n'"$PIC"'media = "pictures\paris.jpg"'
  "Windows path, read as an escape|1|5|media: a Windows path with \\: write the folders with /|title = \"T\""$'\n'"$PIC"'media = "media\red.jpg"'
  "Windows path, an escape|1|5|media: a Windows path with \\: write the folders with /|title = \"T\""$'\n'"$PIC"'media = "media\\red.jpg"'
  "Windows path in single quotes|1|5|media: a Windows path with \\: write the folders with /|title = \"T\""$'\n'"$PIC""media = 'media\\red.jpg'"
  "Latin-1 file|1|1|the file is not UTF-8 (byte 0xE9 here; an accent saved as Latin-1 or Windows-1252?): save it as UTF-8|@latin1.src"
  "UTF-16 file with a byte-order mark|1|-|the file is UTF-16: save it as UTF-8|@utf16-bom.src"
  "UTF-16 file without one|1|-|the file is UTF-16: save it as UTF-8|@utf16.src"
  "answers as a text|1|2|answers = \"2\" is a text: answers is a number, written without quotes (answers = 2)|title = \"T\""$'\nanswers = "2"\n'"$Q"
  "answers out of range|1|2|answers must be 1 or 2|title = \"T\""$'\nanswers = 3\n'"$Q"
  "a character the player cannot show|1|1|title: \"🐱\" (U+1F431) cannot be shown by the player|title = \"Chats 🐱\""$'\n'"$Q"
  "a word where a text goes|1|2|a value that is neither a text nor a number: a text goes in quotes|title = \"T\""$'\nlayout = picture\n'"$Q"
  "a key given twice|1|2|\"title\" is given a second time|title = \"T\""$'\ntitle = "U"\n'"$Q"
  "an unknown layout|1|2|unknown layout \"grid\" (text, picture, audio or video)|title = \"T\""$'\nlayout = "grid"\n'"$Q"
  "a misspelt key|1|4|unknown key \"anwser\" in question 1; did you mean \`answer\`?|title = \"T\""$'\n[[question]]\ntext = "France"\nanwser = "Paris"\n'
  "a misspelt quiz key|1|2|unknown key \"layuot\"; did you mean \`layout\`?|title = \"T\""$'\nlayuot = "text"\n'"$Q"
  "a question's key before any [[question]]|1|2|unknown key \"answer\" before the first [[question]]: a question's keys go after its [[question]] line|title = \"T\""$'\nanswer = "Paris"\n'"$Q"
  "a Windows path in an answer, read as a line break|1|4|answer holds a line break (\\n), which nobody can type in an answer box: in a \"...\" text \\ starts an escape; write \\\\ for a backslash, or use '...' quotes|title = \"T\""$'\n[[question]]\ntext = "Dossier"\n''answer = "C:\new"'
  "a tab in an accepted answer|1|4|accept 1 holds a tab (\\t), which nobody can type in an answer box|title = \"T\""$'\n[[question]]\nanswer = "a"\n''accept = ["a\tb"]'
  "a Windows path in an answer, read as a character number|1|4|\"\\Users\" is not an escape (\\U takes 8 hexadecimal digits): in a \"...\" text \\ starts an escape; write \\\\ for a backslash, or use '...' quotes|title = \"T\""$'\n[[question]]\ntext = "Dossier"\n''answer = "C:\Users"'
  "a backspace in a title|1|1|title holds a backspace (\\b), which the player cannot show|title = \"C:\\b\""$'\n'"$Q"
  "reveal in the text layout|0|2|warning: reveal = \"explanation\" in the text layout: the player reveals nothing there|title = \"T\""$'\nreveal = "explanation"\n[[question]]\ntext = "France"\nanswer = "Paris"\nexplanation = "Depuis 508."\n'
  "a typographic apostrophe in an answer (the player takes it for ')|0|||title = \"T\""$'\n[[question]]\ntext = "a"\nanswer = "l’eau"\n'
  "a typographic apostrophe with accents ignored|0|||title = \"T\""$'\naccents = "ignore"\n[[question]]\ntext = "a"\nanswer = "l’eau"\naccept = ["‘eau"]\n'
  "typographic quotation marks in an accepted answer|0|||title = \"T\""$'\n[[question]]\ntext = "a"\nanswer = "a"\naccept = ["“Oui”"]\n'
  "an accepted answer that differs only by its apostrophe|0|5|warning: accept 1 \"l'eau\" is the answer itself, as the player judges it|title = \"T\""$'\n[[question]]\ntext = "a"\nanswer = "l’eau"\naccept = ["l\'eau"]\n'
  "a website without its scheme|1|2|website \"ecole.example\" is not a web address: write it whole, starting with https:// or http://|title = \"T\""$'\nwebsite = "ecole.example"\n'"$Q"
  "a website that is a file|1|2|website \"file:///C:/quiz\" is not a web address|title = \"T\""$'\nwebsite = "file:///C:/quiz"\n'"$Q"
  "a website with a blank|1|2|website \"https://ecole.example/mon quiz\" is not a web address|title = \"T\""$'\nwebsite = "https://ecole.example/mon quiz"\n'"$Q"
  "an unknown case rule|1|2|unknown case \"strict\" (ignore or exact)|title = \"T\""$'\ncase = "strict"\n'"$Q"
  "a misspelt typos key|1|2|unknown key \"typo\"; did you mean \`typos\`?|title = \"T\""$'\ntypo = "forgive"\n'"$Q"
  "a non-breaking space in an answer|0|4|warning: answer \"Le"$'\xc2\xa0'"Mans\" holds a non-breaking space, which pupils' keyboards do not type|title = \"T\""$'\n[[question]]\ntext = "a"\n''answer = "Le\u00A0Mans"'
  "a media path in another letter case|1|5|cannot read the media file \"Media/Red.JPG\": no such file or directory; did you mean media/red.jpg?|title = \"T\""$'\n'"$PIC"'media = "Media/Red.JPG"'
  "no title|1|1|the quiz has no title|$Q"
  "a missing picture file|1|5|cannot read the media file \"france.jpg\": no such file or directory|title = \"T\""$'\n'"$PIC"'media = "france.jpg"'
  "a blank around the answer|0|4|warning: answer \" Paris\" starts or ends with a blank: the player trims only the typed answer, so nobody can ever be judged right|title = \"T\""$'\n[[question]]\ntext = "France"\nanswer = " Paris"\n'
  "an empty answer|0|4|warning: answer is empty: nobody can ever be judged right|title = \"T\""$'\n[[question]]\ntext = "France"\nanswer = ""\n'
  "an empty second answer|0|6|warning: answer2 is empty|title = \"T\""$'\nanswers = 2\n[[question]]\ntext = "France"\nanswer = "Paris"\nanswer2 = ""\n'
  "a picture question without a picture|0|3|warning: question 1 has no picture|title = \"T\""$'\n'"$PIC"
  "a picture question with a text and no picture|0|||title = \"T\""$'\n'"$PIC"'text = "heart"'
  "a text question without text|0|2|warning: question 1 has no text|title = \"T\""$'\n[[question]]\nanswer = "Paris"\n'
  "two answers in the text layout|0|2|warning: answers = 2 in the text layout: the player shows one box a question|title = \"T\""$'\nanswers = 2\n[[question]]\ntext = "France"\nanswer = "Paris"\nanswer2 = "France"\n'
  "column labels with one answer|0|2|warning: columns: the player shows column labels only with answers = 2|title = \"T\""$'\ncolumns = ["Capitale"]\n'"$Q"
  "a clip that is not MP3|0|5|warning: \"noise.mp3\" does not start like an MP3 file|title = \"T\""$'\nlayout = "audio"\n[[question]]\nanswer = "a"\nmedia = "noise.mp3"\n'
  "a clip that is not AVI|0|5|warning: \"noise.avi\" does not start like an AVI file|title = \"T\""$'\nlayout = "video"\n[[question]]\nanswer = "a"\nmedia = "noise.avi"\n'
  "a picture over 4000 pixels a side, kept|0|5|warning: \"wide.gif\" is 4001 x 1 pixels: more than 4000 a side|title = \"T\""$'\n'"$PIC"'media = "wide.gif"|--keep-pictures'
  "a picture over 5 MB|0|6|warning: \"heavy.jpg\" takes 5243166 bytes: more than 5 MB|title = \"T\""$'\n'"$PIC"$'media = "red.jpg"\nanswer_picture = "heavy.jpg"'
  "an empty accepted answer|1|4|accept 2 is empty: an accepted answer needs at least one character|title = \"T\""$'\n[[question]]\nanswer = "Paris"\naccept = ["Lutèce", ""]\n'
  "accept as a single text|1|4|accept must be a list of texts: accept = [\"...\", \"...\"]|title = \"T\""$'\n[[question]]\nanswer = "Paris"\naccept = "Lutèce"\n'
  "accept2 with one answer per question|1|4|accept2 needs answers = 2|title = \"T\""$'\n[[question]]\nanswer = "Paris"\naccept2 = ["Lutèce"]\n'
  "an accepted answer the player cannot show|1|4|accept 1: \"Λ\" (U+039B) cannot be shown by the player|title = \"T\""$'\n[[question]]\nanswer = "Paris"\naccept = ["Λουτετία"]\n'
  "an unknown accent rule|1|2|unknown accents \"none\" (exact or ignore)|title = \"T\""$'\naccents = "none"\n'"$Q"
  "an accepted answer that is the answer|0|4|warning: accept 1 \"paris\" is the answer itself, as the player judges it|title = \"T\""$'\n[[question]]\nanswer = "Paris"\naccept = ["paris"]\n'
  "the same once accents are ignored|0|5|warning: accept 1 \"Montreal\" is the answer itself, as the player judges it|title = \"T\""$'\naccents = "ignore"\n[[question]]\nanswer = "Montréal"\naccept = ["Montreal"]\n'
  "the same by the question's own rule|0|5|warning: accept 1 \"NACL\" is the answer itself, as the player judges it|title = \"T\""$'\ncase = "exact"\n[[question]]\nanswer = "NaCl"\naccept = ["NACL"]\ncase = "ignore"\n'
  "an accepted answer given twice|0|4|warning: accept 2 \"lutèce\" is accepted already|title = \"T\""$'\n[[question]]\nanswer = "Paris"\naccept = ["Lutèce", "lutèce"]\n'
  "a blank around an accepted answer|0|4|warning: accept 1 \"Lutèce \" starts or ends with a blank|title = \"T\""$'\n[[question]]\nanswer = "Paris"\naccept = ["Lutèce "]\n'
  "a warning under --strict|1|4|warning: answer is empty|title = \"T\""$'\n[[question]]\ntext = "France"\nanswer = ""\n|--strict'
  "a clean source under --strict|0|||title = \"T\""$'\n'"$Q|--strict"
)

# Every file beside the source with its checksum, the quiz executable aside.
snapshot() { find . -type f ! -name m.exe -exec sha256sum {} + | sort; }
S=$OUT  # what a run said, and the snapshots, kept out of the quiz's folder

for row in "${rows[@]}"; do
  IFS='|' read -r -d '' name code line message source extra < <(printf '%s' "$row") || true
  if [[ $source == @* ]]; then cp "${source#@}" m.toml; else printf '%s' "$source" >m.toml; fi
  snapshot >"$S/before"
  for verb in check build; do
    rm -f m.exe
    args=("$verb")
    [[ -n $extra ]] && args+=("$extra")
    args+=(m.toml)
    [[ $verb == build ]] && args+=(-o m.exe --player tiny.exe)
    set +e
    "$CLI" "${args[@]}" >"$S/stdout" 2>"$S/stderr"
    got=$?
    set -e
    what="$name ($verb)"
    [[ $got == "$code" ]] || fail "$what: exit $got, not $code: $(cat "$S/stderr")"
    if [[ -n $message ]]; then
      want="m.toml:$line: $message"
      [[ $line == - ]] && want="m.toml: $message"
      grep -qF -- "$want" "$S/stderr" || fail "$what: no '$want' in: $(cat "$S/stderr")"
      # Each problem on a line of its own, in line order, then the count.
      lines=$(grep -oE '^m\.toml:[0-9]+' "$S/stderr" | cut -d: -f2 || true)
      [[ $lines == "$(sort -n <<<"$lines")" ]] || fail "$what: problems out of line order: $lines"
      tail -n 1 "$S/stderr" | grep -qE "^mirvo $verb: ([0-9]+ errors?)?(, )?([0-9]+ warnings?)?" ||
        fail "$what: no count line: $(cat "$S/stderr")"
    else
      [[ ! -s "$S/stderr" ]] || fail "$what: said '$(cat "$S/stderr")'"
    fi
    if [[ $verb == build ]]; then
      if [[ $code == 0 ]]; then [[ -s m.exe ]] || fail "$what: no m.exe"; else [[ ! -e m.exe ]] || fail "$what: m.exe written"; fi
    fi
    snapshot >"$S/after"
    cmp -s "$S/before" "$S/after" || fail "$what: files changed: $(diff "$S/before" "$S/after" | head -4)"
  done
done
rm -f m.exe

# Every mistake of a file in one run, in line order, however the reader
# meets them, with the count; a syntax error comes with those before it.
check_all() {  # name source expected-stderr
  printf '%s' "$2" >m.toml
  if "$CLI" check m.toml >/dev/null 2>stderr; then fail "$1: accepted"; fi
  [[ $(cat stderr) == "$3" ]] || fail "$1: said
$(cat stderr)
not
$3"
}
check_all "several mistakes" $'title = "T"\nlayout = "grid"\nanswers = "2"\n[[question]]\ntext = "a"\nanswer = " a"\n[[question]]\nanswer = "b"\ncolour = 1\n' \
'm.toml:2: unknown layout "grid" (text, picture, audio or video)
m.toml:3: answers = "2" is a text: answers is a number, written without quotes (answers = 2)
m.toml:6: warning: answer " a" starts or ends with a blank: the player trims only the typed answer, so nobody can ever be judged right
m.toml:9: unknown key "colour" in question 2 (text, choices, answer, shuffle, answer2, accept, accept2, accents, case, explanation, media, alt, answer_picture, answer_alt)
mirvo check: 3 errors, 1 warning'
check_all "a syntax error after a mistake" $'title = "T"\nreveal = "all"\n[[question]]\ntext = "a"\nanswer = "a\n' \
'm.toml:2: unknown reveal "all" (none, picture, explanation or both)
m.toml:5: a text in "..." is not closed on its line (the closing " is missing)
mirvo check: 2 errors'
many=$'title = "T"\n'
for ((i = 0; i < 60; i++)); do many+=$'[[question]]\ntext = "a"\nanswer = "a"\nwrong = 1\n'; done
printf '%s' "$many" >m.toml
"$CLI" check m.toml 2>stderr >/dev/null && fail "60 mistakes accepted"
[[ $(grep -c '^m\.toml:' stderr) == 50 ]] || fail "60 mistakes: $(grep -c '^m\.toml:' stderr) lines, not 50"
[[ $(tail -n 1 stderr) == "mirvo check: 50 errors; stopped after the first 50" ]] || fail "60 mistakes: $(tail -n 1 stderr)"

# An output named for something else than what is written: said, and
# written all the same.
printf 'title = "T"\n[[question]]\ntext = "a"\nanswer = "a"\n' >m.toml
"$CLI" build m.toml -o quiz --player tiny.exe >/dev/null 2>stderr || fail "build -o quiz: $(cat stderr)"
[[ $(cat stderr) == "mirvo build: warning: -o quiz does not end in .exe: Windows starts a quiz executable only by that name (quiz.exe)" ]] ||
  fail "build -o quiz said: $(cat stderr)"
[[ -s quiz ]] || fail "build -o quiz wrote nothing"
"$CLI" build m.toml -o QUIZ.EXE --player tiny.exe >/dev/null 2>stderr && [[ ! -s stderr ]] || fail "build -o QUIZ.EXE: $(cat stderr)"
rm -f quiz QUIZ.EXE

# The README's own example plays as written: with its pictures in place it
# builds without a warning.
awk '/^#+ The quiz source/ {on = 1} on && /^```toml/ {grab = 1; next} grab && /^```/ {exit} grab' "$ROOT/README.md" >readme.toml
mkdir -p img && cp red.jpg img/france.jpg && cp red.jpg img/paris.jpg
grep -q '^\[\[question\]\]' readme.toml || fail "no quiz source in the README"
"$CLI" check --strict readme.toml >/dev/null 2>stderr || fail "the README's example: $(cat stderr)"

# The ok line counts in words that agree with the number.
printf 'title = "T"\nlayout = "picture"\n[[question]]\nanswer = "a"\nmedia = "red.jpg"\n' >m.toml
[[ $("$CLI" check m.toml) == "m.toml: ok, 1 question, 1 media file" ]] || fail "ok line: $("$CLI" check m.toml)"

finish "author mistakes: ok"
