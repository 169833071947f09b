#!/usr/bin/env bash
# emxx_cache.sh EM++ ARGS...: runs em++ once for every build tree of this
# checkout. Each preset (host, the Windows ones, the sanitizer one) compiles
# the same WebAssembly modules from the same sources with the same flags; the
# first one's output is kept in build/emxx-cache and copied by the others.
# The key is everything the output can depend on: em++'s version, the
# arguments (the output's own path aside), the files they name, and every
# header under the include folders. Only a one-file output (-sSINGLE_FILE=1)
# is cached; anything else runs em++ as it is.
set -euo pipefail
emxx=$1
shift
root=$(cd "$(dirname "$0")/.." && pwd)
cache=${MIRVO_EMXX_CACHE:-$root/build/emxx-cache}

output= single=0
includes=() rest=()
args=("$@")
for ((i = 0; i < ${#args[@]}; i++)); do
  a=${args[i]}
  case $a in
    -o) output=${args[++i]} ;;
    -I | -isystem) includes+=("${args[++i]}") && rest+=("$a" "${args[i]}") ;;
    -I?*) includes+=("${a#-I}") && rest+=("$a") ;;
    *) [[ $a == -sSINGLE_FILE=1 ]] && single=1; rest+=("$a") ;;
  esac
done
# An include folder counts by what it holds, not by where it is: each build
# tree has its own third-party one, named wherever an argument names it.
# The longest first, as one may lie inside another (the build tree inside
# the checkout).
mapfile -t by_length < <(printf '%s\n' "${includes[@]}" | awk '{ print length, $0 }' | sort -rn | cut -d' ' -f2-)
key_args=()
for a in "${rest[@]}"; do
  # An object made in a build tree counts by its bytes (hashed below), not by its tree.
  if [[ $a == *.o && -f $a ]]; then key_args+=("object ${a##*/}") && continue; fi
  for ((n = 0; n < ${#by_length[@]}; n++)); do a=${a//"${by_length[n]}"/@include$n@}; done
  key_args+=("$a")
done
[[ -n $output && $single == 1 ]] || exec "$emxx" "$@"

headers() {  # the source and header files under one include folder, by relative name
  (cd "$1" && find -L . -mindepth 1 \( -name build -o -name node_modules -o -name '.*' \) -prune -o -type f \
    \( -name '*.h' -o -name '*.hpp' -o -name '*.inl' -o -name '*.cpp' -o -name '*.inc' \) -print0 |
    LC_ALL=C sort -z | xargs -0 -r sha256sum)
}
key=$(
  {
    dpkg-query -W -f='${Package} ${Version}\n' emscripten 2>/dev/null || "$emxx" --version
    printf '%s\n' "${key_args[@]}"
    for a in "${rest[@]}"; do if [[ -f $a ]]; then sha256sum <"$a"; fi; done
    for dir in "${includes[@]}"; do headers "$dir"; done
  } | sha256sum | cut -c1-32
)
kept=$cache/$key.js
if [[ -f $kept ]]; then
  cp "$kept" "$output"
  touch "$kept"
  exit 0
fi
"$emxx" "$@"
mkdir -p "$cache"
tmp=$(mktemp "$cache/.$key.XXXXXX")
cp "$output" "$tmp" && chmod 0644 "$tmp" && mv -f "$tmp" "$kept"
# The newest few are all a checkout needs: older sources' outputs go.
ls -t "$cache"/*.js | tail -n +17 | xargs -r rm -f
