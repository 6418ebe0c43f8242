#!/usr/bin/env bash
# Processor time of the real kyrel on the demo CD, offscreen on a 1024 x 768 screen, while
# the cabin sits ready with its ball turning and its lights blinking: switched on, left to
# get ready, then measured over a quiet stretch. Usage:
#   bench/screens/cabin_idle.sh [BUILD_DIR] [RUNS] [SECONDS]
set -euo pipefail
source "$(cd "$(dirname "$0")" && pwd)/../scripted.sh"
build=${1:-build}
runs=${2:-5}
seconds=${3:-30}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo '{"screens":[{"name":"kyrel","x":0,"y":0,"width":1024,"height":768,"logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]}' >"$work/screen.json"
# The window sits at (192, 144); the power switch's centre is at (103, 175) in it.
printf 'wait 500\nclick 295 319\nwait 5000\nstats\nwait %d\nstats\nquit\n' $((seconds * 1000)) >"$work/script"
for _ in $(seq "$runs"); do
  env -u DISPLAY QT_QPA_PLATFORM="offscreen:configfile=$work/screen.json" KYREL_AO=null \
    KYREL_SCRIPT="$work/script" "$(scripted "$build")" 2>/dev/null | tr '\n' ' '
  echo
done | awk -v seconds="$seconds" '
  # Two stats lines a run, joined: the processor time by name in the first and the second.
  { n = 0; for (i = 1; i <= NF; i++) if (split($i, kv, "=") == 2 && kv[1] == "cpu_ms") cpu[++n] = kv[2]
    ready[NR] = (cpu[2] - cpu[1]) / (seconds * 1000) * 100 }
  function median(v, n,   i, j, t) {
    for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (v[j] < v[i]) { t = v[i]; v[i] = v[j]; v[j] = t }
    return v[int((n + 1) / 2)]
  }
  END {
    printf "runs: %d of %d s each\n", NR, seconds
    for (i = 1; i <= NR; i++) printf "  %.3f%%\n", ready[i]
    printf "processor while the cabin sits ready: median %.3f%% of a core\n", median(ready, NR)
  }'
