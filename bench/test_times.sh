#!/usr/bin/env bash
# Every test of the presets ./test.sh runs, with the time its last run took
# and its time limit: fails where a limit is under three times the time
# taken, so that a busier machine cannot fail a test by chance. Reads what
# ctest recorded (build/<preset>/Testing/Temporary/LastTest.log, else the
# running average in CTestCostData.txt) and runs nothing; run it after
# ./test.sh, on a machine as idle as can be, since a loaded machine makes
# every figure an upper bound.
#   bench/test_times.sh [PRESET...]   (default: every preset with test records)
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
cd "$ROOT"
readonly MARGIN=3

presets=("$@")
if ((${#presets[@]} == 0)); then
  for p in win32 win64 host host-asan; do
    [[ -d build/$p/Testing ]] && presets+=("$p")
  done
fi
((${#presets[@]} > 0)) || { echo "no test records under build/: run ./test.sh first" >&2; exit 1; }

# Each preset's tests and limits as ctest itself lists them (the preset's
# own filter applied), then the table.
for p in "${presets[@]}"; do
  echo "== $p"
  ctest --preset "$p" --show-only=json-v1
done | /usr/bin/python3 -c '
import json, os, re, sys

margin = float(sys.argv[1])

def recorded_times(preset):
    times = {}
    testing = os.path.join("build", preset, "Testing", "Temporary")
    try:
        with open(os.path.join(testing, "CTestCostData.txt"), encoding="utf-8", errors="replace") as f:
            for line in f:
                if line.startswith("---"):
                    break
                parts = line.split()
                if len(parts) == 3:
                    times[parts[0]] = float(parts[2])
    except FileNotFoundError:
        pass
    # The last run is the figure to judge; the average stands in for the
    # tests that a later partial run left out of it.
    name = None
    try:
        with open(os.path.join(testing, "LastTest.log"), encoding="utf-8", errors="replace") as f:
            for line in f:
                m = re.match(r"\d+/\d+ Test: (\S+)", line)
                if m:
                    name = m.group(1)
                m = re.match(r"Test time = +([0-9.]+) sec", line)
                if m and name:
                    times[name] = float(m.group(1))
                    name = None
    except FileNotFoundError:
        pass
    return times

rows, failures, missing = [], 0, 0
dash, nolimit = "-", "none"
chunks = sys.stdin.read().split("== ")[1:]
for chunk in chunks:
    preset, listing = chunk.split("\n", 1)
    times = recorded_times(preset)
    for test in json.loads(listing)["tests"]:
        props = {p["name"]: p["value"] for p in test.get("properties", [])}
        if props.get("DISABLED"):
            continue
        limit = float(props["TIMEOUT"]) if "TIMEOUT" in props else None
        took = times.get(test["name"])
        rows.append((test["name"], preset, took, limit))

width = max([len(r[0]) for r in rows] + [4])
print("test".ljust(width), " preset    ", "seconds".rjust(8), "limit".rjust(6), "ratio".rjust(6))
unlimited = 0
for name, preset, took, limit in sorted(rows, key=lambda r: (r[1], r[0])):
    if limit is None:
        # Without TIMEOUT a hung test runs on for as long as ctest lets it.
        unlimited += 1
        shown = dash if took is None else f"{took:.1f}"
        print(f"{name:<{width}}  {preset:<9} {shown:>8} {nolimit:>6} {dash:>6}  no limit set")
        continue
    if took is None:
        missing += 1
        print(f"{name:<{width}}  {preset:<9} {dash:>8} {limit:6.0f} {dash:>6}  no record")
        continue
    ratio = limit / took if took > 0 else float("inf")
    flag = "" if ratio >= margin else f"  UNDER {margin:g}x"
    failures += flag != ""
    print(f"{name:<{width}}  {preset:<9} {took:8.1f} {limit:6.0f} {ratio:6.1f}{flag}")
slowest = max((r for r in rows if r[2] is not None and r[3]), key=lambda r: r[2] / r[3], default=None)
if slowest:
    print(f"closest to its limit: {slowest[0]} ({slowest[1]}), {slowest[2]:.1f} s of {slowest[3]:.0f} s")
if missing:
    print(f"{missing} test(s) without a recorded time: run them (./test.sh) first", file=sys.stderr)
if unlimited:
    print(f"{unlimited} test(s) without a time limit (TIMEOUT)", file=sys.stderr)
if failures:
    print(f"{failures} test(s) with a limit under {margin:g} times their time", file=sys.stderr)
sys.exit(1 if failures or missing or unlimited else 0)
' "$MARGIN"
