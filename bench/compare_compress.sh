#!/usr/bin/env bash
# Compares the quiz codec (lzw_bench) with the classic `compress` command on
# the same inputs, per input byte, in instructions and in CPU time, and prints
# both with their ratios.
#   bench/compare_compress.sh [path/to/lzw_bench]
# Default: build/host/bench/lzw_bench (cmake --build --preset host --target lzw_bench).
#
# Both tools take a list of files and code each in turn in one process
# (`compress -c FILE...`, `lzw_bench --pack FILE...`), and both are measured
# the same way: a process given the input minus one given a one-byte input,
# so neither the start-up nor the set-up of each call (compress clears a
# table of 1 MB per file) is counted: only the work that grows with the input.
#  - instructions: callgrind counts them exactly, so the figures and their
#    ratio are the same on every run;
#  - CPU time (user + system; the machine may be shared): each process is
#    given its file COPIES times, so the work outweighs the start-up; RUNS of
#    the four processes, interleaved so a change of load hits all of them,
#    and the median of the differences.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BENCH=${1:-$ROOT/build/host/bench/lzw_bench}
RUNS=${RUNS:-21}
COPIES=${COPIES:-40}
[[ -x $BENCH ]] || { echo "no benchmark at $BENCH; build the lzw_bench target first" >&2; exit 1; }
command -v compress >/dev/null || { echo "compress not found (Debian package ncompress)" >&2; exit 1; }
command -v valgrind >/dev/null || { echo "valgrind not found (it counts the instructions)" >&2; exit 1; }
command -v python3 >/dev/null || { echo "python3 not found (it times the processes)" >&2; exit 1; }

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
"$BENCH" --write-inputs "$WORK"
printf 'x' >"$WORK/tiny.bin"
for name in tiny text random; do
  # compress exits 2 when packing does not pay ("no savings"); the output is still written.
  compress -c "$WORK/$name.bin" >"$WORK/$name.Z" || (($? == 2))
  "$BENCH" --pack "$WORK/$name.bin" >"$WORK/$name.lzw"
  "$BENCH" --unpack "$WORK/$name.lzw" | cmp -s - "$WORK/$name.bin" ||
    { echo "lzw_bench does not unpack $name.bin back" >&2; exit 1; }
done

# Instructions of one process: instructions CMD... (valgrind passes on the
# program's exit status; compress's 2 is not a failure).
instructions() {
  local count
  count=$({ valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null || true; } |
    sed -n 's/.*Collected : \([0-9]*\).*/\1/p')
  [[ -n $count ]] || { echo "callgrind did not count: $*" >&2; exit 1; }
  echo "$count"
}

# Median CPU nanoseconds of one call on BIG minus one on TINY, for two
# commands at once:
#   cpu_times BIG_A TINY_A BIG_B TINY_B -- CMD_A... -- CMD_B...   prints "A_ns B_ns"
cpu_times() {
  python3 - "$RUNS" "$COPIES" "$@" <<'PY'
import os, statistics, sys

runs, copies = int(sys.argv[1]), int(sys.argv[2])
files = {"a": sys.argv[3:5], "b": sys.argv[5:7]}
rest = sys.argv[8:]
split = rest.index("--")
cmd_a, cmd_b = rest[:split], rest[split + 1:]
null = os.open(os.devnull, os.O_WRONLY)

def cpu_ns(argv):
    pid = os.posix_spawnp(argv[0], argv, os.environ,
                          file_actions=[(os.POSIX_SPAWN_DUP2, null, 1), (os.POSIX_SPAWN_DUP2, null, 2)])
    _, status, usage = os.wait4(pid, 0)
    if os.waitstatus_to_exitcode(status) not in (0, 2):
        sys.exit(f"{argv[0]} failed")
    return (usage.ru_utime + usage.ru_stime) * 1e9

extra = {"a": [], "b": []}
for _ in range(runs):
    for key, cmd in (("a", cmd_a), ("b", cmd_b)):
        big, tiny = files[key]
        extra[key].append((cpu_ns(cmd + [big] * copies) - cpu_ns(cmd + [tiny] * copies)) / copies)
print(" ".join(f"{max(statistics.median(extra[k]), 0):.0f}" for k in "ab"))
PY
}

per_byte() { awk -v v="$1" -v s="$2" 'BEGIN { printf "%.2f", v / s }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2fx", a / b; else print "-" }'; }

printf '%-7s %-7s %11s %11s %7s %11s %11s %7s\n' input step "mirvo ins/B" "compr ins/B" ratio \
  "mirvo ns/B" "compr ns/B" ratio
for name in text random; do
  size=$(stat -c %s "$WORK/$name.bin")
  for step in pack unpack; do
    if [[ $step == pack ]]; then
      mine=("$BENCH" --pack) theirs=(compress -c) ext_mine=bin ext_theirs=bin
    else
      mine=("$BENCH" --unpack) theirs=(compress -d -c) ext_mine=lzw ext_theirs=Z
    fi
    ins_mine=$(($(instructions "${mine[@]}" "$WORK/$name.$ext_mine") -
      $(instructions "${mine[@]}" "$WORK/tiny.$ext_mine")))
    ins_theirs=$(($(instructions "${theirs[@]}" "$WORK/$name.$ext_theirs") -
      $(instructions "${theirs[@]}" "$WORK/tiny.$ext_theirs")))
    ins_mine=$(per_byte "$ins_mine" "$size")
    ins_theirs=$(per_byte "$ins_theirs" "$size")
    read -r ns_mine ns_theirs < <(cpu_times "$WORK/$name.$ext_mine" "$WORK/tiny.$ext_mine" \
      "$WORK/$name.$ext_theirs" "$WORK/tiny.$ext_theirs" -- "${mine[@]}" -- "${theirs[@]}")
    ns_mine=$(per_byte "$ns_mine" "$size")
    ns_theirs=$(per_byte "$ns_theirs" "$size")
    printf '%-7s %-7s %11s %11s %7s %11s %11s %7s\n' "$name" "$step" "$ins_mine" "$ins_theirs" \
      "$(ratio "$ins_theirs" "$ins_mine")" "$ns_mine" "$ns_theirs" "$(ratio "$ns_theirs" "$ns_mine")"
  done
done
echo "(per byte of the unpacked input, start-up excluded; ratio: compress over mirvo, above 1 means mirvo does less)"
