#!/usr/bin/env bash
# Launch to the first frame of the real kyrel on the demo CD in a real X window (a 1024 x 768
# Xvfb of its own, no window manager), as a person starts it: the time from the process's
# start to its first painted frame, and the resident memory and the page faults 1.5 s after
# the start (a build that does not count its faults shows "-"). Several builds are measured
# in turn, run by run (A B A B ...), so that a drift in the machine's speed touches them
# alike. Usage:
#   bench/shell/startup_x11.sh [-n RUNS] KYREL [KYREL ...]
# KYREL is the path of the program's test build, which a script steers
# (build/bin/kyrel-scripted).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xvfb.sh"
runs=7
read_run_options n: "$@"
shift $((OPTIND - 1))
(($# > 0)) || { echo "usage: $0 [-n RUNS] KYREL [KYREL ...]" >&2; exit 2; }
script=$(mktemp)
trap 'stop_xvfb; rm -f "$script"' EXIT
printf 'wait 1500\nstats\nquit\n' >"$script"
start_xvfb

declare -A frames rss faults
for run in $(seq "$runs"); do
  for i in $(seq $#); do
    line=$(KYREL_SCRIPT="$script" "${!i}" 2>/dev/null | grep first_frame_ms || true)
    f=$(sed -n 's/.*first_frame_ms=\([0-9]*\).*/\1/p' <<<"$line")
    r=$(sed -n 's/.*rss_kb=\([0-9]*\).*/\1/p' <<<"$line")
    p=$(sed -n 's/.*page_faults=\([0-9]*\).*/\1/p' <<<"$line")
    echo "run $run, ${!i}: ${f:--} ms, ${r:--} kB, ${p:--} page faults" >&2
    frames[$i]+="${f:--} "
    rss[$i]+="${r:--} "
    faults[$i]+="${p:--} "
  done
done

echo "$runs runs; medians (per run on stderr)"
printf '%-40s %22s %14s %12s\n' program "start to first frame" "resident MB" "page faults"
for i in $(seq $#); do
  # shellcheck disable=SC2086
  printf '%-40s %19s ms %14s %12s\n' "${!i}" "$(median ${frames[$i]})" \
    "$(median ${rss[$i]} | awk '{ print $1 == "-" ? "-" : sprintf("%.1f", $1 / 1024) }')" \
    "$(median ${faults[$i]})"
done
