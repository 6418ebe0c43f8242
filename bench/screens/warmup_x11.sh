#!/usr/bin/env bash
# What starting the viewer's engines ahead of the lever costs the menu, in the real kyrel on
# the demo CD in a real X window (a 1024 x 768 Xvfb of its own, no window manager):
#   wait, ready cabin   the longest a toolkit timer due every millisecond waited beyond its
#                       time over 2 s of the ready cabin: the loop's own floor;
#   wait, warm-up       the same from the cabin's lever over the 3 s after it, while the menu
#                       shows the first chapters' section (pages and a movie) and the viewer's
#                       engines start: the longest that input or a timer of the menu waited;
#   wait, menu again    the same for the menu shown again, its engines already running;
#   PSS ready, warmed, page   the proportional memory of kyrel and every process it started
#                       (the web engine's), with the cabin ready, after the warm-up, and with
#                       the first chapter's page shown in the viewer.
# Each run is a fresh program. Several builds are measured in turn, run by run (A B A B ...),
# so that a drift in the machine's speed touches them alike. Usage:
#   bench/screens/warmup_x11.sh [-n RUNS] [KYREL ...]
# KYREL: the program's test build, which a script steers (build/bin/kyrel-scripted, the
# default).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../shell/xvfb.sh"
runs=5
read_run_options n: "$@"
shift $((OPTIND - 1))
(($# > 0)) || set -- "$here/../../build/bin/kyrel-scripted"
work=$(mktemp -d)
trap 'stop_xvfb; rm -rf "$work"' EXIT
chmod 700 "$work"

# The window sits at (192, 144): the power switch at (295, 319), the cabin's and the menu's
# lever at (516, 560), the menu's CRUZ at (623, 565), its first chapter's row at (442, 268);
# in the window, (529, 157) is the ready cabin's lit monitor frame and (476, 200) the menu's
# list. The viewer sits at (112, 84); (700, 540) of it is the chapter's cream background.
cat >"$work/script" <<STEPS
click 295 319
until 529 157 25292E
wait 1000
stats
watch
wait 2000
watched
watch
click 516 560
until 476 200 0B1B2E
wait 3000
watched
stats
click 623 565
wait 1000
watch
click 516 560
until 476 200 0B1B2E
wait 3000
watched
click 442 268
wait 600
click 516 560
screen 700 540 FFFDF4
wait 1000
stats
wait 1500
quit
STEPS

# The PSS of a process and of every process under it, in kB.
pss_tree() {
  local pids=("$1") all i kb=0 pid v
  mapfile -t all < <(ps -e -o pid=,ppid=)
  for ((i = 0; i < ${#pids[@]}; i++)); do
    for line in "${all[@]}"; do
      read -r pid v <<<"$line"
      [[ $v == "${pids[i]}" ]] && pids+=("$pid")
    done
  done
  for pid in "${pids[@]}"; do
    v=$(awk '/^Pss:/ { print $2 }' "/proc/$pid/smaps_rollup" 2>/dev/null || true)
    kb=$((kb + ${v:-0}))
  done
  echo "$kb"
}

start_xvfb
declare -A figures
for run in $(seq "$runs"); do
  for b in $(seq $#); do
    rm -f "$work/out"
    mkfifo "$work/out"
    KYREL_AO=null XDG_RUNTIME_DIR=$work KYREL_SCRIPT=$work/script "${!b}" NC >"$work/out" \
      2>"$work/err" &
    pid=$!
    waits=() pss=()
    while IFS= read -r line; do
      case $line in
      longest_wait_ms=*) waits+=("$(sed 's/longest_wait_ms=\([0-9.]*\).*/\1/' <<<"$line")") ;;
      first_frame_ms=*) pss+=("$(pss_tree "$pid")") ;;
      esac
    done <"$work/out"
    wait "$pid" || true
    if ((${#waits[@]} != 3 || ${#pss[@]} != 3)); then
      echo "run $run, ${!b}: the program did not go through the script" >&2
      cat "$work/err" >&2
      exit 1
    fi
    echo "run $run, ${!b}: longest waits ${waits[*]} ms; PSS ${pss[*]} kB" >&2
    for i in 0 1 2; do
      figures[$b,wait$i]+="${waits[i]} "
      figures[$b,pss$i]+="${pss[i]} "
    done
  done
done

mb() { awk '{ printf "%.1f", $1 / 1024 }' <<<"$1"; }
echo "$runs runs; medians (per run on stderr)"
for b in $(seq $#); do
  (($# == 1)) || echo "${!b}:"
  # shellcheck disable=SC2086
  {
    printf '%-52s %8s ms\n' "longest wait, ready cabin" "$(median ${figures[$b,wait0]})" \
      "longest wait, menu opened while the engines start" "$(median ${figures[$b,wait1]})" \
      "longest wait, menu opened again" "$(median ${figures[$b,wait2]})"
    printf '%-52s %8s MB\n' "PSS, cabin ready" "$(mb "$(median ${figures[$b,pss0]})")" \
      "PSS, menu shown, engines started" "$(mb "$(median ${figures[$b,pss1]})")" \
      "PSS, the first chapter's page shown" "$(mb "$(median ${figures[$b,pss2]})")"
  }
done
