#!/usr/bin/env bash
# The floors beside the ready cabin: toolkit_floor (a bare toolkit window repainting the
# ball's 40 x 40 box ten times a second) and, where it was built, x_floor (a bare X client
# sending the same box, without any toolkit), each in a real X window (a 1024 x 768 Xvfb of
# its own, no window manager), with the X server's share over the same stretch, and the time
# from the launch to the first frame (timed by this script, so a millisecond or two of the
# shell's own start is in it). Usage:
#   bench/screens/toolkit_floor.sh [-n RUNS] [-s SECONDS] [BUILD_DIR]
# The environment reaches the programs (QT_XCB_NO_MITSHM=1 draws as kyrel draws a scaled or
# full-screen window).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../shell/xvfb.sh"
runs=5
seconds=30
read_run_options n:s: "$@"
shift $((OPTIND - 1))
build=${1:-$here/../../build}
trap stop_xvfb EXIT
programs=(toolkit_floor)
[[ -x $build/bin/x_floor ]] && programs+=(x_floor)
declare -A own server launch
for run in $(seq "$runs"); do
  for program in "${programs[@]}"; do
    start_xvfb
    t=$EPOCHREALTIME
    exec 3< <("$build/bin/$program" "$seconds" 2>/dev/null)
    read -r _ <&3 # the first frame
    shown=$(awk -v a="$t" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.0f", (b - a) * 1000 }')
    read -r _ <&3 # the measured stretch begins
    x0=$(run_ms "$XVFB_PID") t0=$EPOCHREALTIME
    read -r line <&3
    x1=$(run_ms "$XVFB_PID") t1=$EPOCHREALTIME
    exec 3<&-
    stop_xvfb
    share=$(awk -v a="$x0" -v b="$x1" -v t0="$t0" -v t1="$t1" \
      'BEGIN { printf "%.3f", (b - a) / ((t1 - t0) * 1000) * 100 }')
    own[$program]+="${line%%%*} "
    server[$program]+="$share "
    launch[$program]+="$shown "
    echo "run $run: $program ${line%%%*}%, Xvfb $share%, first frame $shown ms" >&2
  done
done
echo "$runs runs of $seconds s; medians:"
for program in "${programs[@]}"; do
  # shellcheck disable=SC2086
  echo "  $program $(median ${own[$program]})% of a core, Xvfb $(median ${server[$program]})%," \
    "launch to first frame $(median ${launch[$program]}) ms"
done
