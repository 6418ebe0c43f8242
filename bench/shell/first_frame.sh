#!/usr/bin/env bash
# Launch to first frame of kyrel on the demo CD beside a bare toolkit window (toolkit_floor,
# a frameless 640 x 480 Qt window), both measured alike: from this script's clock just before
# the launch to the line "shown ..." that each prints once its first painted frame is on the
# X server (FirstFrameShown.h: the paint flushed, then one round trip), with the resident
# memory and the page faults of each at that moment. Launched in turn, A B A B ..., in one
# 1024 x 768 Xvfb (no window manager), after one launch of each that is not counted; each is
# ended once it has shown its frame, before the next starts. A third row, the shell starting
# a process that only prints the line, is what the measuring itself costs. Usage:
#   bench/shell/first_frame.sh [-n RUNS] [BUILD_DIR]
# The environment reaches the programs.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xvfb.sh"
runs=21
read_run_options n: "$@"
shift $((OPTIND - 1))
build=${1:-$here/../../build}
script=$(mktemp)
trap 'stop_xvfb; rm -f "$script"' EXIT
printf 'shown\nwait 60000\nquit\n' >"$script"
start_xvfb

names=(kyrel toolkit_floor nothing)
commands=("env KYREL_SCRIPT=$script $build/bin/kyrel-scripted" "$build/bin/toolkit_floor 60"
  "/bin/echo shown")

# One launch: prints "MS RSS_KB FAULTS" (the last two "-" where the program gave none).
launch() {
  local t line pid ms
  t=$EPOCHREALTIME
  # shellcheck disable=SC2086 # the command is words on purpose
  exec 3< <(exec $1 2>/dev/null)
  pid=$!
  while read -r line <&3 && [[ $line != shown* ]]; do :; done
  ms=$(awk -v a="$t" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.1f", (b - a) * 1000 }')
  kill "$pid" 2>/dev/null || true
  exec 3<&-
  wait "$pid" 2>/dev/null || true
  [[ $line == shown* ]] || { echo "- - -"; return; }
  local rss faults
  rss=$(sed -n 's/.*rss_kb=\([0-9]*\).*/\1/p' <<<"$line")
  faults=$(sed -n 's/.*page_faults=\([0-9]*\).*/\1/p' <<<"$line")
  echo "$ms ${rss:--} ${faults:--}"
}

for i in "${!names[@]}"; do launch "${commands[$i]}" >/dev/null; done
declare -A ms rss faults this
ratios=
for run in $(seq "$runs"); do
  for i in "${!names[@]}"; do
    read -r m r f <<<"$(launch "${commands[$i]}")"
    ms[$i]+="$m " rss[$i]+="$r " faults[$i]+="$f " this[$i]=$m
  done
  ratio=$(awk -v a="${this[0]}" -v b="${this[1]}" 'BEGIN { printf "%.3f", a / b }')
  ratios+="$ratio "
  echo "run $run: kyrel ${this[0]} ms, toolkit_floor ${this[1]} ms ($ratio), nothing ${this[2]} ms" >&2
done

echo "$runs runs, launched in turn; medians (per run on stderr)"
printf '%-16s %22s %14s %12s\n' "" "launch to first frame" "resident MB" "page faults"
for i in "${!names[@]}"; do
  # shellcheck disable=SC2086
  printf '%-16s %19s ms %14s %12s\n' "${names[$i]}" "$(median ${ms[$i]})" \
    "$(median ${rss[$i]} | awk '{ print $1 == "-" ? "-" : sprintf("%.1f", $1 / 1024) }')" \
    "$(median ${faults[$i]})"
done
# shellcheck disable=SC2086
echo "kyrel / toolkit_floor: $(awk -v a="$(median ${ms[0]})" -v b="$(median ${ms[1]})" \
  'BEGIN { printf "%.2f", a / b }') (of the medians), $(median $ratios) (median of the runs' ratios)"
