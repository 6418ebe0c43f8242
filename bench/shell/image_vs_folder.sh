#!/usr/bin/env bash
# The same CD from its folder and from its image, in one build, run by run (A B A B ...) in a
# real X window (a 1024 x 768 Xvfb of its own): the memory with the cabin off and with the
# first chapter's page shown (the web engine loaded), the time from the menu's lever to that
# page on screen, and what the program wrote to disk and left in its private temporary folder
# meanwhile. Usage:
#   bench/shell/image_vs_folder.sh [-n RUNS] [BUILD_DIR] [IMAGE]
# Without IMAGE the build's demo CD is imaged with genisoimage first.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xvfb.sh"
source "$here/../scripted.sh"
runs=5
read_run_options n: "$@"
shift $((OPTIND - 1))
build=${1:-$here/../../build}
folder=$build/bin/cd
work=$(mktemp -d)
trap 'stop_xvfb; rm -rf "$work"' EXIT
image=${2:-$work/kyrel.iso}
[[ -f $image ]] || genisoimage -quiet -J -R -V KYREL -o "$image" "$folder"

pixel() { convert "$folder/BMP/$1" -format "%[hex:p{$2,$3}]" info: | cut -c1-6; }
# The window is centred at (192, 144); the power switch, the lever and the menu's first
# chapter are at (103, 175), (324, 416) and (250, 132) in it; the viewer's page shows its
# own background at (700, 540) in the window.
cat >"$work/script" <<SCRIPT
until 529 157 $(pixel NEGRO.BMP 529 157)
wait 1000
stats
click 295 319
until 529 157 $(pixel CABINAH.BMP 529 157)
wait 700
click 516 560
until 476 200 $(pixel MENUL.BMP 476 200)
wait 700
click 442 276
wait 700
click 516 560
screen 700 540 FFFDF4
wait 1500
stats
wait 500
quit
SCRIPT

pss_kb() { awk '/^Pss:/ { print $2 }' "/proc/$1/smaps_rollup"; }
written_kb() { awk '/^write_bytes:/ { print int($2 / 1024) }' "/proc/$1/io"; }

one_run() { # CD -> "off_kb page_kb lever_ms written_kb left_kb"
  local out=$work/out pid off page lever written left run=$work/run
  rm -rf "$run" && mkdir -m 700 "$run"
  : >"$out"
  XDG_RUNTIME_DIR=$run KYREL_AO=null KYREL_SCRIPT=$work/script "$(scripted "$build")" --cd "$1" \
    >"$out" 2>/dev/null &
  pid=$!
  until grep -q cpu_ms "$out"; do sleep 0.01; done
  off=$(pss_kb "$pid")
  until [[ $(grep -c cpu_ms "$out") -ge 2 ]]; do sleep 0.01; done
  page=$(pss_kb "$pid")
  written=$(written_kb "$pid")
  left=$(du -sk "$run" | cut -f1)
  wait "$pid" || true
  lever=$(sed -n 's/.*screen_ms=\([0-9]*\).*/\1/p' "$out" | head -n1)
  echo "$off $page ${lever:--} $written $left"
}

start_xvfb
declare -A results
for r in $(seq "$runs"); do
  for cd in "$folder" "$image"; do
    line=$(one_run "$cd")
    echo "run $r, $cd: $line" >&2
    results[$cd]+="$line"$'\n'
  done
done
median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
printf '%s runs; medians\n%-44s %10s %10s %12s %12s %10s\n' "$runs" CD "PSS off" "PSS page" \
  "lever->page" "disk writes" "temp left"
for cd in "$folder" "$image"; do
  col() { sed '/^$/d' <<<"${results[$cd]}" | awk -v i="$1" '{ print $i }' | median; }
  printf '%-44s %7.1f MB %7.1f MB %9s ms %9s kB %7s kB\n' "$cd" "$(col 1 | awk '{ print $1 / 1024 }')" \
    "$(col 2 | awk '{ print $1 / 1024 }')" "$(col 3)" "$(col 4)" "$(col 5)"
done
