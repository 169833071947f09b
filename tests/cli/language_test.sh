#!/usr/bin/env bash
# mirvo writes in French or English: MIRVO_LANG decides, else LC_ALL, then
# LC_MESSAGES, then LANG. The same mistake says the same thing in both
# languages with the same exit code, and `mirvo new` starts a quiz in the
# language it speaks, which builds.
set -euo pipefail
ROOT=${MIRVO_ROOT:-$(cd "$(dirname "$0")/../.." && pwd)}
CLI=${MIRVO_CLI:?set MIRVO_CLI to the mirvo binary}
DATA=$ROOT/tests/data/authoring
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
scratch_folder language

printf 'title = "Capitales"\n\n[[question]]\ntext = "France"\n' >no-answer.toml
printf 'title = "Capitales"\nlayout = "picture"\n\n[[question]]\nanswer = "Paris"\n' >no-picture.toml
printf 'Capitales\n' >not-a-quiz.exe

# How each language is asked for: MIRVO_LANG, or the locale variables with
# MIRVO_LANG unset.
french_ways=("MIRVO_LANG=fr" "LANG=fr_FR.UTF-8" "LC_MESSAGES=fr_CA.UTF-8 LANG=en_US.UTF-8" "LC_ALL=fr_BE LANG=C")
english_ways=("MIRVO_LANG=en" "LANG=en_GB.UTF-8" "LC_ALL=C.UTF-8 LANG=fr_FR.UTF-8" "MIRVO_LANG=en LANG=fr_FR.UTF-8")
# run WAY ARGS...: mirvo in that environment; stdout, stderr and the exit
# code in run.out, run.err, run.rc.
run() {
  local way=$1
  shift
  # shellcheck disable=SC2086  # way: a list of assignments
  env -u MIRVO_LANG -u LC_ALL -u LC_MESSAGES -u LANG $way "$CLI" "$@" >run.out 2>run.err && echo 0 >run.rc || echo $? >run.rc
}

# arguments | exit | first line in English | first line in French (stderr)
rows=(
  "chek quiz.toml|2|mirvo: unknown verb \`chek\`; did you mean \`check\`?|mirvo: verbe inconnu \`chek\` ; vouliez-vous dire \`check\` ?"
  "build no-answer.toml|2|mirvo: build: --output is required; see \`mirvo help build\`|mirvo: build : --output est obligatoire ; voir \`mirvo help build\`"
  "check a.toml b.toml c.toml|2|mirvo: check: the following arguments were not expected: b.toml c.toml; see \`mirvo help check\`|mirvo: check : les arguments suivants n’étaient pas attendus : b.toml c.toml ; voir \`mirvo help check\`"
  "new q.toml --layout pictur|2|mirvo: new: --layout: pictur not in {text,picture,audio,video}; did you mean \`picture\`?|mirvo: new : --layout : pictur n’est pas dans {text,picture,audio,video} ; vouliez-vous dire \`picture\` ?"
  "check missing.toml|1|mirvo check: missing.toml: cannot read the quiz source: no such file or directory|mirvo check: missing.toml : impossible de lire la source du quiz : fichier ou dossier introuvable"
  "check no-answer.toml|1|no-answer.toml:3: question 1 has no answer|no-answer.toml:3: la question 1 n’a pas de réponse"
  "check --strict no-picture.toml|1|no-picture.toml:4: warning: |no-picture.toml:4: avertissement : "
  "inspect not-a-quiz.exe|1|mirvo inspect: not-a-quiz.exe: not a Windows executable (no MZ header)|mirvo inspect: not-a-quiz.exe : pas un exécutable Windows (pas d’en-tête MZ)"
)
for row in "${rows[@]}"; do
  IFS='|' read -r args code english french <<<"$row"
  for lang in english french; do
    declare -n ways=${lang}_ways expected=$lang
    for way in "${ways[@]}"; do
      # shellcheck disable=SC2086  # args: a list of words
      run "$way" $args
      [[ $(cat run.rc) == "$code" ]] || fail "$way mirvo $args: exit $(cat run.rc), not $code"
      [[ $(head -n 1 run.err) == "$expected"* ]] || fail "$way mirvo $args: '$(head -n 1 run.err)' does not start '$expected'"
    done
    unset -n ways expected
  done
done

# Help in each language: its labels, the verbs' descriptions, the exit codes.
run MIRVO_LANG=fr build --help
grep -q '^Utilisation: mirvo build \[OPTIONS\] QUIZ.toml$' run.out || fail "French help: $(cat run.out)"
grep -q 'Écrire un quiz exécutable' run.out && grep -q '^Codes de sortie : 0 fait' run.out ||
  fail "French help: $(cat run.out)"
grep -q -- '-o,--output TEXTE OBLIGATOIRE' run.out || fail "French help: $(cat run.out)"
run MIRVO_LANG=en build --help
grep -q '^Usage: mirvo build \[OPTIONS\] QUIZ.toml$' run.out && grep -q -- '-o,--output TEXT REQUIRED' run.out ||
  fail "English help: $(cat run.out)"

# `mirvo new` in each language checks and builds, and says so in it.
for way in MIRVO_LANG=fr LANG=fr_FR.UTF-8 MIRVO_LANG=en; do
  for layout in text picture; do
    dir="new-${way//[=.]/-}-$layout"
    mkdir "$dir"
    run "$way" new "$dir/quiz.toml" --layout "$layout"
    [[ $(cat run.rc) == 0 ]] || fail "$way new --layout $layout: $(cat run.err)"
    if [[ $way == MIRVO_LANG=en ]]; then
      grep -q '^title = "New quiz"' "$dir/quiz.toml" && grep -q "^wrote $dir/quiz.toml (layout $layout)" run.out ||
        fail "$way new: $(cat run.out) $(head -n 4 "$dir/quiz.toml")"
    else
      grep -q '^title = "Nouveau quiz" *# obligatoire ; le titre de la fenêtre$' "$dir/quiz.toml" &&
        grep -q '^explanation = "Donnez la capitale de chaque pays."$' "$dir/quiz.toml" &&
        grep -q "^écrit : $dir/quiz.toml (disposition $layout)" run.out || fail "$way new: $(cat run.out) $(head -n 4 "$dir/quiz.toml")"
    fi
    "$CLI" check "$dir/quiz.toml" >/dev/null 2>check.err || fail "$way new --layout $layout: check: $(cat check.err)"
    "$CLI" build "$dir/quiz.toml" -o "$dir/quiz.exe" --player "$DATA/tiny.exe" >/dev/null 2>build.err ||
      fail "$way new --layout $layout: build: $(cat build.err)"
  done
done

finish "language: all checks passed"
