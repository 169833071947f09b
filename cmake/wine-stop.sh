#!/usr/bin/env bash
# Ends the shared wineserver of each test prefix (and the Wine services it
# keeps), so that a test run leaves nothing running behind it.
source "$(dirname "$0")/wine-env.sh"
for arch in win32 win64; do
  (
    MIRVO_WINE_ARCH=$arch
    mirvo_wine_env
    if [[ -d $WINEPREFIX && -x $WINESERVER ]]; then mirvo_wineserver -k 2>/dev/null; fi
  )
done
exit 0
