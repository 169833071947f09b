#!/usr/bin/env bash
# The release bundles as a teacher gets them (run ./release.sh first). The
# Windows zip is unpacked into an empty folder and its mirvo.exe run under
# Wine there; the Linux tarball likewise with its mirvo. Both run the same
# verbs on the same sources, from a folder holding no player (named with
# blanks and accents, as a teacher's is), writing accented names, and must
# agree byte for byte: build (each finds the players beside itself), check
# with a mistake, inspect -o, export and judge with accents. mirvo.exe is
# given Windows paths (Z:\..., backslashes) for -o, and started on its own
# as a double-click would. Both speak French where the user's language is
# French, English otherwise. The Linux mirvo must need no library at all.
set -uo pipefail
ROOT=${MIRVO_ROOT:-$(cd "$(dirname "$0")/../.." && pwd)}
CLI=${MIRVO_CLI:?set MIRVO_CLI to the mirvo built here: its version names the bundles}
DIST=${MIRVO_DIST:-$ROOT/dist}
OUT=${MIRVO_TEST_OUT:-/tmp/mirvo-release-tests}/bundles
source "$ROOT/tests/cli/lib.sh"
source "$ROOT/cmake/wine-env.sh"

version=$("$CLI" --version) && version=${version#mirvo }
zip=$DIST/mirvo-$version-windows.zip
tarball=$DIST/mirvo-$version-linux-x86_64.tar.gz
[[ -f $zip && -f $tarball && -f $DIST/SHA256SUMS ]] ||
  die "no mirvo $version bundles in $DIST: run ./release.sh first"
(cd "$DIST" && sha256sum --quiet -c SHA256SUMS) || fail "SHA256SUMS does not match the bundles"

# A teacher's folder: blanks, an apostrophe and accents in its name.
work="$OUT/Classe d'Hélène"
rm -rf "$OUT" && mkdir -p "$OUT"/{win,lin} "$work"
win=$OUT/win lin=$OUT/lin

# --- What each bundle holds -------------------------------------------------
entries=$(unzip -Z1 "$zip" | LC_ALL=C sort | tr '\n' ' ')
[[ $entries == "README-en.txt README.txt mirvo-player.exe mirvo-player64.exe mirvo-studio.html mirvo.exe " ]] ||
  fail "the zip holds: $entries"
entries=$(tar tzf "$tarball" | LC_ALL=C sort | tr '\n' ' ')
top=mirvo-$version
[[ $entries == "$top/ $top/README-en.txt $top/README.txt $top/mirvo $top/mirvo-player.exe $top/mirvo-player64.exe $top/mirvo-studio.html " ]] ||
  fail "the tarball holds: $entries"
(cd "$win" && unzip -q "$zip") || die "cannot unzip $zip"
tar xzf "$tarball" -C "$lin" --strip-components=1 || die "cannot untar $tarball"
for f in mirvo-player.exe mirvo-player64.exe mirvo-studio.html; do
  cmp -s "$win/$f" "$lin/$f" || fail "$f differs between the two bundles"
done
# Notepad on any Windows: CR LF on every line; the French README.txt in
# UTF-8 with a byte-order mark (its accents read right), the English one
# plain ASCII. The Linux ones: LF, no mark.
for readme in "$win/README.txt" "$win/README-en.txt"; do
  name=Windows\ ${readme##*/}
  [[ $(grep -c $'\r$' "$readme") == $(wc -l <"$readme") && $(tail -c 2 "$readme" | od -An -c | tr -d ' ') == '\r\n' ]] ||
    fail "the $name has a line not ended by CR LF"
  grep -q "mirvo $version" "$readme" || fail "the $name does not name version $version"
done
[[ $(head -c 3 "$win/README.txt" | od -An -tx1 | tr -d ' ') == efbbbf ]] || fail "the Windows README.txt has no UTF-8 byte-order mark"
iconv -f UTF-8 -t UTF-8 "$win/README.txt" >/dev/null 2>&1 || fail "the Windows README.txt is not UTF-8"
grep -q "reste en français" "$win/README.txt" || fail "the Windows README.txt is not the French one"
LC_ALL=C grep -q '[^[:print:][:space:]]' "$win/README-en.txt" && fail "the Windows README-en.txt holds a byte beyond ASCII"
grep -q "stays in French" "$win/README-en.txt" || fail "the Windows README-en.txt is not the English one"
for readme in README.txt README-en.txt; do
  [[ -s $lin/$readme ]] && ! grep -q $'\r' "$lin/$readme" || fail "the Linux $readme is empty or has CR LF"
done
[[ $(head -c 1 "$lin/README.txt") == m ]] && iconv -f UTF-8 -t UTF-8 "$lin/README.txt" >/dev/null 2>&1 &&
  grep -q "reste en français" "$lin/README.txt" || fail "the Linux README.txt is not the French one in UTF-8"
grep -q "stays in French" "$lin/README-en.txt" || fail "the Linux README-en.txt is not the English one"

# --- The Linux mirvo needs no library ----------------------------------------
[[ -z $(readelf -d "$lin/mirvo" | grep NEEDED) ]] || fail "the Linux mirvo needs: $(readelf -d "$lin/mirvo" | grep NEEDED)"
readelf -l "$lin/mirvo" | grep -q INTERP && fail "the Linux mirvo asks for a dynamic loader"
[[ $(env -i "$lin/mirvo" --version) == "mirvo $version" ]] || fail "the Linux mirvo does not start with an empty environment"

# --- The same sources for both ---------------------------------------------
mkdir -p "$work/img"
cp "$ROOT/tests/data/pictures/q600x400.jpg" "$work/img/big.jpg"  # made a smaller JPEG by build
cp "$ROOT/tests/data/pictures/q180x135.gif" "$work/img/small.gif"  # stored as it is
cat >"$work/quiz.toml" <<'T'
title = "Ménagerie à l'école"
creator = "Atelier"
layout = "picture"
answers = 2
reveal = "both"
columns = ["Animal", "Où ?"]

[[question]]
answer = "Éléphant"
answer2 = "Forêt"
media = "img/big.jpg"
answer_picture = "img/small.gif"

[[question]]
answer = "Œuf"
answer2 = "Poulailler"
media = "img/small.gif"
T
printf 'title = "Erreur"\nlayot = "text"\n\n[[question]]\ntext = "France"\nanswer = "Paris"\n' >"$work/bad.toml"

# Windows sees this machine's root as drive Z:.
winpath() { echo "Z:$1" | tr / '\\'; }

# Wine on a private clone of the test prefix, stopped by its own server when
# the script ends, and on a private display from the start: the server keeps
# the desktop of its first program, and the console a double-click opens
# (at the end) needs one that has a display.
mirvo_wine_env || die "no Wine environment"
export LANG=C.UTF-8  # Wine turns the UTF-8 arguments into the UTF-16 command line Windows hands over
console_pid=
trap 'mirvo_stop_pid "$console_pid"; mirvo_end_private_prefix; mirvo_stop_xvfb' EXIT
mirvo_use_private_prefix "$OUT/.prefix"
mirvo_start_xvfb || die "Xvfb did not start"
if [[ $MIRVO_WINE_ARCH == win64 ]]; then
  # This machine runs no 32-bit code: the zip's 32-bit mirvo.exe cannot run
  # here, so the 64-bit one of the same build stands in for it, beside the
  # bundle's players all the same.
  echo "note: this machine runs no 32-bit code; the 64-bit mirvo.exe stands in for the zip's"
  cp "$ROOT/build/win64/mirvo.exe" "$win/mirvo.exe" || die "no build/win64/mirvo.exe"
fi

# on_both NAME ARGS...: runs the verb in $work with each mirvo; stdout, stderr
# and the exit code go to $OUT/{win,lin}-NAME.{out,err,rc}. In an argument,
# @MADE/ stands for each one's own output folder, $OUT/made-win given to
# mirvo.exe as Z:\...\made-win\ and $OUT/made-lin to mirvo as it is; what
# they print is compared with that folder read as MADE, and each bundle's
# folder as BUNDLE.
mkdir -p "$OUT"/made-{win,lin}
on_both() {
  local name=$1 a
  shift
  local wargs=() largs=()
  for a in "$@"; do
    if [[ $a == @MADE/* ]]; then
      wargs+=("$(winpath "$OUT/made-win/${a#@MADE/}")") largs+=("$OUT/made-lin/${a#@MADE/}")
    else
      wargs+=("$a") largs+=("$a")
    fi
  done
  (cd "$work" && mirvo_wine "$win/mirvo.exe" "${wargs[@]}") >"$OUT/win-$name.out" 2>"$OUT/win-$name.err"
  echo $? >"$OUT/win-$name.rc"
  (cd "$work" && "$lin/mirvo" "${largs[@]}") >"$OUT/lin-$name.out" 2>"$OUT/lin-$name.err"
  echo $? >"$OUT/lin-$name.rc"
  # The Windows console ends lines with CR LF; the words must be the same.
  local s
  for s in out err rc; do
    tr -d '\r' <"$OUT/win-$name.$s" | sed 's|\\|/|g; s|Z:'"$OUT"'/made-win|MADE|g; s|Z:'"$OUT"'/win/|BUNDLE/|g' >"$OUT/win-$name.$s.seen"
    sed 's|'"$OUT"'/made-lin|MADE|g; s|'"$OUT"'/lin/|BUNDLE/|g' "$OUT/lin-$name.$s" >"$OUT/lin-$name.$s.seen"
    cmp -s "$OUT/win-$name.$s.seen" "$OUT/lin-$name.$s.seen" ||
      fail "$name: mirvo.exe and mirvo differ on $s: $(head -c 300 "$OUT/win-$name.$s.seen") | $(head -c 300 "$OUT/lin-$name.$s.seen")"
  done
}
rc_of() { cat "$OUT/lin-$1.rc"; }
# same_made FILE: both wrote the same bytes under their own MADE.
same_made() { cmp -s "$OUT/made-win/$1" "$OUT/made-lin/$1"; }

for arch in x86 x64; do
  on_both "build-$arch" build quiz.toml --arch $arch -o "@MADE/ménagerie-$arch.exe"
  [[ $(rc_of "build-$arch") == 0 ]] || fail "build --arch $arch: exit $(rc_of "build-$arch")"
  same_made "ménagerie-$arch.exe" || fail "build --arch $arch: mirvo.exe and mirvo wrote different executables"
done
# Found beside mirvo.exe, though the current folder holds no player.
grep -qF "player BUNDLE/mirvo-player64.exe)" "$OUT/win-build-x64.out.seen" ||
  fail "mirvo.exe did not build with the player beside it: $(cat "$OUT/win-build-x64.out")"
player_size=$(stat -c %s "$win/mirvo-player.exe")
(($(stat -c %s "$OUT/made-win/ménagerie-x86.exe") > player_size)) || fail "the x86 quiz is no bigger than the player"

on_both check-bad check bad.toml
[[ $(rc_of check-bad) == 1 ]] || fail "check of a mistake: exit $(rc_of check-bad), not 1"
grep -q '^bad.toml:2: unknown key "layot"; did you mean `layout`?$' "$OUT/lin-check-bad.err" ||
  fail "check of a mistake says: $(cat "$OUT/lin-check-bad.err")"
# --- The teacher's language ---------------------------------------------------
# mirvo.exe speaks the user's interface language, which Wine takes from
# LC_ALL; the Linux mirvo reads LC_ALL, LC_MESSAGES or LANG. MIRVO_LANG (set
# to English for the rest of this test) decides over both. The same mistakes
# in French and in English, with the same exit codes, word for word alike
# from both. In a folder with a plain name: Wine cannot spell an accented
# one in a locale this machine lacks.
lang_dir=$OUT/lang
mkdir -p "$lang_dir"
printf 'title = "Capitales"\n\n[[question]]\ntext = "France"\n' >"$lang_dir/no-answer.toml"
# environment | arguments | exit | first line of stderr
lang_rows=(
  "LC_ALL=fr_FR.UTF-8|check no-answer.toml|1|no-answer.toml:3: la question 1 n’a pas de réponse"
  "LC_ALL=en_US.UTF-8|check no-answer.toml|1|no-answer.toml:3: question 1 has no answer"
  "LC_ALL=fr_FR.UTF-8|check absent.toml|1|mirvo check: absent.toml : impossible de lire la source du quiz : fichier ou dossier introuvable"
  "LC_ALL=en_US.UTF-8|check absent.toml|1|mirvo check: absent.toml: cannot read the quiz source: no such file or directory"
  "LC_ALL=fr_FR.UTF-8|chek no-answer.toml|2|mirvo: verbe inconnu \`chek\` ; vouliez-vous dire \`check\` ?"
  "LC_ALL=en_US.UTF-8 MIRVO_LANG=fr|chek no-answer.toml|2|mirvo: verbe inconnu \`chek\` ; vouliez-vous dire \`check\` ?"
  "LC_ALL=fr_FR.UTF-8 MIRVO_LANG=en|chek no-answer.toml|2|mirvo: unknown verb \`chek\`; did you mean \`check\`?"
)
for row in "${lang_rows[@]}"; do
  IFS='|' read -r environment args code first <<<"$row"
  for side in win lin; do
    program=("$lin/mirvo")
    [[ $side == win ]] && program=("$MIRVO_WINE_LOADER" "$win/mirvo.exe")
    # shellcheck disable=SC2086  # environment and args: lists of words
    (cd "$lang_dir" && env -u MIRVO_LANG -u LANG -u LC_MESSAGES $environment "${program[@]}" $args) \
      >"$lang_dir/$side.out" 2>"$lang_dir/$side.err"
    echo $? >"$lang_dir/$side.rc"
    tr -d '\r' <"$lang_dir/$side.err" >"$lang_dir/$side.err.seen"
    [[ $(cat "$lang_dir/$side.rc") == "$code" ]] || fail "$side $environment mirvo $args: exit $(cat "$lang_dir/$side.rc"), not $code"
    [[ $(head -n 1 "$lang_dir/$side.err.seen") == "$first" ]] ||
      fail "$side $environment mirvo $args says: $(head -n 1 "$lang_dir/$side.err.seen")"
  done
  cmp -s "$lang_dir/win.err.seen" "$lang_dir/lin.err.seen" ||
    fail "$environment mirvo $args: mirvo.exe and mirvo differ: $(cat "$lang_dir/win.err.seen") | $(cat "$lang_dir/lin.err.seen")"
done

# In a console (a terminal stands for one: Wine makes it the program's
# console), mirvo.exe writes through the console's wide-character output;
# its accents must come out whole.
(cd "$lang_dir" && MIRVO_LANG=fr script -qec "$(printf '%q ' "$MIRVO_WINE_LOADER" "$win/mirvo.exe" judge Paris Pâris --accept Pâris --explain)" \
  "$lang_dir/console.txt") >/dev/null 2>&1 || fail "mirvo.exe judge in a console: exit $?"
grep -q 'jugé par rapport à la réponse acceptée 1 "Pâris"' "$lang_dir/console.txt" ||
  fail "mirvo.exe in a console wrote: $(head -c 400 "$lang_dir/console.txt")"

on_both check-good check quiz.toml
grep -q '^quiz.toml:11: note: "img/big.jpg" .* is stored as a JPEG of 520 x 347' "$OUT/lin-check-good.out" ||
  fail "check does not say what build converts: $(cat "$OUT/lin-check-good.out")"

on_both inspect inspect "@MADE/ménagerie-x86.exe" -o "@MADE/back"
[[ $(rc_of inspect) == 0 && -f $OUT/made-win/back/ménagerie-x86.toml ]] || fail "mirvo.exe inspect -o Z:\\... wrote no ménagerie-x86.toml"
diff -r "$OUT/made-win/back" "$OUT/made-lin/back" >/dev/null || fail "inspect -o: mirvo.exe and mirvo gave back different files"
"$lin/mirvo" build "$OUT/made-win/back/ménagerie-x86.toml" -o "$OUT/rebuilt.exe" >/dev/null &&
  cmp -s "$OUT/rebuilt.exe" "$OUT/made-win/ménagerie-x86.exe" || fail "the inspected source does not rebuild the same quiz"

on_both export export quiz.toml -o "@MADE/ménagerie.html"
[[ $(rc_of export) == 0 ]] || fail "export: exit $(rc_of export)"
same_made ménagerie.html || fail "export: mirvo.exe and mirvo wrote different pages"

# expected | typed | option | verdict: accents in and out, Œ beyond Latin-1;
# an accented capital is its small letter when capitals do not count.
judged=(
  "Éléphant"          "éléphant"          ""                  "BRAVO"
  "Éléphant"          "elephant"          "--ignore-accents"  "BRAVO"
  "à la maison"       "à la maison"       ""                  "BRAVO"
  "Œuf"               "œuf"               ""                  "BRAVO"
  "Œuf"               "oeuf"              ""                  "Presque"
  "ABCDEFGHIJKLMNOP"  "ABCDEFGHIJKLMXYZ"  ""                  "y a de l'idée"
)
for ((i = 0; i < ${#judged[@]}; i += 4)); do
  option=()
  [[ -n ${judged[i + 2]} ]] && option=("${judged[i + 2]}")
  on_both "judge-$i" judge "${judged[i]}" "${judged[i + 1]}" "${option[@]}"
  [[ $(cat "$OUT/lin-judge-$i.out") == "${judged[i + 3]}" ]] ||
    fail "judge '${judged[i]}' '${judged[i + 1]}': $(cat "$OUT/lin-judge-$i.out"), not ${judged[i + 3]}"
done
on_both judge-explain judge "Paris" "Pâris" --accept "Pâris" --explain
grep -q '^judged against accepted answer 1 "Pâris"$' "$OUT/lin-judge-explain.out" ||
  fail "judge --explain says: $(cat "$OUT/lin-judge-explain.out")"
on_both judge-beyond judge "ā" "a"
[[ $(rc_of judge-beyond) == 2 ]] || fail "judge of a letter Windows-1252 lacks: exit $(rc_of judge-beyond), not 2"

# Double-clicked, mirvo.exe is alone in a console of its own: it says where to
# go and keeps the window open until Enter, where it would flash by.
(cd "$win" && exec "$MIRVO_WINE_LOADER" start /wait /unix "$win/mirvo.exe") >/dev/null 2>&1 &
console_pid=$!
console=
for ((i = 0; i < 200; i++)); do
  console=$(xdotool search --name 'mirvo\.exe$' 2>/dev/null | head -n1)
  [[ -n $console ]] || ! kill -0 "$console_pid" 2>/dev/null && break
  sleep 0.1
done
if [[ -z $console ]]; then
  fail "mirvo.exe started on its own opened no console window that stayed"
else
  sleep 1
  kill -0 "$console_pid" 2>/dev/null || fail "mirvo.exe started on its own closed its console at once"
  xdotool windowfocus "$console" 2>/dev/null
  xdotool key --window "$console" Return 2>/dev/null
  for ((i = 0; i < 100; i++)); do kill -0 "$console_pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$console_pid" 2>/dev/null && fail "mirvo.exe started on its own did not end on Enter"
fi

finish "release bundles: mirvo.exe ($MIRVO_WINE_ARCH, under Wine) and the Linux mirvo agree on build, check, inspect, export and judge"
