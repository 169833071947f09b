#!/usr/bin/env bash
# How mirvo answers a command line it cannot run: one line starting with
# "mirvo: ", exit 2, and the verb or option probably meant when one is near.
# Help and version still exit 0, and `mirvo help VERB` is `mirvo VERB --help`.
set -euo pipefail
CLI=${MIRVO_CLI:?set MIRVO_CLI to the mirvo binary}
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
scratch_folder usage

# arguments | exit | start of the first line (stderr when not 0, stdout when 0)
rows=(
  "chek quiz.toml|2|mirvo: unknown verb \`chek\`; did you mean \`check\`?"
  "buidl quiz.toml|2|mirvo: unknown verb \`buidl\`; did you mean \`build\`?"
  "frobnicate|2|mirvo: unknown verb \`frobnicate\`; the verbs are "
  "|2|mirvo: no verb given; the verbs are "
  "--verison|2|mirvo: unknown option \`--verison\`; did you mean \`--version\`?"
  "build quiz.toml --outptu quiz.exe|2|mirvo: unknown option \`--outptu\` for build; did you mean \`--output\`?"
  "build quiz.toml -o quiz.exe --palyer=p.exe|2|mirvo: unknown option \`--palyer\` for build; did you mean \`--player\`?"
  "build quiz.toml --out quiz.exe|2|mirvo: unknown option \`--out\` for build; did you mean \`--output\`?"
  "build quiz.toml -O quiz.exe|2|mirvo: unknown option \`-O\` for build; did you mean \`-o\`?"
  "judge a b --explian|2|mirvo: unknown option \`--explian\` for judge; did you mean \`--explain\`?"
  "pack -x in out|2|mirvo: unknown option \`-x\` for pack; see \`mirvo help pack\`"
  "inspect q.exe --zzzzzz|2|mirvo: unknown option \`--zzzzzz\` for inspect; see \`mirvo help inspect\`"
  "check|2|mirvo: check: QUIZ.toml is required"
  "build quiz.toml|2|mirvo: build: --output is required"
  "judge Paris|2|mirvo: judge: TYPED is required"
  "check a.toml b.toml|2|mirvo: check: the following argument was not expected: b.toml"
  "build quiz.toml -o q.exe --arch x46|2|mirvo: build: --arch: x46 not in {x86,x64}; did you mean \`x86\`?"
  "build quiz.toml -o q.exe --arch arm64|2|mirvo: build: --arch: arm64 not in {x86,x64}; see \`mirvo help build\`"
  "new q.toml --layout pictur|2|mirvo: new: --layout: pictur not in {text,picture,audio,video}; did you mean \`picture\`?"
  "help chek|2|mirvo: unknown verb \`chek\`; did you mean \`check\`?"
  "help check build|2|mirvo: help takes one verb at most"
  "check missing.toml|1|mirvo check: "
  "--version|0|mirvo "
  "--help|0|mirvo: packs, judges"
  "check --help|0|Check a quiz source"
  "judge -- Paris -Paris|0|"
)
for row in "${rows[@]}"; do
  IFS='|' read -r args code start <<<"$row"
  set +e
  # shellcheck disable=SC2086  # args: a list of words
  "$CLI" $args >stdout 2>stderr
  got=$?
  set -e
  [[ $got == "$code" ]] || fail "mirvo $args: exit $got, not $code: $(cat stderr)"
  shown=stderr
  [[ $code == 0 ]] && shown=stdout
  [[ $(head -n 1 $shown) == "$start"* ]] || fail "mirvo $args: '$(head -n 1 $shown)' does not start '$start'"
  if [[ $code == 2 ]]; then
    [[ $(wc -l <stderr) == 1 ]] || fail "mirvo $args: more than one line: $(cat stderr)"
    [[ ! -s stdout ]] || fail "mirvo $args: wrote to stdout"
  fi
done

# help VERB is VERB --help, word for word; plain help is --help.
for verb in pack unpack judge check build inspect new; do
  "$CLI" "$verb" --help >direct || fail "$verb --help failed"
  "$CLI" help "$verb" >via-help || fail "help $verb failed"
  cmp -s direct via-help || fail "help $verb differs from $verb --help"
done
"$CLI" --help >direct && "$CLI" help >via-help || fail "help failed"
cmp -s direct via-help || fail "help differs from --help"
grep -q "Exit codes: 0 done, 1 the quiz or a file is wrong, 2 the command line is wrong" direct ||
  fail "--help lists no exit codes"

finish "usage: all checks passed"
