#!/usr/bin/env bash
# Launch to first frame of kyrel on the demo CD beside a bare toolkit window (toolkit_floor,
# a frameless 640 x 480 Qt window), both measured alike: from this script's clock just before
# the launch to the line "shown ..." that each prints once its first painted frame is on the
# X server (FirstFrameShown.h: the paint flushed, then one round trip), with the resident
# memory and the page faults of each at that moment. Launched in turn, A B A B ..., in one
# 1024 x 768 Xvfb (no window manager), after one launch of each that is not counted; each is
# ended once it has shown its frame, and the next starts a moment after. A third row, the shell starting
# a process that only prints the line, is what the measuring itself costs. Usage:
#   bench/shell/first_frame.sh [-n RUNS] [BUILD_DIR ...]
# With several builds (a change against the one before it) the kyrel of each is launched in
# the same turn, the builds taking turns at going first, each set beside the toolkit_floor of
# the first. The environment reaches the programs.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xvfb.sh"
runs=21
read_run_options n: "$@"
shift $((OPTIND - 1))
(($# > 0)) || set -- "$here/../../build"
script=$(mktemp)
trap 'stop_xvfb; rm -f "$script"' EXIT
printf 'shown\nwait 60000\nquit\n' >"$script"
start_xvfb

names=() commands=()
for build in "$@"; do
  names+=("kyrel${2:+ ($build)}")
  commands+=("env KYREL_SCRIPT=$script $build/bin/kyrel-scripted")
done
floor=${#names[@]}
names+=(toolkit_floor nothing)
commands+=("$1/bin/toolkit_floor 60" "/bin/echo shown")

# One launch: prints "MS RSS_KB FAULTS" (the last two "-" where the program gave none).
launch() {
  local t line pid ms
  # The one before has ended; what its end leaves the machine and the X server to do would
  # slow the start of the next by some milliseconds, the more the larger the one before.
  sleep 0.2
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
declare -A ms rss faults ratios
for run in $(seq "$runs"); do
  # The builds take turns at going first: one launched just after another kyrel finds the
  # CD's files and the program's pages warmer, which was seen to gain it up to a millisecond.
  order=()
  for ((k = 0; k < floor; k++)); do order+=($(((run - 1 + k) % floor))); done
  for ((i = floor; i < ${#names[@]}; i++)); do order+=("$i"); done
  for i in "${order[@]}"; do
    read -r m r f <<<"$(launch "${commands[$i]}")"
    ms[$i]+="$m " rss[$i]+="$r " faults[$i]+="$f " this[$i]=$m
  done
  said="run $run:"
  for i in "${!names[@]}"; do said+=" ${names[$i]} ${this[$i]} ms,"; done
  for ((i = 0; i < floor; i++)); do
    ratios[$i]+="$(awk -v a="${this[$i]}" -v b="${this[$floor]}" 'BEGIN { printf "%.3f", a / b }') "
  done
  echo "${said%,}" >&2
done

echo "$runs runs, launched in turn; medians (per run on stderr)"
printf '%-40s %22s %14s %12s\n' "" "launch to first frame" "resident MB" "page faults"
for i in "${!names[@]}"; do
  # shellcheck disable=SC2086
  printf '%-40s %19s ms %14s %12s\n' "${names[$i]}" "$(median ${ms[$i]})" \
    "$(median ${rss[$i]} | awk '{ print $1 == "-" ? "-" : sprintf("%.1f", $1 / 1024) }')" \
    "$(median ${faults[$i]})"
done
for ((i = 0; i < floor; i++)); do
  # shellcheck disable=SC2086
  echo "${names[$i]} / toolkit_floor: $(awk -v a="$(median ${ms[$i]})" \
    -v b="$(median ${ms[$floor]})" 'BEGIN { printf "%.2f", a / b }') (of the medians)," \
    "$(median ${ratios[$i]}) (the median of the runs' ratios)"
done
