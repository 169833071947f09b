#!/usr/bin/env bash
# mirvo build / inspect / check against outside readers, on a 32-bit and a
# 64-bit player: wrestool lists exactly the resources written, pefile finds
# the file well formed with a valid CheckSum, Wine still starts it,
# inspect(build(source)) == source, --arch picks the player, and bad sources
# fail with file:line: messages.
set -euo pipefail
shopt -s nullglob
ROOT=${MIRVO_ROOT:-$(cd "$(dirname "$0")/../.." && pwd)}
CLI=${MIRVO_CLI:?set MIRVO_CLI to the mirvo binary}
OUT=${MIRVO_TEST_OUT:-/tmp/mirvo-cli-tests}/authoring
DATA=$ROOT/tests/data/authoring
PY=/usr/bin/python3
# Player fixture -> the COFF machine and optional header magic its builds keep.
declare -A KIND=([tiny]="0x14c 0x10b" [tiny64]="0x8664 0x20b")
rm -rf "$OUT" && mkdir -p "$OUT"
cd "$OUT"
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
# The COFF machine of an executable, as pefile reads it (0x14c, 0x8664).
machine() { $PY -c 'import sys, pefile; print(hex(pefile.PE(sys.argv[1], fast_load=True).FILE_HEADER.Machine))' "$1"; }

# name|source: one quiz per layout, written the way inspect writes them.
write_sources() {
  cat > text.toml <<'T'
title = "Capitales d'Europe"
creator = "Atelier géo"
explanation = "Donnez la capitale de chaque pays."
layout = "text"
answers = 1
reveal = "explanation"
background = "#5A5F96"
codes = ["CODE-1", "", "CODE-3 €"]

[[question]]
text = "France"
answer = "Paris"
explanation = "Capitale depuis 508."

[[question]]
text = "Italie \"la botte\""
answer = "Rome"

[[question]]
text = "Espagne"
answer = "Madrid"
T
  cat > picture.toml <<'T'
title = "Héros"
creator = "c"
layout = "picture"
answers = 2
reveal = "both"
background = "#35CBA3"
columns = ["Prénom - Nom", "Manga / Anime"]

[[question]]
answer = "Son Goku"
answer2 = "Dragon Ball"
explanation = "Saiyan"
media = "media/q01.jpg"
answer_picture = "media/a01.gif"

[[question]]
answer = "Luffy"
answer2 = "One Piece"
media = "media/q02.gif"
T
  cat > audio.toml <<'T'
title = "Blind test"
creator = "DJ"
layout = "audio"
answers = 1
reveal = "picture"
background = "#000000"
codes = ["BRAVO-1"]

[[question]]
answer = "La Marseillaise"
media = "media/q01.mp3"
answer_picture = "media/a01.jpg"
T
  cat > video.toml <<'T'
title = "Films"
creator = "Ciné"
layout = "video"
answers = 1
reveal = "none"
background = "#102030"

[[question]]
answer = "Metropolis"
media = "media/q01.avi"
T
  cat > options.toml <<'T'
title = "Capitales et ports"
creator = "Atelier"
layout = "text"
answers = 2
reveal = "explanation"
background = "#5A5F96"
accents = "ignore"

[[question]]
text = "France"
answer = "Paris"
answer2 = "Marseille"
accept = ["Lutèce", "Ville lumière"]
accept2 = ["Massilia"]
explanation = "Lutèce sous les Romains."

[[question]]
text = "Italie"
answer = "Rome"
answer2 = "Gênes"
accept2 = ["Genova"]
T
  cat > alts.toml <<'T'
title = "Arbres"
creator = "Atelier"
layout = "picture"
answers = 1
reveal = "picture"
background = "#5A5F96"

[[question]]
answer = "Chêne"
media = "media/q01.jpg"
alt = "Un arbre aux feuilles lobées"
answer_picture = "media/a01.gif"
answer_alt = "Un gland"

[[question]]
answer = "Hêtre"
media = "media/q02.gif"
T
  # The judging rules and the website: option layout 3.
  cat > rules.toml <<'T'
title = "Symboles chimiques"
creator = "Atelier"
layout = "text"
answers = 1
reveal = "none"
background = "#5A5F96"
case = "exact"
typos = "forgive"
order = "shuffled"
website = "https://ecole.example/chimie?classe=4&groupe=b"

[[question]]
text = "Sel"
answer = "NaCl"

[[question]]
text = "Eau"
answer = "H2O"
T
  mkdir -p media
  cp red.jpg media/q01.jpg; cp green.gif media/a01.gif; cp green.gif media/q02.gif
  cp beep.mp3 media/q01.mp3; cp red.jpg media/a01.jpg; cp blank.avi media/q01.avi
}

# The list of type/name pairs wrestool sees, sorted.
listing() { wrestool -l "$1" | sed -E "s/^--type=('?[^ ']+'?) --name=([0-9]+) --language=([0-9]+).*/\1 \2 \3/" | sort; }

# Every build path on one player, in a folder named after it.
build_on_player() {  # fixture
  local fixture=$1 name expected key n f
  local player=$DATA/$fixture.exe
  mkdir "$OUT/$fixture" && cd "$OUT/$fixture"
  cp "$DATA"/red.jpg "$DATA"/green.gif "$DATA"/beep.mp3 "$DATA"/blank.avi .
  write_sources
  local player_listing
  player_listing=$(listing "$player")

  # Only a quiz with answer options carries "PATCH" 106, only one whose
  # pictures have texts "PATCH" 107.
  for name in text picture audio video options alts rules; do
    "$CLI" check $name.toml >/dev/null || die "check $name"
    "$CLI" build $name.toml -o $name.exe --player "$player" >/dev/null || die "build $name on $fixture"

    # Exactly the player's resources plus the quiz's.
    expected=$( { echo "$player_listing"; echo "'PATCH' 104 0"; echo "'PATCH' 105 0"
                  if grep -qE '^(accents|accept2?|case|typos|order|website) = ' $name.toml; then echo "'PATCH' 106 0"; fi
                  if grep -qE '^(alt|answer_alt) = ' $name.toml; then echo "'PATCH' 107 0"; fi
                  while read -r key n; do
                    if [[ $key == media ]]; then echo "'IMG' $((400 + 10#$n)) 0"; else echo "'IMG' $((10400 + 10#$n)) 0"; fi
                  done < <(sed -nE 's/^(media|answer_picture) = "media\/[qa]([0-9]+).*/\1 \2/p' $name.toml); } | sort)
    [[ $(listing $name.exe) == "$expected" ]] ||
      { diff <(listing $name.exe) <(echo "$expected"); die "wrestool list of $fixture/$name"; }

    # shellcheck disable=SC2086  # machine and magic, two words
    $PY - "$name.exe" ${KIND[$fixture]} <<'P' || die "pefile on $fixture/$name.exe"
import sys, pefile
pe = pefile.PE(sys.argv[1])
structural = [w for w in pe.get_warnings() if "makes up" not in w]  # tiny.exe is mostly zeros
assert not structural, structural
assert pe.FILE_HEADER.Machine == int(sys.argv[2], 16), hex(pe.FILE_HEADER.Machine)
assert pe.OPTIONAL_HEADER.Magic == int(sys.argv[3], 16), hex(pe.OPTIONAL_HEADER.Magic)
assert pe.OPTIONAL_HEADER.CheckSum == pe.generate_checksum(), "CheckSum"
assert pe.verify_checksum()
last = pe.sections[-1]
assert pe.OPTIONAL_HEADER.SizeOfImage == (last.VirtualAddress + last.Misc_VirtualSize + 0xFFF) & ~0xFFF
assert pe.OPTIONAL_HEADER.DATA_DIRECTORY[2].VirtualAddress == last.VirtualAddress
assert any(s.Name.rstrip(b"\0") == b".reloc" for s in pe.sections)
P

    # inspect gives the source back (media under inspect's names), and
    # building that source gives the same executable.
    rm -rf back_$name
    "$CLI" inspect $name.exe -o back_$name >/dev/null || die "inspect $fixture/$name"
    $PY - $name.toml back_$name/$name.toml <<'P' || die "inspect(build($name)) differs from $name.toml on $fixture"
import sys, toml
a, b = (toml.load(p) for p in sys.argv[1:])
assert a == b, (a, b)
P
    for f in back_$name/media/*; do cmp -s "$f" "media/$(basename "$f")" || die "media $fixture/$f"; done
    "$CLI" build back_$name/$name.toml -o again_$name.exe --player "$player" >/dev/null || die "rebuild $fixture/$name"
    cmp -s $name.exe again_$name.exe || die "rebuilt $fixture/$name.exe differs"
    [[ $("$CLI" inspect $name.exe) == "$(cat back_$name/$name.toml)" ]] || die "inspect to stdout of $fixture/$name"
  done

  # A quiz that gives its pictures no texts, and one that uses none of the
  # judging rules or the website, build byte for byte as they did before
  # those could be given (these are the builds of that time).
  declare -A BEFORE=(
    [tiny:text]=18654fe7f5498ac0edff3605cf8e8428a39026e572beb53421bf547ed42bf423
    [tiny64:text]=82d1295c0c9477cc4d5415d54fa0528c759505a38521b0f845e814b78696d033
    [tiny:picture]=a1590083340381cc06a8e0533f46aadd526324abacd2ca87c5b90ffd48c3d3e1
    [tiny64:picture]=e965449ada2d09e46c6f8326e07f9e4df98fce370640c80689f7fca540047e9a
    [tiny:options]=db7ec0bac8f384da0552f89eadfe82211c52a61515c925ec8652855a463a8f34
    [tiny64:options]=39dad890e82a9f5c8d05a1718f2a36e2b9f4f1d67a247fa29f490ec552fda9a6)
  for name in text picture options; do
    [[ $(sha256sum < $name.exe) == "${BEFORE[$fixture:$name]}  -" ]] || die "$fixture/$name.exe is no longer what it was"
  done

  # A built quiz serves as the player of the next build: the old quiz goes.
  "$CLI" build video.toml -o rebuilt.exe --player picture.exe >/dev/null || die "build over a quiz on $fixture"
  cmp -s rebuilt.exe video.exe || [[ $(listing rebuilt.exe) == "$(listing video.exe)" ]] ||
    die "rebuild over a quiz on $fixture"

  # The bare player inspects as the demonstration quiz, with a note.
  "$CLI" inspect "$player" >demo.toml 2>demo.err || die "inspect of the bare $fixture"
  grep -q '^title = "Nom du mirvo"$' demo.toml || die "demonstration title of $fixture"
  grep -q 'demonstration quiz' demo.err || die "demonstration note of $fixture"
  cd "$OUT"
}
for fixture in "${!KIND[@]}"; do build_on_player "$fixture"; done
PLAYER=$DATA/tiny.exe
cp "$DATA"/fake.jpg tiny/text.toml .

# The built copy still loads and runs (tiny.exe returns 0 when its relocated
# pointer works), on the player that the Wine prefix can run.
if [[ ${MIRVO_SKIP_WINE:-} != 1 ]]; then
  wine_arch=$(source "$ROOT/cmake/wine-env.sh"; mirvo_wine_env >&2 && echo "$MIRVO_WINE_ARCH") ||
    die "no Wine environment"
  case $wine_arch in
    win32) runnable=tiny ;;
    win64) runnable=tiny64 ;;
    *) die "unknown MIRVO_WINE_ARCH '$wine_arch'" ;;
  esac
  "$ROOT/cmake/wine-run.sh" "./$runnable/picture.exe" || die "$runnable/picture.exe does not run under Wine"
fi

# Without --player, --arch picks the player beside mirvo, else the one the
# build tree holds beside mirvo's folder (mirvo in build/host/, the players in
# build/win32/ and build/win64/); an explicit --player wins. Rows: whether
# players lie beside mirvo | arguments | the player used | its machine.
tree=$(pwd -P)/tree  # as mirvo sees its own path, links resolved
arch_rows=(
  "|--arch x64|win64/mirvo-player.exe|0x8664"
  "||win32/mirvo-player.exe|0x14c"
  "|--arch x86|win32/mirvo-player.exe|0x14c"
  "|--arch x64 --player $DATA/tiny.exe|$DATA/tiny.exe|0x14c"
  "beside|--arch x64|host/mirvo-player64.exe|0x8664"
  "beside||host/mirvo-player.exe|0x14c"
)
for row in "${arch_rows[@]}"; do
  IFS='|' read -r beside args from arch_machine <<<"$row"
  rm -rf "$tree" && mkdir -p "$tree/host" "$tree/win32" "$tree/win64"
  cp "$CLI" "$tree/host/mirvo"
  cp "$DATA/tiny.exe" "$tree/win32/mirvo-player.exe"
  cp "$DATA/tiny64.exe" "$tree/win64/mirvo-player.exe"
  if [[ -n $beside ]]; then
    cp "$DATA/tiny.exe" "$tree/host/mirvo-player.exe"
    cp "$DATA/tiny64.exe" "$tree/host/mirvo-player64.exe"
  fi
  [[ $from == /* ]] || from=$tree/$from
  what="build $args${beside:+ with players beside mirvo}"
  # shellcheck disable=SC2086  # args: a list of words
  "$tree/host/mirvo" build text.toml -o arch.exe $args >arch.out 2>&1 || die "$what: $(cat arch.out)"
  grep -qF "player $from)" arch.out || die "$what: $(cat arch.out), not from $from"
  [[ $(machine arch.exe) == "$arch_machine" ]] || die "$what: machine $(machine arch.exe), not $arch_machine"
done
rm "$tree/host/mirvo-player64.exe" "$tree/win64/mirvo-player.exe"
if "$tree/host/mirvo" build text.toml -o x.exe --arch x64 2>err.txt; then die "built without a 64-bit player"; fi
grep -qF 'no mirvo-player64.exe next to mirvo and no ../win64/mirvo-player.exe' err.txt ||
  die "no 64-bit player: $(cat err.txt)"
if "$CLI" build text.toml -o x.exe --arch arm64 --player "$PLAYER" 2>err.txt; then die "built for arm64"; fi
grep -qF -- '--arch: arm64 not in {x86,x64}' err.txt || die "unknown arch: $(cat err.txt)"

# Errors: a message naming file:line:, then the count, exit code 1, no
# output file.
expect_error() {  # source-text expected-message-start
  printf '%s' "$1" > bad.toml
  rm -f bad.exe
  if "$CLI" build bad.toml -o bad.exe --player "$PLAYER" >/dev/null 2>bad.err; then die "built: $1"; fi
  [[ $(cat bad.err) == "$2"* ]] || die "message '$(cat bad.err)' is not '$2...'"
  [[ $(tail -n 1 bad.err) == "mirvo build: 1 error" ]] || die "count line of '$(cat bad.err)'"
  [[ ! -e bad.exe ]] || die "bad.exe written for: $1"
}
expect_error $'title = "T"\nlayout = "grid"\n[[question]]\ntext = "t"\nanswer = "a"\n' \
  'bad.toml:2: unknown layout "grid"'
expect_error $'title = "T"\n[[question]]\ntext = "t"\nanswer = "Ελλάδα"\n' \
  'bad.toml:4: answer: "Ε" (U+0395) cannot be shown by the player'
expect_error $'title = "T"\nlayout = "picture"\n[[question]]\nanswer = "a"\nmedia = "fake.jpg"\n' \
  'bad.toml:5: "fake.jpg" is not a picture (JPEG, GIF, PNG or BMP)'
expect_error $'title = "T"\nlayout = "picture"\n[[question]]\nanswer = "a"\nmedia = "none.gif"\n' \
  'bad.toml:5: cannot read the media file "none.gif"'

# Players it must refuse.
head -c 3000 "$PLAYER" > cut.exe
if "$CLI" build text.toml -o x.exe --player cut.exe 2>err.txt; then die "built on a truncated player"; fi
grep -q 'cut.exe: a section runs past the end of the file' err.txt || die "truncated: $(cat err.txt)"
if "$CLI" build text.toml -o x.exe --player text.toml 2>err.txt; then die "built on a text file"; fi
grep -q 'not a Windows executable' err.txt || die "not PE: $(cat err.txt)"
if "$CLI" build text.toml -o x.exe --player nowhere.exe 2>err.txt; then die "built without a player"; fi
grep -q 'cannot read the player' err.txt || die "missing player: $(cat err.txt)"
echo "authoring CLI: ok"
