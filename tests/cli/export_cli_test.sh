#!/usr/bin/env bash
# `mirvo export`: a quiz executable exports to the very page its source
# does, a bare player to the demonstration quiz, and a film that ffmpeg
# cannot convert (or no ffmpeg at all) stops the export naming the film,
# with nothing written. Playing the pages is tests/web's.
set -euo pipefail
ROOT=${MIRVO_ROOT:-$(cd "$(dirname "$0")/../.." && pwd)}
CLI=${MIRVO_CLI:?set MIRVO_CLI to the mirvo binary}
DATA=$ROOT/tests/data/authoring
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
scratch_folder export

cp "$DATA"/red.jpg "$DATA"/green.gif "$DATA"/blank.avi "$DATA"/tiny.exe .
cat >pictures.toml <<'TOML'
title = "Couleurs"
creator = "Atelier"
layout = "picture"
answers = 2
reveal = "both"
columns = ["Nom", "Code"]
codes = ["UN"]

[[question]]
answer = "Rouge"
answer2 = "R"
explanation = "La première."
media = "red.jpg"
answer_picture = "green.gif"

[[question]]
answer = "Vert"
answer2 = "V"
explanation = "La seconde."
media = "green.gif"
TOML

# From the source and from the executable built from it: the same page.
"$CLI" export pictures.toml -o from-source.html >export.out 2>export.err || fail "export of the source: $(cat export.err)"
grep -q '^wrote from-source.html (2 questions, [0-9]* bytes)$' export.out || fail "export says: $(cat export.out)"
"$CLI" build pictures.toml -o pictures.exe --player tiny.exe >/dev/null
"$CLI" export pictures.exe -o from-exe.html 2>export.err || fail "export of the executable: $(cat export.err)"
cmp -s from-source.html from-exe.html || fail "the executable's page differs from the source's"
for medium in "$(base64 -w0 red.jpg)" "$(base64 -w0 green.gif)"; do
  grep -qF "$medium" from-exe.html || fail "a picture is not inline"
done

# A page named like an executable is said, and written all the same.
"$CLI" export pictures.toml -o page.exe >/dev/null 2>export.err || fail "export -o page.exe: $(cat export.err)"
[[ $(cat export.err) == "mirvo export: warning: -o page.exe does not end in .html: a browser opens the page by a double click only by that name (page.html)" ]] ||
  fail "export -o page.exe said: $(cat export.err)"
cmp -s page.exe from-source.html || fail "export -o page.exe wrote another page"

# A bare player carries no quiz: the page is the demonstration quiz it shows.
"$CLI" export tiny.exe -o demo.html >/dev/null 2>demo.err || fail "export of the bare player: $(cat demo.err)"
grep -q 'demonstration quiz' demo.err || fail "no demonstration note: $(cat demo.err)"

# What a question bank cannot carry is said as what it means for the quiz,
# its key in parentheses, in the language of the command line.
cat >rules.toml <<'TOML'
title = "Règles"
case = "exact"
typos = "forgive"
codes = ["UN"]

[[question]]
text = "Capitale de la France ?"
answer = "Paris"
TOML
MIRVO_LANG=en "$CLI" export rules.toml --format gift -o rules.gift >/dev/null 2>rules-en.err || fail "gift: $(cat rules-en.err)"
MIRVO_LANG=fr "$CLI" export rules.toml --format gift -o rules-fr.gift >/dev/null 2>rules-fr.err || fail "gift in French: $(cat rules-fr.err)"
diff - rules-en.err <<'SAID' || fail "gift: the notes above differ"
mirvo export: note: not written: the reward codes (codes)
mirvo export: note: not written: that a slip of one letter counts as right (typos = "forgive")
mirvo export: note: not written: that capitals count (case = "exact")
SAID
diff - rules-fr.err <<'SAID' || fail "gift in French: the notes above differ"
mirvo export: remarque : non écrit : les codes de récompense (codes)
mirvo export: remarque : non écrit : qu’une faute d’une lettre compte comme juste (typos = "forgive")
mirvo export: remarque : non écrit : que les majuscules comptent (case = "exact")
SAID

# A film that cannot be converted, and no ffmpeg: each stops naming the film.
cat >film.toml <<'TOML'
title = "Film"
layout = "video"

[[question]]
answer = "Rien"
media = "blank.avi"
TOML
# arguments | what the message must say
rows=(
  "|the film of question 1 (\"IMG\" 401) cannot be converted for browsers: ffmpeg says: "
  "--ffmpeg $OUT/no-such-ffmpeg|the film of question 1 (\"IMG\" 401) cannot be converted for browsers: $OUT/no-such-ffmpeg was not found"
)
for row in "${rows[@]}"; do
  IFS='|' read -r args says <<<"$row"
  # shellcheck disable=SC2086
  if "$CLI" export film.toml -o film.html $args >/dev/null 2>film.err; then
    fail "${args:-ffmpeg}: a film that cannot be converted was exported"
  fi
  grep -qF "mirvo export: $says" film.err || fail "${args:-ffmpeg}: the message is: $(cat film.err)"
  [[ ! -e film.html ]] || fail "${args:-ffmpeg}: a page was written all the same"
done
[[ -z $(ls /tmp | grep '^mirvo-export-' || true) ]] || fail "a scratch folder was left in /tmp"

# The page is never written over the quiz it comes from.
before=$(sha256sum pictures.toml)
if "$CLI" export pictures.toml -o pictures.toml 2>self.err; then fail "export wrote over its source"; fi
[[ $(sha256sum pictures.toml) == "$before" ]] || fail "the source changed"

finish "export: source and executable alike, demonstration, failed films"
