#!/usr/bin/env bash
# Times the real Quillo executable from outside on the case of bench_batch: 20 CSV files of
# 10,000 records in all, the list saved next to them. Each way is run RUNS times (default 5)
# and given as min / median / max of the wall time from start to exit:
#   - heading cancelled: start-up, the start timer, loading and counting up to the heading
#     dialog (answered at once by the test hook QUILLO_HEADING_ANSWER=2), then the exit;
#   - heading confirmed: the whole run up to the saved list and the exit.
# The difference of the medians is the time from the answer to the saved list.
#
#   bench/quillo_exe.sh [RUNS]              (QUILLO_BUILD_DIR: the build folder, default build/)
#   bench/quillo_exe.sh --perf              one confirmed run under perf, then its profile
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${QUILLO_BUILD_DIR:-$here/build}"
exe="$build/Quillo"
[ -x "$exe" ] && [ -x "$build/bench_batch" ] || { echo "build Quillo and bench_batch first (scripts/build)" >&2; exit 2; }

profile=0
runs=5
if [ "${1:-}" = "--perf" ]; then profile=1; else runs="${1:-5}"; fi

case_dir="$(mktemp -d "${TMPDIR:-/tmp}/quillo-exe-bench.XXXXXX")"
trap 'rm -rf "$case_dir"' EXIT
mkdir -p "$case_dir/config" "$case_dir/run"
chmod 700 "$case_dir/run"
export XDG_CONFIG_HOME="$case_dir/config" XDG_RUNTIME_DIR="$case_dir/run" QT_QPA_PLATFORM=offscreen
"$build/bench_batch" --make-case "$case_dir"
files=("$case_dir"/data/list*.csv)
list="$case_dir/data/list01.xlsx"   # the heading defaults to the first file's name
log="$case_dir/messages.log"

# One run; prints its wall seconds. $1: the heading answer (0 go on, 2 cancel).
run_once() {
  rm -f "$list" "$log"
  local t0=$EPOCHREALTIME
  QUILLO_HEADING_ANSWER="$1" QUILLO_MESSAGE_LOG="$log" "$exe" "${files[@]}"
  local t1=$EPOCHREALTIME
  if [ -s "$log" ]; then echo "unexpected message: $(cat "$log")" >&2; exit 1; fi
  if [ "$1" = 0 ] && [ ! -s "$list" ]; then echo "no list was saved" >&2; exit 1; fi
  echo "$t0 $t1" | awk '{printf "%.3f\n", $2 - $1}'
}

# "min / median / max" of the numbers on standard input.
spread() { sort -n | awk '{v[NR]=$1} END {printf "%.3f / %.3f / %.3f", v[1], v[int((NR+1)/2)], v[NR]}'; }
median() { sort -n | awk '{v[NR]=$1} END {printf "%.3f", v[int((NR+1)/2)]}'; }

if [ "$profile" = 1 ]; then
  rm -f "$list"
  QUILLO_HEADING_ANSWER=0 QUILLO_MESSAGE_LOG="$log" perf record -F 999 -g -o "$case_dir/perf.data" \
    "$exe" "${files[@]}" 2>/dev/null
  perf report -i "$case_dir/perf.data" --no-children --sort dso,symbol --percent-limit 1 --stdio -g none 2>/dev/null |
    grep -v '^#' | grep -v '^$'
  exit 0
fi

run_once 0 >/dev/null  # a first start warms the caches and the font configuration
cancelled=() confirmed=()
for ((i = 0; i < runs; i++)); do
  cancelled+=("$(run_once 2)")
  confirmed+=("$(run_once 0)")
done
c=$(printf '%s\n' "${cancelled[@]}" | spread)
f=$(printf '%s\n' "${confirmed[@]}" | spread)
d=$(echo "$(printf '%s\n' "${confirmed[@]}" | median) $(printf '%s\n' "${cancelled[@]}" | median)" | awk '{printf "%.3f", $1 - $2}')
echo "Quillo, ${#files[@]} CSV files, 10000 records, $runs runs each (min / median / max, seconds)"
echo "  start to the heading dialog and exit (cancelled): $c"
echo "  whole run to the saved list and exit (confirmed):  $f"
echo "  from the answer to the saved list (difference of the medians): $d"
