#!/usr/bin/env bash
# Installs what the build and the tests need, and only what is missing.
# Safe to run again and again: with everything present it prints nothing and
# takes well under a second.
set -euo pipefail

packages=(
  g++ cmake make
  g++-mingw-w64-i686 binutils-mingw-w64-i686
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  wine wine32:i386 wine64
  xvfb xdotool imagemagick x11-utils
  googletest libgtest-dev libbenchmark-dev
  libtomlplusplus-dev libcli11-dev
  # Authoring: XML for the learning platforms' formats, pictures, and zips
  # (the host's zlib and the Windows cross build's).
  librapidxml-dev libstb-dev zlib1g-dev libz-mingw-w64-dev zip unzip
  # Results files (JSON) and the zips pupils hand them in.
  nlohmann-json3-dev libminizip-dev
  icoutils python3-pefile python3-toml
  ncompress
  gstreamer1.0-plugins-base:i386 gstreamer1.0-plugins-good:i386
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  clang libclang-rt-14-dev python3
  # The web page: em++ (its optimiser needs acorn), the two browsers of its
  # tests, and ffmpeg for a video quiz's films.
  emscripten node-acorn chromium firefox-esr ffmpeg
)
# Some nodejs builds bring their own npm, which Debian's would conflict with.
command -v npm >/dev/null || packages+=(npm)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed'; then
    missing+=("$p")
  fi
done

# The web page tests drive chromium with playwright-core and firefox-esr with
# puppeteer-core (neither downloads a browser), installed from the committed
# lockfile; a copy of the lockfile marks what was installed.
install_node_modules() {
  local root lock stamp
  root=$(cd "$(dirname "$0")/.." && pwd)
  lock=$root/package-lock.json
  stamp=$root/node_modules/.installed-package-lock.json
  cmp -s "$lock" "$stamp" && return 0
  echo "installing node modules (npm ci)" >&2
  (cd "$root" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error >/dev/null) && cp "$lock" "$stamp"
}

if ((${#missing[@]} == 0)); then
  install_node_modules
  exit 0
fi

sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then sudo_cmd=(sudo); fi

if ! dpkg --print-foreign-architectures | grep -qx i386; then
  "${sudo_cmd[@]}" dpkg --add-architecture i386
fi

echo "installing: ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq >/dev/null
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
install_node_modules
