#!/usr/bin/env bash
# Times the real Quillo executable from outside on the case of bench_batch: 20 CSV files of
# 10,000 records in all, the list saved next to them. Each way is run RUNS times (default 5)
# and given as min / median / max of the wall time from start to exit:
#   - heading cancelled: start-up, the start timer, loading and counting up to the heading
#     dialog (answered at once by the test hook QUILLO_HEADING_ANSWER=2), then the exit;
#   - heading confirmed: the whole run up to the saved list and the exit.
# The difference of the medians is the time from the answer to the saved list; the program's own
# time is the whole run less the 500 ms the progress window waits before it starts.
# The windowed runs use the offscreen platform, or with --xvfb a real X server (an Xvfb display of
# its own), where every painting travels to the server as it does on a desktop.
#   - command line: `Quillo --run --output save` on the same files, without any display, with
#     its peak memory (maximum resident set size); and `Quillo --version`, the bare start-up and
#     exit of the command-line program.
#
#   bench/quillo_exe.sh [--xvfb] [RUNS]     (QUILLO_BUILD_DIR: the build folder, default build/)
#   bench/quillo_exe.sh [--xvfb] --perf     one confirmed run under perf, then its profile
#   bench/quillo_exe.sh --perf-run          one command-line run under perf: the share of each step
#   bench/quillo_exe.sh --groups [RUNS]     the command line on the case whose last field names 500
#                                           groups of 20 records, sorted by it (--sort 30), without
#                                           and with a new page for each group numbered per group
#                                           (--group-numbering), runs alternating; the ratio of the
#                                           medians
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${QUILLO_BUILD_DIR:-$here/build}"
exe="$build/Quillo"
[ -x "$exe" ] && [ -x "$build/bench_batch" ] || { echo "build Quillo and bench_batch first (scripts/build)" >&2; exit 2; }

profile=0
runs=5
groups=0
platform=offscreen
if [ "${1:-}" = --xvfb ]; then
  platform=xcb
  shift
fi
case "${1:-}" in
  --perf) profile=1 ;;
  --perf-run) profile=2 ;;
  --groups) groups=1; runs="${2:-5}" ;;
  *) runs="${1:-5}" ;;
esac

case_dir="$(mktemp -d "${TMPDIR:-/tmp}/quillo-exe-bench.XXXXXX")"
trap 'rm -rf "$case_dir"' EXIT
mkdir -p "$case_dir/config" "$case_dir/run"
chmod 700 "$case_dir/run"
export XDG_CONFIG_HOME="$case_dir/config" XDG_RUNTIME_DIR="$case_dir/run" QT_QPA_PLATFORM=offscreen
xvfb_pid=""
if [ "$platform" = xcb ]; then
  # A display of its own: Xvfb picks a free number and writes it once it accepts clients.
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$case_dir/display" 2>/dev/null &
  xvfb_pid=$!
  trap 'kill "$xvfb_pid" 2>/dev/null; rm -rf "$case_dir"' EXIT
  for ((i = 0; i < 100; i++)); do [ -s "$case_dir/display" ] && break; sleep 0.05; done
  [ -s "$case_dir/display" ] || { echo "Xvfb did not start" >&2; exit 2; }
  export DISPLAY=":$(head -n 1 "$case_dir/display")"
fi
if [ "$groups" = 1 ]; then "$build/bench_batch" --make-case "$case_dir" --groups; else "$build/bench_batch" --make-case "$case_dir"; fi
files=("$case_dir"/data/list*.csv)
list="$case_dir/data/list01.xlsx"   # the heading defaults to the first file's name
log="$case_dir/messages.log"

# One run; prints its wall seconds. $1: the heading answer (0 go on, 2 cancel).
run_once() {
  rm -f "$list" "$log"
  local t0=$EPOCHREALTIME
  QT_QPA_PLATFORM=$platform QUILLO_HEADING_ANSWER="$1" QUILLO_MESSAGE_LOG="$log" "$exe" "${files[@]}"
  local t1=$EPOCHREALTIME
  if [ -s "$log" ]; then echo "unexpected message: $(cat "$log")" >&2; exit 1; fi
  if [ "$1" = 0 ] && [ ! -s "$list" ]; then echo "no list was saved" >&2; exit 1; fi
  echo "$t0 $t1" | awk '{printf "%.3f\n", $2 - $1}'
}

# "min / median / max" of the numbers on standard input.
spread() { sort -n | awk '{v[NR]=$1} END {printf "%.3f / %.3f / %.3f", v[1], v[int((NR+1)/2)], v[NR]}'; }
median() { sort -n | awk '{v[NR]=$1} END {printf "%.3f", v[int((NR+1)/2)]}'; }

# One command-line run without a display; prints "wall-seconds peak-MB". Arguments: further
# options of the run.
run_cli_once() {
  rm -f "$list"
  local t0=$EPOCHREALTIME
  env -u DISPLAY -u WAYLAND_DISPLAY -u DBUS_SESSION_BUS_ADDRESS -u QT_QPA_PLATFORM \
    /usr/bin/time -f '%M' -o "$case_dir/rss" "$exe" --run --output save "$@" "${files[@]}" >/dev/null 2>"$case_dir/err" ||
    { echo "the command-line run failed: $(cat "$case_dir/err")" >&2; exit 1; }
  local t1=$EPOCHREALTIME
  if [ -s "$case_dir/err" ]; then echo "unexpected message: $(cat "$case_dir/err")" >&2; exit 1; fi
  [ -s "$list" ] || { echo "no list was saved" >&2; exit 1; }
  echo "$t0 $t1 $(tail -n 1 "$case_dir/rss")" | awk '{printf "%.3f %.1f\n", $2 - $1, $3 / 1024}'
}

# The bare start-up and exit of the command-line program.
run_version_once() {
  local t0=$EPOCHREALTIME
  env -u DISPLAY -u QT_QPA_PLATFORM "$exe" --version >/dev/null
  local t1=$EPOCHREALTIME
  echo "$t0 $t1" | awk '{printf "%.3f\n", $2 - $1}'
}

if [ "$groups" = 1 ]; then
  run_cli_once --sort 30 >/dev/null  # warms the caches
  plain=() grouped=()
  for ((i = 0; i < runs; i++)); do
    read -r wall _ < <(run_cli_once --sort 30)
    plain+=("$wall")
    read -r wall _ < <(run_cli_once --sort 30 --group-numbering)
    grouped+=("$wall")
  done
  p=$(printf '%s\n' "${plain[@]}" | median)
  g=$(printf '%s\n' "${grouped[@]}" | median)
  echo "Quillo --run --output save --sort 30, 10000 records, $runs runs each (min / median / max, seconds)"
  echo "  without groups:                       $(printf '%s\n' "${plain[@]}" | spread)"
  echo "  500 groups (--group-numbering):       $(printf '%s\n' "${grouped[@]}" | spread)"
  echo "  grouped / without, medians:           $(echo "$g $p" | awk '{printf "%.3f", $1 / $2}')"
  exit 0
fi

if [ "$profile" = 2 ]; then
  rm -f "$list"
  env -u DISPLAY -u QT_QPA_PLATFORM perf record -F 4999 -g -o "$case_dir/perf.data" \
    "$exe" --run --output save "${files[@]}" >/dev/null 2>&1
  # The build has no frame pointers, so the steps are told apart by where the samples fall: the
  # dynamic loader is start-up, libz and the writer's functions are saving, the kernel is page
  # faults of the new list's memory and file work, the program's own functions are counting,
  # reading and building.
  echo "samples by library:"
  perf report -i "$case_dir/perf.data" --no-children --sort dso --stdio -g none 2>/dev/null | grep -v '^#' | grep -v '^$' | head -n 8
  echo "heaviest functions:"
  perf report -i "$case_dir/perf.data" --no-children --sort dso,symbol --stdio -g none 2>/dev/null |
    grep -v '^#' | grep -v '^$' | head -n 15 | cut -c1-110
  exit 0
fi

if [ "$profile" = 1 ]; then
  rm -f "$list"
  QT_QPA_PLATFORM=$platform QUILLO_HEADING_ANSWER=0 QUILLO_MESSAGE_LOG="$log" perf record -F 999 -g -o "$case_dir/perf.data" \
    "$exe" "${files[@]}" 2>/dev/null
  perf report -i "$case_dir/perf.data" --no-children --sort dso,symbol --percent-limit 1 --stdio -g none 2>/dev/null |
    grep -v '^#' | grep -v '^$'
  exit 0
fi

run_once 0 >/dev/null  # a first start warms the caches and the font configuration
run_cli_once >/dev/null
cancelled=() confirmed=() cli=() cli_mb=() version=()
for ((i = 0; i < runs; i++)); do
  cancelled+=("$(run_once 2)")
  confirmed+=("$(run_once 0)")
  read -r wall mb < <(run_cli_once)
  cli+=("$wall")
  cli_mb+=("$mb")
  version+=("$(run_version_once)")
done
c=$(printf '%s\n' "${cancelled[@]}" | spread)
f=$(printf '%s\n' "${confirmed[@]}" | spread)
d=$(echo "$(printf '%s\n' "${confirmed[@]}" | median) $(printf '%s\n' "${cancelled[@]}" | median)" | awk '{printf "%.3f", $1 - $2}')
own=$(printf '%s\n' "${confirmed[@]}" | awk '{print $1 - 0.5}' | spread)
echo "Quillo, ${#files[@]} CSV files, 10000 records, $runs runs each (min / median / max, seconds), windows on $platform"
echo "  start to the heading dialog and exit (cancelled): $c"
echo "  whole run to the saved list and exit (confirmed):  $f"
echo "  from the answer to the saved list (difference of the medians): $d"
echo "  the program's own time (whole run less the 0.5 s start timer): $own"
echo "  command line --run --output save, no display:      $(printf '%s\n' "${cli[@]}" | spread)"
echo "    its peak memory (MB):                            $(printf '%s\n' "${cli_mb[@]}" | spread)"
echo "  command line --version (start-up and exit):        $(printf '%s\n' "${version[@]}" | spread)"
