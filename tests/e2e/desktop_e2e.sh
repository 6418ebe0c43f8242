#!/usr/bin/env bash
# kyrel on a desktop: a private X display with a window manager that frames dialogs and
# places windows, driven by real pointer and key events through the X server. Checks that
# the task bar knows the program as "Kyrel" of class kyrel, that the About dialog opens with
# F12, stays above the main window when that is clicked, and closes with a click on "Aceptar"
# where the user sees it, that F12 works again after each modal window closes (the About
# dialog, the exit screen by NO), and that the exit screen's NO is hit where it shows; and
# that the lever, the menu's lever and CRUZ take a person from the cabin to a page in the
# viewer and back; and that the window manager's own full-screen command is taken as F11.
# Usage: desktop_e2e.sh KYREL_BINARY. Exits 77 (skipped) without Xvfb, openbox or xdotool.
set -u
kyrel=$1
for tool in Xvfb openbox xdotool xprop xwininfo xdpyinfo import convert; do
  command -v $tool >/dev/null || { echo "skipped: $tool is missing"; exit 77; }
done

source "$(dirname "$0")/x_display.sh"
start_display 1024x768 200
HOME=$work openbox --config-file /dev/null >"$work/wm.log" 2>&1 &
pids+=($!)
sleep 0.5

unset QT_QPA_PLATFORM WAYLAND_DISPLAY
KYREL_AO=null XDG_RUNTIME_DIR=$work "$kyrel" NC >"$work/kyrel.log" 2>&1 &
kpid=$!
pids+=("$kpid")

fail() {
  echo "FAILED: $*"
  echo "--- the program's windows, bottom to top"
  for w in $(xdotool search --class '^kyrel$' 2>/dev/null); do
    echo "$w \"$(xdotool getwindowname "$w")\" $(xwininfo -id "$w" | awk '/Map State|upper-left|Width|Height/ { printf "%s ", $NF }')"
  done
  echo "focused: $(xdotool getwindowfocus 2>/dev/null)"
  [[ -n ${KYREL_E2E_SHOT:-} ]] && import -window root "$KYREL_E2E_SHOT" 2>/dev/null && echo "screen saved in $KYREL_E2E_SHOT"
  echo "--- kyrel's output"; cat "$work/kyrel.log"
  exit 1
}


visible_named() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1; }
is_shown() { [[ -n $(visible_named "$1") ]]; }
is_hidden() { [[ -z $(visible_named "$1") ]]; }
# The top-left corner of a window's client area on the screen.
client_origin() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 } END { print x, y }'
}
kyrel_windows() { xdotool search --onlyvisible --class '^kyrel$' 2>/dev/null; }

until_true "the main window shows" is_shown Kyrel
main=$(visible_named Kyrel)
xprop -id "$main" WM_CLASS | grep -q '"kyrel"' || fail "window class is not kyrel: $(xprop -id "$main" WM_CLASS)"
read -r mx my < <(client_origin "$main")
echo "main window at $mx,$my"

# Clicks a point of a window's client area once the window has settled where the window
# manager put it: on a busy machine the placement can come after the window shows.
click_in() {
  local window=$1 x=$2 y=$3 wx wy wx2 wy2
  for _ in $(seq 50); do
    read -r wx wy < <(client_origin "$window")
    sleep 0.2
    read -r wx2 wy2 < <(client_origin "$window")
    [[ $wx == "$wx2" && $wy == "$wy2" ]] && break
  done
  xdotool mousemove $((wx + x)) $((wy + y)) click 1
}

about_by_click() {
  # Two clicks on one spot within half a second are a double click, whose second press
  # clicks nothing: a person's next visit to the dialog comes later than that.
  sleep 0.6
  xdotool key F12
  until_true "F12 opens the About dialog" is_shown "Acerca de Kyrel"
  # Aceptar is at (127, 220), 75 x 25, in the dialog's client area.
  click_in "$(visible_named "Acerca de Kyrel")" 164 232
  until_true "a click on Aceptar closes the About dialog" is_hidden "Acerca de Kyrel"
}

# The colour the screen shows at a point, as srgb(R,G,B).
# A point of the monitor's frame that only the ready cabin shows lit, and its colour there.
ready_x=529 ready_y=157
ready_colour=$(convert "$(dirname "$kyrel")/cd/BMP/CABINAH.BMP" -crop "1x1+$ready_x+$ready_y" txt:- | awk 'NR == 2 { print $NF }')
cabin_ready() { [[ $(colour $((mx + ready_x)) $((my + ready_y))) == "$ready_colour" ]]; }

about_by_click
about_by_click
xdotool key F12
until_true "F12 opens the About dialog" is_shown "Acerca de Kyrel"
xdotool key Return
until_true "Return closes the About dialog" is_hidden "Acerca de Kyrel"
about_by_click

# A click on the main window while the About dialog waits leaves the dialog above it: the
# main window answers nothing then, and with the dialog raised under it the person would face
# a window that does not answer.
sleep 0.6
xdotool key F12
until_true "F12 opens the About dialog" is_shown "Acerca de Kyrel"
about=$(visible_named "Acerca de Kyrel")
read -r ax ay < <(client_origin "$about")
dialog_colour=$(colour $((ax + 20)) $((ay + 20)))
xdotool mousemove $((mx + 20)) $((my + 300)) click 1
sleep 1
[[ $(colour $((ax + 20)) $((ay + 20))) == "$dialog_colour" ]] ||
  fail "a click on the main window hid the About dialog beneath it"
click_in "$about" 164 232
until_true "a click on Aceptar closes the About dialog" is_hidden "Acerca de Kyrel"

# Power on, wait for the start-up sequence, power off: the exit screen asks; NO keeps the
# program, and F12 still opens the About dialog.
xdotool mousemove $((mx + 103)) $((my + 175)) click 1
until_true "the cabin gets ready" cabin_ready

# The lever opens the section menu. A chapter's title and the lever again show its page in
# the viewer, drawn by the web engine in a window grown to 800 x 600 about its centre. CRUZ
# brings the menu back, and CRUZ on the menu the cabin. The toolkit makes the main window
# anew when the engine first draws into it, so the window is looked up again each time.
menu_x=476 menu_y=200
menu_colour=$(convert "$(dirname "$kyrel")/cd/BMP/MENUL.BMP" -crop "1x1+$menu_x+$menu_y" txt:- | awk 'NR == 2 { print $NF }')
menu_shown() {
  main=$(visible_named Kyrel)
  [[ -n $main ]] || return 1
  read -r mx my < <(client_origin "$main")
  [[ $(colour $((mx + menu_x)) $((my + menu_y))) == "$menu_colour" ]]
}
# The page's own background, below its text.
page_shown() {
  local vx vy
  main=$(visible_named Kyrel)
  [[ -n $main ]] || return 1
  read -r vx vy < <(client_origin "$main")
  [[ $(colour $((vx + 700)) $((vy + 540))) == "srgb(255,253,244)" ]]
}
lever() { sleep 0.6; xdotool mousemove $((mx + 324)) $((my + 416)) click 1; }
lever
until_true "the lever shows the menu" menu_shown
sleep 0.6
click_in "$main" 250 132
lever
until_true "the lever shows the chapter in the viewer" page_shown
sleep 0.6
click_in "$main" 596 35
until_true "CRUZ on the viewer brings the menu back" menu_shown
sleep 0.6
click_in "$main" 431 421
until_true "CRUZ on the menu brings the cabin back" cabin_ready
read -r mx my < <(client_origin "$main")

xdotool mousemove $((mx + 103)) $((my + 175)) click 1
two_windows() { [[ $(kyrel_windows | wc -l) -ge 2 ]]; }
until_true "switching off shows the exit screen" two_windows
salir=$(kyrel_windows | grep -v "^$main\$" | head -1)
xdotool getwindowname "$salir" | grep -qx Kyrel || fail "exit screen named $(xdotool getwindowname "$salir")"
click_in "$salir" 272 210
one_window() { [[ $(kyrel_windows | wc -l) -eq 1 ]]; }
until_true "NO closes the exit screen" one_window
about_by_click

# The window manager's own full-screen command does what F11 does: the window fills the
# screen, the cabin centred on black (at its own size here: twice it would not fit 1024 x 768);
# the command taken back makes it the window it was.
width_of() { xwininfo -id "$1" | awk '/Width:/ { print $2 }'; }
switch=$(colour $((mx + 103)) $((my + 175)))
switch_at() { [[ $(colour $(($1 + 103)) $(($2 + 175))) == "$switch" ]]; }
python3 "$(dirname "$0")/wm_fullscreen.py" "$main" add
whole_screen() { [[ $(width_of "$main") == 1024 && $(colour 5 5) == black ]] && switch_at 192 144; }
until_true "the window manager's full-screen command shows the cabin centred on black" whole_screen
python3 "$(dirname "$0")/wm_fullscreen.py" "$main" remove
a_window_again() {
  [[ $(width_of "$main") == 640 ]] || return 1
  read -r mx my < <(client_origin "$main")
  switch_at "$mx" "$my"
}
until_true "taken back, the cabin is a window again" a_window_again

kill -0 $kpid 2>/dev/null || fail "kyrel ended"
echo "desktop: every check passed"
