#!/usr/bin/env bash
# The ready cabin against the floor beneath any program on this machine, in one run: x_floor
# (a bare X client sending the ball's 40 x 40 box ten times a second) and the real kyrel's
# ready cabin, with its ball turning and its lights blinking, each in a real X window (a
# 1024 x 768 Xvfb of its own, no window manager), all measured at once over the same quiet
# stretch, run after run: a drift in the host's speed, which on a shared machine moves
# either figure by half from one minute to the next, then touches them alike. For each, over
# the stretch: the processor time of the program (all its threads) and of its X server, in %
# of one core; then each KYREL's share and its X server's share over those of x_floor, run by
# run, their medians, and the middle half of the runs. Usage:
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
# The programs of a run, each beside its X server: "PROGRAM_PID XVFB_PID".
running=()
stop_run() {
  local pair
  for pair in "${running[@]}"; do kill "${pair% *}" 2>/dev/null || true; done
  for pair in "${running[@]}"; do
    wait "${pair% *}" 2>/dev/null || true
    kill "${pair#* }" 2>/dev/null || true
    wait "${pair#* }" 2>/dev/null || true
  done
  running=()
}
trap 'stop_run; rm -rf "$work"' EXIT

# "MS_WALL MS_PROGRAM MS_XVFB" now: the wall clock, and the processor time so far of every
# thread of the program and of its X server, to the nanosecond.
sample() { # PID XVFB_PID
  local wall=$EPOCHREALTIME
  cat /proc/"$1"/task/*/schedstat 2>/dev/null |
    awk -v wall="$wall" -v x="$(run_ms "$2")" '{ ns += $1 }
      END { printf "%.3f %.3f %s\n", wall * 1000, ns / 1e6, x }'
}

# "PROGRAM% XVFB%" between two samples.
shares() { # SAMPLE SAMPLE
  awk -v a="$1" -v b="$2" 'BEGIN { split(a, s); split(b, e); span = e[1] - s[1]
    printf "%.4f %.4f\n", (e[2] - s[2]) / span * 100, (e[3] - s[3]) / span * 100 }'
}

# Starts a program in an X server of its own, its output on descriptor FD, and adds it to
# the run.
launch() { # FD COMMAND...
  local fd=$1
  shift
  start_xvfb
  eval "exec $fd< <(exec \"\$@\" 2>>\"$work/stderr\")"
  running+=("$! $XVFB_PID")
  XVFB_PID= # stop_run ends it with the program
}

# Waits for the line of descriptor FD that matches PATTERN; false when the program ended first.
until_line() { # FD PATTERN
  local line
  # shellcheck disable=SC2053 # the pattern is a pattern
  while IFS= read -r line <&"$1"; do [[ $line == $2 ]] && return 0; done
  return 1
}

# One run: every KYREL started and brought to its ready cabin, a second given to settle
# (its first stats line), then x_floor started, which says "measuring" a second after its
# window shows; then all are sampled together, twice, SECONDS apart. Prints a line of two
# shares for x_floor and for each KYREL ("- -" for one that did not get ready).
measure_run() {
  local i ready=() x y lit fd=3
  for i in $(seq $#); do
    read -r x y _ lit <<<"$(probe "$(dirname "${!i}")/cd")"
    # It waits far longer than the run lasts: the run ends it.
    printf '%s\n' 'click 295 319' "until $x $y $lit" 'wait 1000' stats 'wait 3600000' quit \
      >"$work/script$i"
    launch $((fd + i)) env KYREL_SCRIPT="$work/script$i" "${!i}"
    if until_line $((fd + i)) '*cpu_ms=*'; then ready+=(1); else ready+=(0); fi
  done
  launch $fd "$floor" $((seconds + 10))
  until_line $fd measuring || { stop_run; return 1; }
  local before=() after=() pair
  # shellcheck disable=SC2086 # a pair is the two process numbers sample takes
  for pair in "${running[@]}"; do before+=("$(sample $pair)"); done
  sleep "$seconds"
  # shellcheck disable=SC2086
  for pair in "${running[@]}"; do after+=("$(sample $pair)"); done
  stop_run
  for ((fd = 3; fd <= 3 + $#; fd++)); do eval "exec $fd<&-"; done
  # running lists the programs in launch order: the KYRELs, then x_floor last.
  local n=$# line
  line=$(shares "${before[$n]}" "${after[$n]}")
  for i in $(seq 0 $((n - 1))); do
    if ((ready[i])); then line+=" $(shares "${before[$i]}" "${after[$i]}")"; else line+=" - -"; fi
  done
  echo "$line"
}

# Per run: x_floor's two shares, then each KYREL's two shares and its two ratios to them.
declare -A results
for run in $(seq "$runs"); do
  read -r -a got <<<"$(measure_run "$@")"
  fp=${got[0]} fx=${got[1]}
  results[0]+="$fp $fx 1 1"$'\n'
  said="run $run: x_floor $fp% Xvfb $fx%"
  for i in $(seq $#); do
    kp=${got[2 * i]} kx=${got[2 * i + 1]}
    ratios=$(awk -v kp="$kp" -v kx="$kx" -v fp="$fp" -v fx="$fx" \
      'BEGIN { if (kp == "-") print "- -"; else printf "%.2f %.2f\n", kp / fp, kx / fx }')
    results[$i]+="$kp $kx $ratios"$'\n'
    said+="; ${!i}: $kp% Xvfb $kx%, over x_floor's: $ratios"
  done
  echo "$said" >&2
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
echo "own %: the program's processor time (all its threads) in % of one core; Xvfb %: its X"
echo "server's over the same stretch; the ratios are taken run by run against x_floor's."
# The host's drift moves a ratio from run to run by more than most changes do: the middle
# half of the runs tells how far a median can be trusted.
for i in $(seq $#); do
  read -r own_q1 own_q3 <<<"$(quartiles $(column "$i" 3))"
  read -r x_q1 x_q3 <<<"$(quartiles $(column "$i" 4))"
  echo "${!i}: the middle half of the runs from $own_q1 to $own_q3 (own / floor)," \
    "$x_q1 to $x_q3 (Xvfb / floor)"
done
