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
# Jobs may run in the background, beside the steps (job_start NAME ...);
# the processor time of each is counted apart from the step it happens to
# end in, on the row of the step that waits for it (job_wait NAME).
declare -A job_pid=() job_cpu_file=() job_status=() job_ticks=() job_counted=()
step_extra=0
# Each job is a process group of its own, which ends with this script whatever happens.
stop_jobs() {
  local name
  for name in "${!job_pid[@]}"; do
    [[ -n ${job_status[$name]:-} ]] || kill -- -"${job_pid[$name]}" 2>/dev/null
  done
}
trap stop_jobs EXIT
job_start() {  # job_start NAME NICENESS LOG COMMAND: COMMAND (a bash script) at NICENESS, output to LOG
  local name=$1 niceness=$2 log=$3 command=$4
  job_cpu_file[$name]=$log.cpu
  rm -f "${job_cpu_file[$name]}"
  # Its session is a scheduling group of its own where the kernel groups
  # by session (autogroup), and nice counts only within a group: the group
  # is given the job's niceness too.
  setsid nice -n "$niceness" bash -c 'echo '"$niceness"' >/proc/self/autogroup 2>/dev/null
    '"$command"'
    status=$?
    read -ra stat </proc/$$/stat
    echo $((stat[15] + stat[16])) >"$0"
    exit $status' "${job_cpu_file[$name]}" >"$log" 2>&1 </dev/null &
  job_pid[$name]=$!
}
job_reap() {
  local name=$1
  wait "${job_pid[$name]}"
  job_status[$name]=$?
  job_ticks[$name]=$(cat "${job_cpu_file[$name]}" 2>/dev/null || echo 0)
}
job_wait() {
  local name=$1
  [[ -n ${job_status[$name]:-} ]] || job_reap "$name"
  step_extra=$((step_extra + job_ticks[$name]))
  return "${job_status[$name]}"
}
step_name= step_start=$SECONDS step_cpu=$(cpu_ticks)
times=()
end_step() {
  local cpu used name
  # A background job that has ended is reaped now, so that its time comes
  # off this step's.
  for name in "${!job_pid[@]}"; do
    if [[ -z ${job_status[$name]:-} && -s ${job_cpu_file[$name]} ]]; then job_reap "$name"; fi
  done
  cpu=$(cpu_ticks)
  used=$((cpu - step_cpu + step_extra))
  for name in "${!job_status[@]}"; do
    if [[ -z ${job_counted[$name]:-} ]]; then
      used=$((used - job_ticks[$name]))
      job_counted[$name]=1
    fi
  done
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
job_start asan 19 "$asan_log" 'cmake --preset host-asan >/dev/null && cmake --build --preset host-asan'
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

# The Wine tests wait on windows far more than they compute (30 s of
# processor time in 90 s): they run beside the host tests that run no Wine
# (browsers, command line, unit), which keep the processors busy. Never
# beside the host tests that run Wine (label wine): with both sets at once,
# four Wine programs starting at a time, one end-to-end test once found no
# window of its player for minutes, cause not found. Their output follows.
wine_log=build/$wine_preset.tests.log
job_start wine 0 "$wine_log" "ctest --preset $wine_preset"
step "tests: host, those that run no Wine (the Wine tests beside them)"
ctest --preset host -LE '^wine$' || status=1
step "tests: $wine_preset (under Wine, beside those; the time waited for them)"
job_wait wine || status=1
cat "$wine_log"
step "tests: host, those that run Wine (end to end, the bundles, the built executables)"
ctest --preset host -L '^wine$' || status=1

# The sanitizer preset leaves out what it would only repeat (the
# end-to-end tests drive the same player under Wine, the build kills test
# the order of file operations); see CMakePresets.json.
step "configure and build: host with ASan and UBSan (beside the steps above; the time waited for it)"
if job_wait asan; then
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
