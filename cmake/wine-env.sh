# Shell helpers shared by the Wine test runner, the end-to-end tests and run.sh.
# Source it; it defines functions and sets nothing until they are called.
#
# One WINEPREFIX under build/ is made once per test run (under a lock, as tests
# run concurrently): making one costs about 15 s. Each test then runs on a
# cheap private clone of it with its own wineserver, and on its own Xvfb
# display; both are stopped when the test ends.
#
# The Wine architecture is chosen here and nowhere else. win32 runs the
# 32-bit player (the one we ship) under Wine's 32-bit loader; win64 runs the
# 64-bit player under the 64-bit loader, for machines whose kernel cannot
# execute 32-bit code at all. MIRVO_WINE_ARCH=win32|win64 forces one; else a
# probe decides, and the choice is exported so that every test of one run
# agrees. Debian's `wine` and `wineboot` wrappers pick the 32-bit loader
# whenever it is installed, even where it cannot run, so the loaders are
# called by their own paths.

MIRVO_ROOT=${MIRVO_ROOT:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}
MIRVO_WINE32_LOADER=/usr/lib/wine/wine
MIRVO_WINE64_LOADER=/usr/lib/wine/wine64

# True when this machine executes Wine's 32-bit loader (an i386 ELF program).
mirvo_runs_32bit_code() {
  "$MIRVO_WINE32_LOADER" --version >/dev/null 2>&1
}

# Sets and exports MIRVO_WINE_ARCH (win32 or win64).
mirvo_wine_arch() {
  if [[ -z ${MIRVO_WINE_ARCH:-} ]]; then
    if mirvo_runs_32bit_code; then MIRVO_WINE_ARCH=win32; else MIRVO_WINE_ARCH=win64; fi
  fi
  case $MIRVO_WINE_ARCH in
    win32 | win64) export MIRVO_WINE_ARCH ;;
    *) echo "MIRVO_WINE_ARCH must be win32 or win64, not '$MIRVO_WINE_ARCH'" >&2; return 1 ;;
  esac
}

# One line that says which player and loader this run uses, and why.
mirvo_wine_arch_line() {
  mirvo_wine_arch || return 1
  local why=
  if [[ $MIRVO_WINE_ARCH == win64 ]]; then
    if mirvo_runs_32bit_code; then why="chosen by MIRVO_WINE_ARCH"; else why="this machine cannot run 32-bit code"; fi
    echo "Wine: win64 (64-bit player under $MIRVO_WINE64_LOADER; $why)"
  else
    echo "Wine: win32 (32-bit player under $MIRVO_WINE32_LOADER)"
  fi
}

# Sets the environment of the chosen architecture: the prefix, the loader
# (MIRVO_WINE_LOADER), the server (WINESERVER) and the player (MIRVO_PLAYER,
# unless given).
mirvo_wine_env() {
  mirvo_wine_arch || return 1
  if [[ $MIRVO_WINE_ARCH == win64 ]]; then
    export WINEPREFIX=${MIRVO_WINEPREFIX:-$MIRVO_ROOT/build/wineprefix64}
    MIRVO_WINE_LOADER=$MIRVO_WINE64_LOADER
    export WINESERVER=/usr/lib/wine/wineserver64
  else
    export WINEPREFIX=${MIRVO_WINEPREFIX:-$MIRVO_ROOT/build/wineprefix}
    MIRVO_WINE_LOADER=$MIRVO_WINE32_LOADER
    # The 32-bit server where it exists, as Wine pairs them; a 64-bit one
    # serves a 32-bit prefix too.
    export WINESERVER=/usr/lib/wine/wineserver32
    [[ -x $WINESERVER ]] || WINESERVER=/usr/lib/wine/wineserver64
  fi
  export WINELOADER=$MIRVO_WINE_LOADER
  export WINEARCH=$MIRVO_WINE_ARCH
  # MIRVO_WINEDEBUG=err+all (say) keeps what Wine says for a failing test.
  export WINEDEBUG=${MIRVO_WINEDEBUG:--all}
  # No Mono or Gecko installer dialog may ever pop up under a test.
  export WINEDLLOVERRIDES="mscoree,mshtml="
  export MIRVO_PLAYER=${MIRVO_PLAYER:-$MIRVO_ROOT/build/$MIRVO_WINE_ARCH/mirvo-player.exe}
}

# mirvo_wine PROGRAM [ARGS...]: runs a Windows program with the chosen loader.
mirvo_wine() {
  "$MIRVO_WINE_LOADER" "$@"
}

# mirvo_wineserver ARGS...: the wineserver of the current WINEPREFIX.
mirvo_wineserver() {
  "$WINESERVER" "$@"
}

mirvo_ensure_prefix() {
  mirvo_wine_env
  mkdir -p "$(dirname "$WINEPREFIX")"
  (
    flock 9
    if [[ ! -f $WINEPREFIX/.mirvo-ready ]]; then
      rm -rf "$WINEPREFIX"
      DISPLAY= mirvo_wine wineboot -i >/dev/null 2>&1 || true
      mirvo_wineserver -w 2>/dev/null || true
      touch "$WINEPREFIX/.mirvo-ready"
    fi
  ) 9>"$(dirname "$WINEPREFIX")/.wineprefix.lock"
}

# Switches this shell to a private clone of the shared prefix in DIR. Wine
# keeps one foreground window per wineserver, so two tests on one server steal
# keyboard focus from each other even on separate displays; a clone gives each
# test its own server. The clone hard-links the read-only bulk (the DLLs) and
# copies the registry files, which the wineserver rewrites in place.
mirvo_use_private_prefix() {
  local dir=$1
  mirvo_ensure_prefix
  rm -rf "$dir"
  mkdir -p "$(dirname "$dir")"
  cp -al "$WINEPREFIX" "$dir" 2>/dev/null || { rm -rf "$dir"; cp -a "$WINEPREFIX" "$dir"; }
  local reg
  for reg in "$WINEPREFIX"/*.reg; do
    cp --remove-destination "$reg" "$dir/$(basename "$reg")"
  done
  export WINEPREFIX=$dir
  MIRVO_PRIVATE_PREFIX=$dir
}

# Ends the private prefix's wineserver and every Wine process on it, and
# removes the clone.
mirvo_end_private_prefix() {
  if [[ -n ${MIRVO_PRIVATE_PREFIX:-} ]]; then
    WINEPREFIX=$MIRVO_PRIVATE_PREFIX mirvo_wineserver -k 2>/dev/null || true
    WINEPREFIX=$MIRVO_PRIVATE_PREFIX mirvo_wineserver -w 2>/dev/null || true
    rm -rf "$MIRVO_PRIVATE_PREFIX"
    MIRVO_PRIVATE_PREFIX=
  fi
}

# Starts a private Xvfb; sets DISPLAY and MIRVO_XVFB_PID.
mirvo_start_xvfb() {
  local fdfile
  fdfile=$(mktemp)
  Xvfb -displayfd 3 -nolisten tcp -screen 0 "${MIRVO_SCREEN:-1280x1024x24}" 3>"$fdfile" >/dev/null 2>&1 &
  MIRVO_XVFB_PID=$!
  local i
  for i in $(seq 1 200); do
    [[ -s $fdfile ]] && break
    if ! kill -0 "$MIRVO_XVFB_PID" 2>/dev/null; then break; fi
    sleep 0.05
  done
  if [[ ! -s $fdfile ]]; then
    echo "Xvfb did not start" >&2
    rm -f "$fdfile"
    return 1
  fi
  export DISPLAY=":$(tr -dc 0-9 <"$fdfile")"
  rm -f "$fdfile"
}

mirvo_stop_xvfb() {
  if [[ -n ${MIRVO_XVFB_PID:-} ]]; then
    kill "$MIRVO_XVFB_PID" 2>/dev/null || true
    wait "$MIRVO_XVFB_PID" 2>/dev/null || true
    MIRVO_XVFB_PID=
  fi
}

# Stops a process and everything it started (by process group when it has one).
mirvo_stop_pid() {
  local pid=$1
  [[ -z $pid ]] && return 0
  kill "$pid" 2>/dev/null || true
  local i
  for i in $(seq 1 40); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  kill -9 "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}
