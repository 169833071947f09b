#!/usr/bin/env bash
# `mirvo judge` through the real binary: UTF-8 in, Windows-1252 judged,
# the verdict printed in UTF-8.
set -u
cli=${MIRVO_CLI:?MIRVO_CLI names the mirvo binary}
out=${MIRVO_TEST_OUT:-/tmp}/judge_cli
mkdir -p "$out"
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

# expected | typed | verdict, one case a line; bash $'...' quoting for tabs and blanks.
cases=(
  "Paris"                "  paris "           "BRAVO"
  "Paris"                $'paris\t'           "Quasiment"
  "Été"                  "été"                "BRAVO"
  "été"                  "ÉTÉ"                "BRAVO"
  "été"                  "ETE"                "Presque"
  "Rome "                "Rome"               "Quasiment"
  "Roma"                 "amor"               "Anagramme"
  "AB"                   "ba"                 "Anagramme"
  "ABCDEFGHIJ"           "ABCDEFGH"           "Presque"
  "ABCDEFGHIJ"           "ABCDEFG"            "pas loin"
  "ABCDEFGHIJ"           "ABCDEF"             "pas loin"
  "ABCDEFGHIJ"           "ABCDE"              "FAUX"
  "ABCDEFGHIJ"           "BCDEFGH"            "pas loin"
  "ABCDEFGHIJK"          "ABCDEFGH"           "Trop court"
  "ABCDEFGHI"            "ABCDEF"             "FAUX"
  "chat"                 "le chat noir"       "Trop long"
  "chat"                 "chats"              "Quasiment"
  "chat"                 "chattes"            "Trop long"
  "AAB"                  "XAABXXX"            "Trop long"
  "AAB"                  "AAABXXX"            "FAUX"
  "ABCDEFGHIJKLMNO"      "ABCDEFGHIJKLXYZ"    "FAUX"
  "ABCDEFGHIJKLMNOP"     "ABCDEFGHIJKLMXYZ"   "y a de l'idée"
  ""                     "a"                  "Quasiment"
  ""                     "ab"                 "Presque"
  ""                     "abc"                "FAUX"
  "Paris"                "   "                "?"
  "Paris"                ""                   "?"
  "Œuvre"                "œuvre"              "BRAVO"
)
for ((i = 0; i < ${#cases[@]}; i += 3)); do
  expected=${cases[i]} typed=${cases[i + 1]} want=${cases[i + 2]}
  got=$("$cli" judge "$expected" "$typed" 2>"$out/stderr")
  rc=$?
  [[ $rc -eq 0 ]] || fail "judge «$expected» «$typed»: exit $rc: $(cat "$out/stderr")"
  [[ "$got" == "$want" ]] || fail "judge «$expected» «$typed»: got «$got», want «$want»"
done

# The verdict line is UTF-8 and ends in a newline.
"$cli" judge "ABCDEFGHIJKLMNOP" "ABCDEFGHIJKLMXYZ" >"$out/verdict"
printf "y a de l'id\xc3\xa9e\n" | cmp -s - "$out/verdict" || fail "verdict bytes: $(od -c "$out/verdict")"

# --explain adds the figures on a second line.
got=$("$cli" judge --explain "ABCDEFGHIJ" " abcdefg ")
want=$'pas loin\ndistance 3, containment -2, expected length 10, typed length 7 (after trimming)'
[[ "$got" == "$want" ]] || fail "--explain: got «$got»"
got=$("$cli" judge "chat" "chats" --explain | sed -n 2p)
[[ "$got" == "distance 1, containment not reached, expected length 4, typed length 5 (after trimming)" ]] ||
  fail "--explain before containment: got «$got»"

# Accepted answers and accents: extra arguments | expected | typed | verdict | the candidate --explain names.
options_cases=(
  "--accept Lutèce"                    "Paris"    "lutèce"       "BRAVO"      'accepted answer 1 "Lutèce"'
  "--accept Lutèce --ignore-accents"   "Paris"    "LUTECE"       "BRAVO"      'accepted answer 1 "Lutèce"'
  "--accept Lutèce"                    "Paris"    "lutece"       "Quasiment"  'accepted answer 1 "Lutèce"'
  "--accept Lyon --accept Lille"       "Marseille" "lile"        "Quasiment"  'accepted answer 2 "Lille"'
  "--accept Jules_Verne"               "Verne"    "jules_verne"  "BRAVO"      'accepted answer 1 "Jules_Verne"'
  "--accept Montréal --ignore-accents" "Montreal" "montreal"     "BRAVO"      'the expected answer "Montreal"'
  "--accept le_chien"                  "chat"     "le_chat"      "Trop long"  'the expected answer "chat"'
  "--accept chat"                      "le_chien" "le_chat"      "FAUX"       'the expected answer "le_chien"'
  "--ignore-accents"                   "Étienne"  "etienne"      "BRAVO"      ''
  "--ignore-accents"                   "cœur"     "COEUR"        "BRAVO"      ''
  "--ignore-accents"                   "Straße"   "strasse"      "Presque"    ''
  "--exact-case"                       "NaCl"     "NaCl"         "BRAVO"      ''
  "--exact-case"                       "NaCl"     "nacl"         "Majuscules" ''
  "--exact-case"                       "NaCl"     "NaC"          "Quasiment"  ''
  "--exact-case --ignore-accents"      "Été"      "Ete"          "BRAVO"      ''
  "--exact-case --ignore-accents"      "Été"      "ete"          "Majuscules" ''
  "--exact-case --accept NACL"         "NaCl"     "NACL"         "BRAVO"      'accepted answer 1 "NACL"'
)
for ((i = 0; i < ${#options_cases[@]}; i += 5)); do
  read -r -a extra <<<"${options_cases[i]}"
  expected=${options_cases[i + 1]} typed=${options_cases[i + 2]} want=${options_cases[i + 3]}
  candidate=${options_cases[i + 4]}
  got=$("$cli" judge "$expected" "$typed" "${extra[@]}" --explain 2>"$out/stderr")
  rc=$?
  [[ $rc -eq 0 ]] || fail "judge «$expected» «$typed» ${extra[*]}: exit $rc: $(cat "$out/stderr")"
  [[ "$(sed -n 1p <<<"$got")" == "$want" ]] || fail "judge «$expected» «$typed» ${extra[*]}: got «$got», want «$want»"
  if [[ -n "$candidate" ]]; then
    [[ "$(sed -n 2p <<<"$got")" == "judged against $candidate" ]] ||
      fail "judge «$expected» «$typed» ${extra[*]}: explain names «$(sed -n 2p <<<"$got")», want «$candidate»"
  else
    [[ "$(sed -n 2p <<<"$got")" == distance* ]] || fail "judge ${extra[*]}: without --accept no candidate line: «$got»"
  fi
done

# Typographic apostrophes and quotation marks, whichever side they are on,
# are the typed ones under every rule: a phone types ’ by itself.
for extra in "" "--ignore-accents" "--exact-case"; do
  for pair in "l'écran|l’écran" "l’écran|l'écran" "le lac d’Annecy|le lac d'annecy" "‘a’|'a'" "“Oui”|\"Oui\"" "„Ja“|\"Ja\""; do
    expected=${pair%%|*} typed=${pair#*|}
    [[ $extra == --exact-case ]] && typed=$expected
    # shellcheck disable=SC2086  # no option, or one
    got=$("$cli" judge "$expected" "$typed" $extra) || fail "judge «$expected» «$typed» $extra: exit $?"
    [[ "$got" == "BRAVO" ]] || fail "judge «$expected» «$typed» $extra: got «$got», want BRAVO"
  done
done

# --forgive-typos says when a slip of one letter counts: one letter wrong,
# missing or extra, or two neighbours swapped; the verdict stays the same.
forgive_cases=(
  "Paris" "Parks"  "Quasiment" yes
  "Paris" "Pars"   "Quasiment" yes
  "Paris" "Pairs"  "Anagramme" yes
  "Paris" "Sarip"  "Anagramme" no
  "Paris" "Pxrxs"  "Presque"   no
  "Paris" "paris"  "BRAVO"     no
)
for ((i = 0; i < ${#forgive_cases[@]}; i += 4)); do
  expected=${forgive_cases[i]} typed=${forgive_cases[i + 1]} want=${forgive_cases[i + 2]}
  got=$("$cli" judge "$expected" "$typed" --forgive-typos) || fail "judge --forgive-typos «$typed»: exit $?"
  [[ "$(sed -n 1p <<<"$got")" == "$want" ]] || fail "judge --forgive-typos «$typed»: got «$got», want «$want»"
  if [[ ${forgive_cases[i + 3]} == yes ]]; then
    [[ "$(sed -n 2p <<<"$got")" == "counts as right: a slip of one letter is forgiven" ]] ||
      fail "judge --forgive-typos «$typed»: no forgiven line: «$got»"
  else
    [[ $(wc -l <<<"$got") -eq 1 ]] || fail "judge --forgive-typos «$typed»: forgiven although not a slip: «$got»"
  fi
done

# Texts the player cannot hold: exit 2, one message naming the trouble, no verdict.
expect_refusal() {
  local what=$1 pattern=$2
  shift 2
  "$cli" judge "$@" >"$out/stdout" 2>"$out/stderr"
  local rc=$?
  [[ $rc -eq 2 ]] || fail "$what: exit $rc, want 2"
  grep -q -- "$pattern" "$out/stderr" || fail "$what: stderr «$(cat "$out/stderr")» lacks «$pattern»"
  [[ ! -s "$out/stdout" ]] || fail "$what: printed «$(cat "$out/stdout")»"
}
expect_refusal "rouble sign typed" "TYPED holds U+20BD" "rouble" "10 ₽"
expect_refusal "Greek letter expected" "EXPECTED holds U+03B1" "α" "a"
expect_refusal "malformed UTF-8" "not valid UTF-8" $'caf\xe9' "cafe"
expect_refusal "an empty accepted answer" "--accept is empty" "Paris" "paris" --accept ""
expect_refusal "an accepted answer Windows-1252 cannot hold" "--accept holds U+03B1" "Paris" "paris" --accept "α"
expect_refusal "longer than a slot" "at most 259" "$(printf 'a%.0s' {1..260})" "a"

# 259 characters still fit.
long=$(printf 'a%.0s' {1..259})
got=$("$cli" judge "$long" "$long") || fail "259 characters refused"
[[ "$got" == "BRAVO" ]] || fail "259 characters: got «$got»"

finish "judge: all cases pass"
