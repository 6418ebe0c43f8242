#!/usr/bin/env bash
# Whole-program figures of kyrel on the demo CD as a person runs it: a real X window (its own
# Xvfb, 1024 x 768, no window manager) and the real sound output. For each build directory,
# in turn run by run so that a drifting machine weighs on all alike:
#   - launch to first frame on screen;
#   - proportional memory (PSS, /proc/PID/smaps_rollup) with the cabin off, before any sound;
#   - the power switch to the cabin ready (its monitor lit), to within the 5 ms polling;
#   - PSS with the cabin ready, after the power switch's sound and the start-up sequence;
#   - lines the program printed on the terminal (stderr).
# Usage: bench/shell/memory.sh RUNS BUILD_DIR...   (e.g. memory.sh 6 ../main/build build)
set -euo pipefail
source "$(cd "$(dirname "$0")" && pwd)/../scripted.sh"
runs=${1:?runs}
shift
builds=("$@")
[ ${#builds[@]} -gt 0 ] || builds=(build)
work=$(mktemp -d)
xvfb=
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A display of our own.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
display=:$(head -n1 "$work/display")

# The monitor's frame on the cabin: dark while off, lit once ready. Colours from the CD.
cd_dir=${builds[0]}/bin/cd
pixel() { convert "$cd_dir/BMP/$1" -format '%[hex:p{529,157}]' info: | cut -c1-6; }
dark=$(pixel NEGRO.BMP)
lit=$(pixel CABINAH.BMP)
# The window is centred at (192, 144); the power switch's centre is at (103, 175) in it.
cat >"$work/script" <<SCRIPT
until 529 157 $dark
wait 1000
stats
wait 1500
click 295 319
stats
until 529 157 $lit
stats
wait 1000
stats
wait 1500
quit
SCRIPT

now_ms() { date +%s%3N; }
# Waits until the output has N lines; prints the time it saw them.
await_line() {
  while [ "$(wc -l <"$1")" -lt "$2" ]; do
    kill -0 "$3" 2>/dev/null || { echo "kyrel ended early" >&2; return 1; }
    sleep 0.005
  done
  now_ms
}
pss_kb() { awk '/^Pss:/ { print $2 }' "/proc/$1/smaps_rollup"; }

one_run() { # BUILD -> "frame_ms off_kb ready_ms ready_kb stderr_lines"
  local out=$work/out err=$work/err pid t_click t_ready off ready frame
  : >"$out"
  DISPLAY=$display KYREL_SCRIPT=$work/script "$(scripted "$1")" >"$out" 2>"$err" &
  pid=$!
  await_line "$out" 1 "$pid" >/dev/null
  off=$(pss_kb "$pid")
  t_click=$(await_line "$out" 2 "$pid")
  t_ready=$(await_line "$out" 3 "$pid")
  await_line "$out" 4 "$pid" >/dev/null
  ready=$(pss_kb "$pid")
  wait "$pid" || true
  frame=$(sed -n 's/.*first_frame_ms=\([0-9]*\).*/\1/p' "$out" | head -n1)
  echo "$frame $off $((t_ready - t_click)) $ready $(wc -l <"$err")"
}

for _ in $(seq "$runs"); do
  for b in "${builds[@]}"; do echo "$b $(one_run "$b")"; done
done | awk '
  function median(list,   n, v, i, j, t) {
    n = split(list, v, " ")
    for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (v[j] + 0 < v[i] + 0) { t = v[i]; v[i] = v[j]; v[j] = t }
    return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
  }
  function range(list,   n, v, i, lo, hi) {
    n = split(list, v, " "); lo = hi = v[1]
    for (i = 2; i <= n; i++) { if (v[i] + 0 < lo + 0) lo = v[i]; if (v[i] + 0 > hi + 0) hi = v[i] }
    return sprintf("%.4g-%.4g", lo, hi)
  }
  { if (!($1 in seen)) { seen[$1] = 1; order[++nb] = $1 }
    frame[$1] = frame[$1] " " $2; off[$1] = off[$1] " " $3 / 1024
    ready_ms[$1] = ready_ms[$1] " " $4; ready[$1] = ready[$1] " " $5 / 1024; lines[$1] = lines[$1] " " $6
    runs[$1]++ }
  END {
    for (i = 1; i <= nb; i++) {
      b = order[i]
      printf "%s (%d runs): median (min-max)\n", b, runs[b]
      printf "  launch to first frame:       %d ms (%s)\n", median(frame[b]), range(frame[b])
      printf "  PSS, cabin off:              %.1f MB (%s)\n", median(off[b]), range(off[b])
      printf "  power switch to cabin ready: %d ms (%s)\n", median(ready_ms[b]), range(ready_ms[b])
      printf "  PSS, cabin ready:            %.1f MB (%s)\n", median(ready[b]), range(ready[b])
      printf "  lines on the terminal:       %d (%s)\n", median(lines[b]), range(lines[b])
    }
  }'
