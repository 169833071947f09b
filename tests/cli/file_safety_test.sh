#!/usr/bin/env bash
# What mirvo may and may not do to the files around it: it never writes over
# one of its inputs however the output is spelled, never replaces a file
# inspect did not write, says why it cannot read or write a file instead of
# crashing, and leaves no temporary behind. Each row runs on a fresh copy of
# one small fixture, and the copy is compared before and after: exactly the
# listed files may have changed, everything else byte for byte the same.
set -euo pipefail
ROOT=${MIRVO_ROOT:-$(cd "$(dirname "$0")/../.." && pwd)}
CLI=${MIRVO_CLI:?set MIRVO_CLI to the mirvo binary}
OUT=${MIRVO_TEST_OUT:-/tmp/mirvo-cli-tests}/file-safety
DATA=$ROOT/tests/data/authoring
rm -rf "$OUT" && mkdir -p "$OUT"
trap 'chmod -R u+w "$OUT" 2>/dev/null; rm -rf "$OUT"' EXIT
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

# A picture quiz with its media, its player, links to the source, a folder
# where files are expected, an older quiz executable, and folders already
# holding what inspect would write.
FIX=$OUT/fixture
mkdir -p "$FIX/media" "$FIX/folder" "$FIX/taken-source" "$FIX/taken-media/media" "$FIX/read-only"
cd "$FIX"
cp "$DATA/tiny.exe" player.exe
cp "$DATA/red.jpg" media/q01.jpg
cp "$DATA/green.gif" media/q02.gif
quiz() {  # title
  printf 'title = "%s"\nlayout = "picture"\n\n[[question]]\nanswer = "a"\nmedia = "media/q01.jpg"\n\n' "$1"
  printf '[[question]]\nanswer = "b"\nmedia = "media/q02.gif"\n'
}
quiz "Now" >quiz.toml
quiz "Before" >old.toml
printf 'title = "T"\nlayout = "picture"\n[[question]]\nanswer = "a"\nmedia = "folder"\n' >folder-media.toml
ln -s quiz.toml link.toml
ln quiz.toml hard.toml
"$CLI" build old.toml -o old.exe --player player.exe >/dev/null
chmod 640 old.exe
ln -s old.exe old-link.exe
echo "someone's own source" >taken-source/old.toml
echo "someone's own picture" >taken-media/media/q01.jpg
echo "plain text to pack" >plain.txt
"$CLI" pack plain.txt packed.lzw
chmod 555 read-only
cd "$OUT"

# Every path in the tree with its type, mode, link target and checksum.
snapshot() { { find . -mindepth 1 -printf '%p %y %m %l\n'; find . -type f -exec sha256sum {} +; } | sort; }
# The paths whose line differs between two snapshots.
changed() { { diff "$1" "$2" || true; } | sed -n 's/^[<>] //p' | awk '{ print ($1 ~ /^\.\//) ? $1 : $2 }' | sort -u | tr '\n' ' '; }

# case | arguments, run in the fixture (fsize=N first: under `ulimit -f N`,
# a write failing part way) | exit | start of the message (stderr when it
# fails, stdout when not) | files written or changed, "-" for none.
rows=(
  "output is the source|build quiz.toml -o quiz.toml --player player.exe|1|mirvo build: -o quiz.toml is the quiz source quiz.toml; build never writes over its inputs|-"
  "source spelled through ..|build quiz.toml -o media/../quiz.toml --player player.exe|1|mirvo build: -o media/../quiz.toml is the quiz source quiz.toml|-"
  "source through a symbolic link|build quiz.toml -o link.toml --player player.exe|1|mirvo build: -o link.toml is the quiz source quiz.toml|-"
  "source through a hard link|build quiz.toml -o hard.toml --player player.exe|1|mirvo build: -o hard.toml is the quiz source quiz.toml|-"
  "output is the player|build quiz.toml -o ./player.exe --player folder/../player.exe|1|mirvo build: -o ./player.exe is the player folder/../player.exe|-"
  "output is a media file|build quiz.toml -o media/./q02.gif --player player.exe|1|mirvo build: -o media/./q02.gif is the media file media/q02.gif of question 2|-"
  "output is a folder|build quiz.toml -o folder --player player.exe|1|mirvo build: folder: cannot write the quiz executable: it is a folder|-"
  "output folder missing|build quiz.toml -o nowhere/quiz.exe --player player.exe|1|mirvo build: nowhere/quiz.exe: cannot write the quiz executable: the folder nowhere does not exist|-"
  "output folder is a file|build quiz.toml -o plain.txt/quiz.exe --player player.exe|1|mirvo build: plain.txt/quiz.exe: cannot write the quiz executable: plain.txt is not a folder|-"
  "output folder read-only|build quiz.toml -o read-only/quiz.exe --player player.exe|1|mirvo build: read-only/quiz.exe: cannot write the quiz executable: permission denied|-"
  "disk fills while writing|fsize=4 build quiz.toml -o old.exe --player player.exe|1|mirvo build: old.exe: cannot write the quiz executable: file too large|-"
  "source is a folder|build folder -o new.exe --player player.exe|1|mirvo build: folder: cannot read the quiz source: it is a folder, not a file|-"
  "source missing|build none.toml -o new.exe --player player.exe|1|mirvo build: none.toml: cannot read the quiz source: no such file or directory|-"
  "player is a folder|build quiz.toml -o new.exe --player folder|1|mirvo build: folder: cannot read the player: it is a folder, not a file|-"
  "media file is a folder|build folder-media.toml -o new.exe --player player.exe|1|folder-media.toml:5: cannot read the media file \"folder\": it is a folder, not a file|-"
  "inspect a folder|inspect folder|1|mirvo inspect: folder: cannot read the file: it is a folder, not a file|-"
  "inspect over a source|inspect old.exe -o taken-source|1|mirvo inspect: taken-source/old.toml already exists; inspect writes only new files, so it wrote none|-"
  "inspect over a picture|inspect old.exe -o taken-media|1|mirvo inspect: taken-media/media/q01.jpg already exists; inspect writes only new files, so it wrote none|-"
  "inspect into a read-only folder|inspect old.exe -o read-only|1|mirvo inspect: read-only: cannot create the folder: permission denied|-"
  "pack a folder|pack folder out.lzw|1|mirvo pack: cannot open folder: it is a folder, not a file|-"
  "unpack a folder|unpack folder out.txt|1|mirvo unpack: cannot open folder: it is a folder, not a file|-"
  "pack an endless input|pack /dev/zero out.lzw|1|mirvo pack: -8 (input too large|-"
  "pack onto its input|pack plain.txt plain.txt|1|mirvo pack: plain.txt is the input itself; write to another file|-"
  "unpack onto its input|unpack packed.lzw folder/../packed.lzw|1|mirvo unpack: folder/../packed.lzw is the input itself|-"
  "pack into a missing folder|pack plain.txt nowhere/p.lzw|1|mirvo pack: cannot write nowhere/p.lzw: the folder nowhere does not exist|-"
  "build over an older quiz|build quiz.toml -o old.exe --player player.exe|0|wrote old.exe|./old.exe"
  "build through a link to it|build quiz.toml -o old-link.exe --player player.exe|0|wrote old-link.exe|./old.exe"
  "inspect into a new folder|inspect old.exe -o fresh|0|wrote fresh/old.toml and 2 media files|./fresh ./fresh/media ./fresh/media/q01.jpg ./fresh/media/q02.gif ./fresh/old.toml"
  "inspect beside files of its own|inspect old.exe -o folder|0|wrote folder/old.toml|./folder/media ./folder/media/q01.jpg ./folder/media/q02.gif ./folder/old.toml"
  "pack over an older file|pack quiz.toml packed.lzw|0||./packed.lzw"
)
for row in "${rows[@]}"; do
  IFS='|' read -r name args code message written <<<"$row"
  # Root writes into a read-only folder all the same: nothing to see there.
  if [[ $name == *read-only* && $(id -u) == 0 ]]; then
    echo "skipped as root: $name"
    continue
  fi
  rm -rf run && cp -a fixture run && cd run
  snapshot >../before
  limit=unlimited
  if [[ $args == fsize=* ]]; then
    limit=${args%% *} && limit=${limit#fsize=} && args=${args#* }
  fi
  set +e
  # shellcheck disable=SC2086  # args: a list of words
  (trap '' XFSZ; ulimit -f "$limit"; exec "$CLI" $args) >../stdout 2>../stderr
  got=$?
  set -e
  snapshot >../after
  cd "$OUT"
  [[ $got == "$code" ]] || fail "$name: exit $got, not $code: $(cat stderr)"
  if [[ $code == 0 ]]; then said=$(cat stdout); else said=$(cat stderr); fi
  [[ $said == "$message"* ]] || fail "$name: said '$said', not '$message...'"
  # One message, and after a problem of the source the count line.
  [[ $code == 0 || $(grep -cvE '^mirvo [a-z]+: [0-9]+ (error|warning)' stderr) == 1 ]] ||
    fail "$name: more than one message: $(cat stderr)"
  [[ $written == - ]] && written=
  diffs=$(changed before after)
  [[ ${diffs% } == "$written" ]] || fail "$name: changed '${diffs% }', not '$written'"
done

# A replaced quiz keeps its permissions, and both it and a new one get the
# execute bits.
rm -rf run && cp -a fixture run && cd run
"$CLI" build quiz.toml -o old.exe --player player.exe >/dev/null
[[ $(stat -c %a old.exe) == 751 ]] || fail "replaced old.exe has mode $(stat -c %a old.exe), not 751"
(umask 022 && "$CLI" build quiz.toml -o new.exe --player player.exe >/dev/null)
[[ $(stat -c %a new.exe) == 755 ]] || fail "new.exe has mode $(stat -c %a new.exe), not 755"
cd "$OUT"
finish "file safety: ok"
