#!/usr/bin/env bash
# The cabin of the real kyrel on the demo CD in a real X window (a 1024 x 768 Xvfb of its
# own, no window manager), as a person runs it: the time from the click on the power switch
# to the ready cabin (its monitor's frame lit), then, over a quiet stretch of the ready cabin
# with its ball turning and its lights blinking, the processor time of kyrel and of the X
# server and what kyrel painted for the X server. Several builds are measured in turn, run
# by run (A B A B ...), so that a drift in the machine's speed touches them alike. Usage:
#   bench/screens/cabin_x11.sh [-n RUNS] [-s SECONDS] KYREL [KYREL ...]
# KYREL is the path of the program's test build, which a script steers
# (build/bin/kyrel-scripted, its demo CD beside it in cd/). Sound goes where the environment
# sends it (KYREL_AO=null for none).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../shell/xvfb.sh"
source "$here/cabin_probe.sh"
runs=5
seconds=30
read_run_options n:s: "$@"
shift $((OPTIND - 1))
(($# > 0)) || { echo "usage: $0 [-n RUNS] [-s SECONDS] KYREL [KYREL ...]" >&2; exit 2; }
work=$(mktemp -d)
trap 'stop_xvfb; rm -rf "$work"' EXIT

measure() { # KYREL -> "READY_MS KYREL_CPU% XVFB_CPU% KYREL_RUN% XVFB_RUN% RECTS/S PX/S"
  local kyrel=$1 x y dark lit
  read -r x y dark lit <<<"$(probe "$(dirname "$kyrel")/cd")"
  printf '%s\n' "until $x $y $dark" stats 'click 295 319' "until $x $y $lit" stats 'wait 1000' \
    stats "wait $((seconds * 1000))" stats 'wait 500' quit >"$work/script"
  start_xvfb
  rm -f "$work/out"
  mkfifo "$work/out"
  KYREL_SCRIPT="$work/script" "$kyrel" >"$work/out" 2>>"$work/stderr" &
  local pid=$! n=0 t=() kc=() kr=() xc=() xr=() line=()
  while IFS= read -r l; do
    local now=$EPOCHREALTIME
    [[ $l == *cpu_ms=* ]] || continue
    t[n]=$now kc[n]=$(cpu_ms "$pid") kr[n]=$(run_ms "$pid") xc[n]=$(cpu_ms "$XVFB_PID")
    xr[n]=$(run_ms "$XVFB_PID") line[n]=$l
    n=$((n + 1))
  done <"$work/out"
  wait "$pid" || true
  stop_xvfb
  if ((n < 4)); then
    echo "- - - - - - -"
    return
  fi
  field() { sed -n "s/.*\\b$1=\\([0-9.]*\\).*/\\1/p" <<<"$2"; }
  awk -v t0="${t[0]}" -v t1="${t[1]}" -v t2="${t[2]}" -v t3="${t[3]}" \
    -v kc="$((kc[3] - kc[2]))" -v xc="$((xc[3] - xc[2]))" \
    -v kr0="${kr[2]}" -v kr1="${kr[3]}" -v xr0="${xr[2]}" -v xr1="${xr[3]}" \
    -v r0="$(field paint_rects "${line[2]}")" -v r1="$(field paint_rects "${line[3]}")" \
    -v p0="$(field paint_px "${line[2]}")" -v p1="$(field paint_px "${line[3]}")" 'BEGIN {
      span = (t3 - t2) * 1000
      printf "%.0f %.3f %.3f %.3f %.3f ", (t1 - t0) * 1000, kc / span * 100, xc / span * 100,
        (kr1 - kr0) / span * 100, (xr1 - xr0) / span * 100
      if (r0 == "" || r1 == "") print "- -"
      else printf "%.1f %.0f\n", (r1 - r0) / span * 1000, (p1 - p0) / span * 1000
    }'
}

declare -A results
for run in $(seq "$runs"); do
  for i in $(seq $#); do
    r=$(measure "${!i}")
    echo "run $run, ${!i}: $r" >&2
    results[$i]+="$r"$'\n'
  done
done

echo "$runs runs of $seconds s each; medians (per run on stderr)"
printf '%-40s %10s %10s %10s %10s %10s %9s %10s\n' program "ready ms" "kyrel %" "Xvfb %" \
  "kyrel %ns" "Xvfb %ns" "rects/s" "pixels/s"
for i in $(seq $#); do
  col() { median $(awk -v c="$1" 'NF { print $c }' <<<"${results[$i]}"); }
  printf '%-40s %10s %10s %10s %10s %10s %9s %10s\n' "${!i}" "$(col 1)" "$(col 2)" "$(col 3)" \
    "$(col 4)" "$(col 5)" "$(col 6)" "$(col 7)"
done
echo "ready ms: click on the power switch to the ready cabin; % is of one core while the"
echo "ready cabin sits (from /proc/PID/stat; %ns from /proc/PID/schedstat, to the nanosecond)"
