#!/usr/bin/env bash
# The program on a large screen and without a mouse, as a person uses it: on a private
# 1920 x 1080 X display, F11 shows the cabin at twice its size, centred on black and pixel for
# pixel the window's picture, and a click on the enlarged power switch turns the cabin on;
# after F11 again, the keys alone walk from the cabin through the menu to the first chapter's
# page and back.
# Usage: fullscreen_keys_e2e.sh KYREL_BINARY. Exits 77 (skipped) without Xvfb or xdotool.
set -u
kyrel=$1
cd_folder=$(dirname "$kyrel")/cd
for tool in Xvfb xdotool xdpyinfo import convert compare; do
  command -v $tool >/dev/null || { echo "skipped: $tool is missing"; exit 77; }
done

source "$(dirname "$0")/x_display.sh"
start_display 1920x1080 500
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
export XDG_RUNTIME_DIR="$work/run"; mkdir -p -m 700 "$XDG_RUNTIME_DIR"

fail() {
  echo "FAILED: $*"
  [[ -n ${KYREL_E2E_SHOT:-} ]] && import -window root "$KYREL_E2E_SHOT-fullscreen-keys.png"
  echo "--- kyrel's output"; cat "$work/kyrel.log" 2>/dev/null
  exit 1
}
key() { sleep 0.4; xdotool key "$1"; }
# The cabin's picture at its place: 640 x 480 centred at (640, 300); at twice its size,
# 1280 x 960 at (320, 60). The viewer, 800 x 600, at (560, 240).
ready_colour=$(convert "$cd_folder/BMP/CABINAH.BMP" -crop "1x1+529+157" txt:- | awk 'NR == 2 { print $NF }')
menu_colour=$(convert "$cd_folder/BMP/MENUL.BMP" -crop "1x1+476+200" txt:- | awk 'NR == 2 { print $NF }')
cabin_ready() { [[ $(colour $(($1 + 529 * $3)) $(($2 + 157 * $3))) == "$ready_colour" ]]; }
menu_shown() { [[ $(colour $((640 + 476)) $((300 + 200))) == "$menu_colour" ]]; }
page_shown() { [[ $(colour $((560 + 700)) $((240 + 540))) == "srgb(255,253,244)" ]]; }
full_shown() { [[ $(colour 319 59) == black && $(colour 1600 1020) == black && $(colour 400 500) != black ]]; }

KYREL_AO=null "$kyrel" NC >"$work/kyrel.log" 2>&1 &
kpid=$!
pids+=("$kpid")
sleep 2
import -window root -crop 640x480+640+300 +repage "$work/window.png"

# F11: the same picture, each pixel a square of two, centred on black.
key F11
until_true "F11 fills the screen" full_shown
sleep 0.5
import -window root -crop 1280x960+320+60 +repage "$work/full.png"
convert "$work/full.png" -sample 50% "$work/enlarged.png"
differing=$(compare -metric AE "$work/window.png" "$work/enlarged.png" null: 2>&1)
[[ $differing =~ ^[0-9]+$ && $differing -lt 200 ]] || fail "the enlarged cabin differs from the window's in $differing pixels"
xdotool mousemove $((320 + 2 * 103 + 1)) $((60 + 2 * 175 + 1)) click 1
until_true "the enlarged power switch turns the cabin on" cabin_ready 320 60 2
key F11
until_true "F11 again brings the window back" cabin_ready 640 300 1
xdotool mousemove 5 5

# The keys alone: the first Tab rings the first button (E-mail), Shift+Tab from there the last,
# the lever, and the menu opens; Down takes the first chapter, the menu's lever (before its
# way back, the last) opens its page; Escape twice comes back to the cabin.
key Tab
key shift+Tab; key Return
until_true "Return on the lever shows the menu" menu_shown
key Down; key shift+Tab; key shift+Tab; key Return
until_true "Return on the menu's lever shows the first chapter" page_shown
key Escape
until_true "Escape in the viewer brings the menu back" menu_shown
key Escape
until_true "Escape on the menu goes back to the cabin" cabin_ready 640 300 1
kill -0 "$kpid" 2>/dev/null || fail "kyrel ended"
echo "full screen at twice the size, the power switch clicked there, the keyboard walk done"
