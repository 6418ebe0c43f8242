#!/usr/bin/env bash
# The ready cabin against the floor beneath any program on this machine, in one run: x_floor
# (a bare X client sending the ball's 40 x 40 box ten times a second) and the real kyrel's
# ready cabin, with its ball turning and its lights blinking, each in a real X window (a
# 1024 x 768 Xvfb of its own, no window manager), taken in turn run by run (x_floor, KYREL,
# [KYREL ...], x_floor, ...) so that a drift in the machine's speed touches them alike. For
# each, over a quiet stretch: the processor time of the program (all its threads) and of the
# X server, in % of one core; then each KYREL's share and its X server's share over those of
# x_floor, run by run, their medians, and the middle half of the runs. Usage:
#   bench/screens/cabin_floor.sh [-n RUNS] [-s SECONDS] KYREL [KYREL ...]
# KYREL is the path of the program's test build, which a script steers
# (build/bin/kyrel-scripted, its demo CD beside it in cd/); x_floor is the one beside the first
# KYREL unless X_FLOOR names another. Sound goes where the environment sends it (KYREL_AO=null
# for none).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../shell/xvfb.sh"
source "$here/cabin_probe.sh"
runs=7
seconds=20
read_run_options n:s: "$@"
shift $((OPTIND - 1))
(($# > 0)) || { echo "usage: $0 [-n RUNS] [-s SECONDS] KYREL [KYREL ...]" >&2; exit 2; }
floor=${X_FLOOR:-$(dirname "$1")/x_floor}
[[ -x $floor ]] || { echo "$0: no x_floor at $floor (set X_FLOOR)" >&2; exit 2; }
work=$(mktemp -d)
trap 'stop_xvfb; rm -rf "$work"' EXIT

# "MS_WALL MS_PROGRAM MS_XVFB" now: the wall clock, and the processor time so far of every
# thread of the program and of the X server, to the nanosecond.
sample() { # PID
  local wall=$EPOCHREALTIME
  cat /proc/"$1"/task/*/schedstat 2>/dev/null |
    awk -v wall="$wall" -v x="$(run_ms "$XVFB_PID")" '{ ns += $1 }
      END { printf "%.3f %.3f %s\n", wall * 1000, ns / 1e6, x }'
}

# "PROGRAM% XVFB%" between two samples.
shares() { # SAMPLE SAMPLE
  awk -v a="$1" -v b="$2" 'BEGIN { split(a, s); split(b, e); span = e[1] - s[1]
    printf "%.4f %.4f\n", (e[2] - s[2]) / span * 100, (e[3] - s[3]) / span * 100 }'
}

# x_floor from its line "measuring" (a second after its window shows) over SECONDS.
measure_floor() {
  local line a b
  start_xvfb
  exec 3< <(exec "$floor" $((seconds + 5)) 2>/dev/null)
  local pid=$!
  while IFS= read -r line <&3; do [[ $line == measuring ]] && break; done
  a=$(sample "$pid")
  sleep "$seconds"
  b=$(sample "$pid")
  kill "$pid" 2>/dev/null || true
  exec 3<&-
  stop_xvfb
  shares "$a" "$b"
}

# kyrel from a second after the cabin is ready over SECONDS, between two lines of its script's
# stats. The window sits at (192, 144) on the screen; the power switch's centre is at
# (103, 175) in it; the cabin is ready when the monitor's frame shows lit.
measure_kyrel() { # KYREL
  local kyrel=$1 x y dark lit line a= b=
  read -r x y dark lit <<<"$(probe "$(dirname "$kyrel")/cd")"
  printf '%s\n' 'click 295 319' "until $x $y $lit" 'wait 1000' stats "wait $((seconds * 1000))" \
    stats 'wait 500' quit >"$work/script"
  start_xvfb
  exec 3< <(KYREL_SCRIPT="$work/script" exec "$kyrel" 2>>"$work/stderr")
  local pid=$!
  while IFS= read -r line <&3; do
    [[ $line == *cpu_ms=* ]] || continue
    if [[ -z $a ]]; then a=$(sample "$pid"); else b=$(sample "$pid"); fi
  done
  exec 3<&-
  wait "$pid" 2>/dev/null || true
  stop_xvfb
  if [[ -n $b ]]; then shares "$a" "$b"; else echo "- -"; fi
}

# Per run: x_floor's two shares, then each KYREL's two shares and its two ratios to them.
declare -A results
for run in $(seq "$runs"); do
  read -r fp fx <<<"$(measure_floor)"
  results[0]+="$fp $fx 1 1"$'\n'
  echo "run $run, x_floor: $fp% Xvfb $fx%" >&2
  for i in $(seq $#); do
    read -r kp kx <<<"$(measure_kyrel "${!i}")"
    ratios=$(awk -v kp="$kp" -v kx="$kx" -v fp="$fp" -v fx="$fx" \
      'BEGIN { if (kp == "-") print "- -"; else printf "%.2f %.2f\n", kp / fp, kx / fx }')
    results[$i]+="$kp $kx $ratios"$'\n'
    echo "run $run, ${!i}: $kp% Xvfb $kx%, over x_floor's: $ratios" >&2
  done
done

echo "$runs runs of $seconds s each; medians (per run on stderr)"
printf '%-44s %10s %10s %14s %14s\n' program "own %" "Xvfb %" "own / floor" "Xvfb / floor"
names=(x_floor "$@")
# One column of the runs' figures of program INDEX (0: x_floor), one a line.
column() { awk -v c="$2" 'NF { print $c }' <<<"${results[$1]}"; }
for i in $(seq 0 $#); do
  col() { median $(column "$i" "$1"); }
  printf '%-44s %10s %10s %14s %14s\n' "${names[$i]}" "$(col 1)" "$(col 2)" "$(col 3)" "$(col 4)"
done
echo "own %: the program's processor time (all its threads) in % of one core; Xvfb %: the X"
echo "server's over the same stretch; the ratios are taken run by run against x_floor's."
# The host's drift moves a ratio from run to run by more than most changes do: the middle
# half of the runs tells how far a median can be trusted.
for i in $(seq $#); do
  read -r own_q1 own_q3 <<<"$(quartiles $(column "$i" 3))"
  read -r x_q1 x_q3 <<<"$(quartiles $(column "$i" 4))"
  echo "${!i}: the middle half of the runs from $own_q1 to $own_q3 (own / floor)," \
    "$x_q1 to $x_q3 (Xvfb / floor)"
done
