#!/usr/bin/env bash
# Whole-program figures of kyrel on the demo CD, offscreen: the time from the process's
# start to its first painted frame, the resident memory once started, and the processor
# time it uses while it sits idle. Usage: bench/shell/startup.sh [BUILD_DIR] [RUNS]
set -euo pipefail
source "$(cd "$(dirname "$0")" && pwd)/../scripted.sh"
build=${1:-build}
runs=${2:-7}
script=$(mktemp)
trap 'rm -f "$script"' EXIT
printf 'wait 1500\nstats\nwait 5000\nstats\nquit\n' >"$script"
for _ in $(seq "$runs"); do
  QT_QPA_PLATFORM=offscreen KYREL_AO=null KYREL_SCRIPT=$script "$(scripted "$build")" 2>/dev/null | tr '\n' ' '
  echo
done | awk '
  # Two stats lines a run, joined: the fields by name, the first line'"'"'s and the second'"'"'s.
  { delete v; for (i = 1; i <= NF; i++) { split($i, kv, "="); v[kv[1] ((kv[1] "1") in v ? 2 : 1)] = kv[2] }
    frame[NR] = v["first_frame_ms1"]; rss[NR] = v["rss_kb1"]
    idle[NR] = (v["cpu_ms2"] - v["cpu_ms1"]) / 5000 * 100 }
  function median(v, n,   i, j, t) {
    for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (v[j] < v[i]) { t = v[i]; v[i] = v[j]; v[j] = t }
    return v[int((n + 1) / 2)]
  }
  END {
    printf "runs: %d\n", NR
    printf "start to first frame: median %d ms\n", median(frame, NR)
    printf "resident memory after start: median %.1f MB\n", median(rss, NR) / 1024
    printf "processor while idle: median %.3f%% of a core\n", median(idle, NR)
  }'
