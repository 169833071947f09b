#!/usr/bin/env bash
# Installs what is missing, builds the presets and runs every test layer:
# unit tests (native, and cross-built under Wine), Wine tests of the Win32
# layer, and end-to-end tests of the real player. Non-zero on any failure.
# The Wine layers run the 32-bit build where this machine executes 32-bit
# code and the 64-bit build where it cannot; MIRVO_WINE_ARCH=win32|win64
# forces one.
set -uo pipefail
cd "$(dirname "$0")"
SECONDS=0
./cmake/install-deps.sh || exit 1

# The end lists how long each step took, and the processor time it used
# (user and system, of every process the step waited for): on a busy machine
# the wall time says little, the work says what an idle one would take.
# Nothing is timed twice.
clock_ticks=$(getconf CLK_TCK)
cpu_ticks() {
  local stat
  read -ra stat </proc/$$/stat
  echo $((stat[13] + stat[14] + stat[15] + stat[16]))
}
# One job may run in the background (bg_start); its processor time is
# counted apart from the step it happens to end in, on the row of the step
# that waits for it (bg_wait).
bg_pid= bg_cpu_file= bg_status= bg_ticks=0 bg_subtracted= step_extra=0
bg_start() {  # bg_start LOG COMMAND: COMMAND (a bash script) at the lowest priority, output to LOG
  bg_cpu_file=$1.cpu
  rm -f "$bg_cpu_file"
  # A process group of its own, which ends with this script whatever
  # happens. Its session is a scheduling group of its own where the kernel
  # groups by session (autogroup), and nice counts only within a group: the
  # group is made the lowest priority too, or it would take half the
  # processors from the tests beside it.
  setsid nice -n 19 bash -c 'echo 19 >/proc/self/autogroup 2>/dev/null
    '"$2"'
    status=$?
    read -ra stat </proc/$$/stat
    echo $((stat[15] + stat[16])) >"$0"
    exit $status' "$bg_cpu_file" >"$1" 2>&1 </dev/null &
  bg_pid=$!
  trap 'kill -- -$bg_pid 2>/dev/null' EXIT
}
bg_reap() {
  wait "$bg_pid"
  bg_status=$?
  trap - EXIT
  bg_ticks=$(cat "$bg_cpu_file" 2>/dev/null || echo 0)
}
bg_wait() {
  [[ -n $bg_status ]] || bg_reap
  step_extra=$bg_ticks
  return "$bg_status"
}
step_name= step_start=$SECONDS step_cpu=$(cpu_ticks)
times=()
end_step() {
  local cpu used
  # A background job that has ended is reaped now, so that its time comes
  # off this step's.
  if [[ -n $bg_pid && -z $bg_status && -s $bg_cpu_file ]]; then bg_reap; fi
  cpu=$(cpu_ticks)
  used=$((cpu - step_cpu + step_extra))
  if [[ -n $bg_status && -z $bg_subtracted ]]; then
    used=$((used - bg_ticks))
    bg_subtracted=1
  fi
  [[ -n $step_name ]] && times+=("$(printf '%5d s %6d s of CPU  %s' $((SECONDS - step_start)) \
    $((used / clock_ticks)) "$step_name")")
  step_start=$SECONDS step_cpu=$cpu step_extra=0
}
step() { end_step; step_name=$*; echo "== $*"; }
status=0

# One choice of Wine architecture for the whole run, inherited by every test.
source cmake/wine-env.sh
mirvo_wine_arch || exit 1
step "$(mirvo_wine_arch_line)"
wine_preset=$MIRVO_WINE_ARCH
if [[ $wine_preset == win32 ]]; then other_preset=win64; else other_preset=win32; fi

step "configure and build: host"
cmake --preset host >/dev/null && cmake --build --preset host || exit 1

# The sanitizer build needs nothing that the steps below make, and they
# leave processor time unused: the Wine, end-to-end and browser tests wait
# on windows and pages more than they compute. It runs beside them at the
# lowest priority, so that it takes only what they leave and their times
# stay as they are; its tests and the fuzzers run after them, in the
# foreground. It starts after the host build, whose WebAssembly modules it
# copies (cmake/emxx_cache.sh), in a process group of its own, which ends
# with this script whatever happens.
asan_log=build/host-asan.build.log
bg_start "$asan_log" 'cmake --preset host-asan >/dev/null && cmake --build --preset host-asan'
asan_start=$SECONDS
step "configure and build: $wine_preset (with its Wine tests)"
cmake --preset "$wine_preset" >/dev/null && cmake --build --preset "$wine_preset" || exit 1
# The other architecture's player is built too: both players ship, and the
# 64-bit one plays a game in every run. So is the 32-bit mirvo.exe, which
# the Windows bundle ships; the 64-bit one runs only where 32-bit code
# cannot (the bundle's test stands it in there), and there it is built
# with the rest of its preset above.
other_targets=(mirvo-player)
[[ $other_preset == win32 ]] && other_targets+=(mirvo)
step "configure and build: $other_preset (${other_targets[*]})"
cmake --preset "$other_preset" >/dev/null &&
  cmake --build --preset "$other_preset" --target "${other_targets[@]}" || exit 1

# The studio carries both players, so it is written once they are built.
step "the studio: build/web/mirvo-studio.html"
mkdir -p build/web && build/host/mirvo studio -o build/web/mirvo-studio.html || status=1
# The host tests (label release) unpack these and run them as a teacher would.
step "the release bundles: dist/"
./release.sh || status=1

step "tests: $wine_preset (under Wine)"
ctest --preset "$wine_preset" || status=1
step "tests: host (unit and end to end)"
ctest --preset host || status=1

# The sanitizer preset leaves out what it would only repeat (the
# end-to-end tests drive the same player under Wine, the build kills test
# the order of file operations); see CMakePresets.json.
step "configure and build: host with ASan and UBSan (beside the steps above; the time waited for it)"
if bg_wait; then
  echo "built in $((SECONDS - asan_start)) s beside the steps above; its output: $asan_log"
  step "tests: host with ASan and UBSan (unit, command line, fuzz corpus)"
  ctest --preset host-asan || status=1
else
  tail -n 40 "$asan_log"
  echo "the sanitizer build failed: its whole output is in $asan_log"
  status=1
fi
step "fuzz smoke run (a few seconds per parser)"
MIRVO_FUZZ_BUILD=$PWD/build/host-asan tests/fuzz/run_fuzzers.sh "${MIRVO_FUZZ_SECONDS:-3}" || status=1

./cmake/wine-stop.sh
end_step
echo "== times (the whole run: $((SECONDS / 60)) min $((SECONDS % 60)) s, $((step_cpu / clock_ticks)) s of CPU)"
printf '%s\n' "${times[@]}"
exit $status
