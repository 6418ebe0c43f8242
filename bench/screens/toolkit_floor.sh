#!/usr/bin/env bash
# The toolkit's floor beside the ready cabin: toolkit_floor (a bare window repainting the
# ball's 40 x 40 box ten times a second) in a real X window (a 1024 x 768 Xvfb of its own, no
# window manager), with the X server's share over the same stretch. Usage:
#   bench/screens/toolkit_floor.sh [-n RUNS] [-s SECONDS] [BUILD_DIR]
# The environment reaches the program (QT_XCB_NO_MITSHM=1, as kyrel sets it by default).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../shell/xvfb.sh"
runs=5
seconds=30
while getopts n:s: opt; do
  case $opt in
  n) runs=$OPTARG ;;
  s) seconds=$OPTARG ;;
  *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
build=${1:-$here/../../build}
trap stop_xvfb EXIT
own=() server=()
for run in $(seq "$runs"); do
  start_xvfb
  exec 3< <("$build/bin/toolkit_floor" "$seconds" 2>/dev/null)
  read -r _ <&3 # the measured stretch begins
  x0=$(run_ms "$XVFB_PID") t0=$EPOCHREALTIME
  read -r line <&3
  x1=$(run_ms "$XVFB_PID") t1=$EPOCHREALTIME
  exec 3<&-
  stop_xvfb
  own+=("${line%%%*}")
  server+=("$(awk -v a="$x0" -v b="$x1" -v t0="$t0" -v t1="$t1" \
    'BEGIN { printf "%.3f", (b - a) / ((t1 - t0) * 1000) * 100 }')")
  echo "run $run: toolkit_floor ${own[-1]}%, Xvfb ${server[-1]}%" >&2
done
echo "$runs runs of $seconds s; medians: toolkit_floor $(median "${own[@]}")% of a core," \
  "Xvfb $(median "${server[@]}")%"
