#!/usr/bin/env bash
# How soon the viewer shows what the menu's lever opens, in the real kyrel on the demo CD in a
# real X window (a 1024 x 768 Xvfb of its own, no window manager), read off the screen itself:
#   page cold      the lever to the first chapter's page on screen, the first page of the
#                  run (the engine started under the menu; the page's renderer starts);
#   picture warm   then, after CRUZ, to a picture's page (the picture on black);
#   page warm      then to the first chapter's page again;
#   movie cold     then to the movie's first frame, the first movie of the run (its player
#                  loaded under the menu, whose section holds a movie);
#   movie warm     then to the movie's first frame again.
# Each figure includes the 150 ms that the lever stays lit before the viewer shows.
# Each run is a fresh program. Several builds are measured in turn, run by run (A B A B ...),
# so that a drift in the machine's speed touches them alike. Usage:
#   bench/screens/viewer_x11.sh [-n RUNS] [KYREL ...]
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

# The window is centred: the cabin's at (192, 144), the viewer's at (112, 84). The lever is at
# (324, 416) of the cabin and the menu; the menu's list rows are 16 high from y 108 (the
# first chapter is row 1, a picture row 5, the movie row 10); CRUZ is at (596, 35) of the
# viewer. until's and screen's points are the window's own: (700, 540) is the chapter's
# cream background or the picture page's black, (278, 201) the movie's backdrop.
menu='until 476 200 0B1B2E'
open_row() { printf 'wait 600\nclick 442 %d\nwait 600\nclick 516 560\n' $((144 + 108 + 16 * $1 + 8)); }
back='wait 1000
click 708 119'
cat >"$work/script" <<STEPS
click 295 319
until 529 157 25292E
wait 300
click 516 560
$menu
$(open_row 1)
screen 700 540 FFFDF4
$back
$menu
$(open_row 5)
screen 700 540 000000
$back
$menu
$(open_row 1)
screen 700 540 FFFDF4
$back
$menu
$(open_row 10)
screen 278 201 130B27
$back
$menu
$(open_row 10)
screen 278 201 130B27
$back
$menu
quit
STEPS
start_xvfb

names=("lever to the first page, engine cold" "lever to a picture page, engine warm"
  "lever to the first page again, engine warm" "lever to the movie's first frame, cold"
  "lever to the movie's first frame, warm")
declare -A figures
for run in $(seq "$runs"); do
  for b in $(seq $#); do
    mapfile -t ms < <(KYREL_AO=null XDG_RUNTIME_DIR=$work KYREL_SCRIPT=$work/script \
      "${!b}" NC 2>"$work/err" | sed -n 's/^screen_ms=//p')
    if ((${#ms[@]} != ${#names[@]})); then
      echo "run $run, ${!b}: the program did not show them all" >&2
      cat "$work/err" >&2
      exit 1
    fi
    echo "run $run, ${!b}: ${ms[*]} ms" >&2
    for i in "${!ms[@]}"; do figures[$b,$i]+="${ms[i]} "; done
  done
done

echo "$runs runs; medians (per run on stderr). Each includes the 150 ms the lever stays lit"
echo "before the viewer shows."
for b in $(seq $#); do
  (($# == 1)) || echo "${!b}:"
  for i in "${!names[@]}"; do
    # shellcheck disable=SC2086
    printf '%-44s %8s ms\n' "${names[i]}" "$(median ${figures[$b,$i]})"
  done
done
