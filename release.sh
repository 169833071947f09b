#!/usr/bin/env bash
# Writes the release bundles: dist/mirvo-VERSION-windows.zip (mirvo.exe, both
# players, the studio, README.txt in French and README-en.txt in English),
# dist/mirvo-VERSION-linux-x86_64.tar.gz (a mirvo that needs no library, both
# players, the studio, the same two READMEs) and
# dist/SHA256SUMS. VERSION is the one `mirvo --version` says, set once in
# CMakeLists.txt. Builds what is missing first. Archives are reproducible:
# entries sorted, owned by nobody, dated from the last commit.
#   ./release.sh [DIST]   (default: dist)
set -euo pipefail
cd "$(dirname "$0")"
root=$PWD
dist=${1:-dist}
[[ $dist == /* ]] || dist=$root/$dist

./cmake/install-deps.sh
say() { echo "== $*"; }

say "build: host mirvo, the 32-bit mirvo.exe and player, the 64-bit player"
cmake --preset host >/dev/null && cmake --build --preset host --target mirvo >/dev/null
cmake --preset win32 >/dev/null && cmake --build --preset win32 --target mirvo-player mirvo >/dev/null
cmake --preset win64 >/dev/null && cmake --build --preset win64 --target mirvo-player >/dev/null

mirvo=build/host/mirvo
version=$("$mirvo" --version)
version=${version#mirvo }
[[ $version =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]] || { echo "release.sh: mirvo --version says '$version'" >&2; exit 1; }

# The ZIP format dates entries in local time: one time zone for every run.
export TZ=UTC
epoch=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct 2>/dev/null || echo 946684800)}

stage=build/release
rm -rf "$stage"
mkdir -p "$stage/windows" "$stage/linux/mirvo-$version" "$dist"

# The studio carries the very players the bundles ship.
"$mirvo" studio -o "$stage/mirvo-studio.html" --player32 build/win32/mirvo-player.exe \
  --player64 build/win64/mirvo-player.exe >/dev/null

# README.txt in French, README-en.txt in English. Windows' are CR LF, for
# Notepad, and the French one starts with a UTF-8 byte-order mark: without
# it older Notepads read its accents in the ANSI code page.
readme() { sed "s/@VERSION@/$version/" "docs/release/README-$1.txt"; }
utf8_bom=$'\xEF\xBB\xBF'

win=$stage/windows
cp build/win32/mirvo.exe build/win32/mirvo-player.exe "$win/"
cp build/win64/mirvo-player.exe "$win/mirvo-player64.exe"
cp "$stage/mirvo-studio.html" "$win/"
{ printf '%s' "$utf8_bom"; readme windows-fr | sed 's/$/\r/'; } >"$win/README.txt"
readme windows-en | sed 's/$/\r/' >"$win/README-en.txt"

lin=$stage/linux/mirvo-$version
strip --strip-all -o "$lin/mirvo" "$mirvo"
cp build/win32/mirvo-player.exe "$lin/"
cp build/win64/mirvo-player.exe "$lin/mirvo-player64.exe"
cp "$stage/mirvo-studio.html" "$lin/"
readme linux-fr >"$lin/README.txt"
readme linux-en >"$lin/README-en.txt"

for dir in "$win" "$lin"; do
  chmod 0644 "$dir"/*
  chmod 0755 "$dir"/mirvo*.exe
  touch -d "@$epoch" "$dir" "$dir"/*
done
chmod 0755 "$lin/mirvo" "$lin"

zip_name=mirvo-$version-windows.zip
tar_name=mirvo-$version-linux-x86_64.tar.gz
rm -f "$dist/$zip_name" "$dist/$tar_name" "$dist/SHA256SUMS"

# -X: no owner or extra time fields; entries in sorted order.
(cd "$win" && LC_ALL=C ls | LC_ALL=C sort | zip -X -9 -q "$dist/$zip_name" -@)
tar --sort=name --mtime="@$epoch" --owner=0 --group=0 --numeric-owner --format=gnu \
  -C "$stage/linux" -cf - "mirvo-$version" | gzip -9 -n >"$dist/$tar_name"
(cd "$dist" && sha256sum "$zip_name" "$tar_name" >SHA256SUMS)

say "wrote $dist:"
(cd "$dist" && ls -l "$zip_name" "$tar_name" SHA256SUMS | awk '{print "  " $5 "\t" $NF}')
