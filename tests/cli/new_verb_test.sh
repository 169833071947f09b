#!/usr/bin/env bash
# `mirvo new`: the starter source of every layout checks and builds as it
# stands, its commented media lines name a place that builds once a file is
# there, and an existing file is never replaced.
set -euo pipefail
ROOT=${MIRVO_ROOT:-$(cd "$(dirname "$0")/../.." && pwd)}
CLI=${MIRVO_CLI:?set MIRVO_CLI to the mirvo binary}
DATA=$ROOT/tests/data/authoring
PLAYER=$DATA/tiny.exe
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
scratch_folder new-verb

# layout | a media file that fits it, for the first question's commented line
for row in "text|" "picture|$DATA/red.jpg" "audio|$DATA/red.jpg" "video|$DATA/red.jpg"; do
  IFS='|' read -r layout media <<<"$row"
  mkdir "$layout" && cd "$layout"
  "$CLI" new quiz.toml --layout "$layout" >new.out || fail "$layout: new failed"
  grep -q "^layout = \"$layout\"" quiz.toml || fail "$layout: the source has no layout = \"$layout\""
  "$CLI" check quiz.toml >/dev/null 2>check.err || fail "$layout: check: $(cat check.err)"
  if [[ $layout == picture ]]; then
    # Question 2's text stands in for its picture: only question 1 is warned about.
    grep -q '^text = "Italie"' quiz.toml || fail "picture: question 2 has no text"
    [[ $(grep -c 'warning: question [0-9] has no picture' check.err) == 1 ]] || fail "picture: $(cat check.err)"
  fi
  "$CLI" build quiz.toml -o quiz.exe --player "$PLAYER" >/dev/null 2>build.err || fail "$layout: build: $(cat build.err)"
  # The window fits its content, and inspect gives that back; fixed by the
  # key or by its absence builds the very same bytes.
  grep -q '^window = "fit"' quiz.toml || fail "$layout: the source has no window = \"fit\""
  "$CLI" inspect quiz.exe | grep -q '^window = "fit"$' || fail "$layout: inspect does not give window = \"fit\" back"
  sed 's/^window = "fit"/window = "fixed"/' quiz.toml >fixed.toml
  grep -v '^window = ' quiz.toml >nokey.toml
  "$CLI" build fixed.toml -o fixed.exe --player "$PLAYER" >/dev/null 2>build.err || fail "$layout: fixed: $(cat build.err)"
  "$CLI" build nokey.toml -o nokey.exe --player "$PLAYER" >/dev/null 2>build.err || fail "$layout: no key: $(cat build.err)"
  cmp -s fixed.exe nokey.exe || fail "$layout: window = \"fixed\" builds otherwise than no window key"
  cmp -s quiz.exe nokey.exe && fail "$layout: window = \"fit\" builds the same as no window key"
  if [[ -n $media ]]; then
    # The file the first commented line names, put in place, builds in.
    line=$(grep -m 1 '^# media = ' quiz.toml) || fail "$layout: no commented media line"
    path=$(sed 's/^# media = "\([^"]*\)".*/\1/' <<<"$line")
    mkdir -p "$(dirname "$path")" && cp "$media" "$path"
    sed -i '0,/^# media = /s//media = /' quiz.toml
    "$CLI" build quiz.toml -o media.exe --player "$PLAYER" >media.out 2>build.err ||
      fail "$layout: with $path: $(cat build.err)"
    grep -q ", 1 media file" media.out || fail "$layout: with $path: $(cat media.out)"
  fi
  cd "$OUT"
done

# Neither a source nor anything else in the way is replaced.
echo "someone's quiz" >taken.toml
before=$(sha256sum taken.toml)
set +e
"$CLI" new taken.toml --layout picture >stdout 2>stderr
code=$?
set -e
[[ $code == 1 ]] || fail "new over a file: exit $code, not 1"
[[ $(cat stderr) == "mirvo new: taken.toml already exists; new never writes over a file" ]] ||
  fail "new over a file: $(cat stderr)"
[[ $(sha256sum taken.toml) == "$before" ]] || fail "new over a file changed it"
[[ -z $(find . -maxdepth 1 -name '*.mirvo-tmp*') ]] || fail "new left a temporary"

finish "new verb: all checks passed"
