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
key_args=() includes=()
args=("$@")
for ((i = 0; i < ${#args[@]}; i++)); do
  a=${args[i]}
  # An include folder counts by what it holds, not by where it is: each
  # build tree has its own copy of the third-party one.
  case $a in
    -o) output=${args[++i]} ;;
    -I | -isystem) includes+=("${args[++i]}") && key_args+=("$a") ;;
    -I?*) includes+=("${a#-I}") && key_args+=(-I) ;;
    *) [[ $a == -sSINGLE_FILE=1 ]] && single=1; key_args+=("$a") ;;
  esac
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
    for a in "${key_args[@]}"; do if [[ -f $a ]]; then sha256sum <"$a"; fi; done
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
cp "$output" "$tmp" && mv -f "$tmp" "$kept"
# The newest few are all a checkout needs: older sources' outputs go.
ls -t "$cache"/*.js | tail -n +17 | xargs -r rm -f
