#!/usr/bin/env bash
# The demo CD read straight from its image, walked as a person walks it, against the same
# walk on the CD's folder: on a private X display, real pointer events through the X server,
# the power switch, the lever, the menu's first chapter, a picture and the movie. The page
# and the picture must come out pixel for pixel as from the folder, and the movie must show.
# Usage: image_walk_e2e.sh KYREL_BINARY. Exits 77 (skipped) without Xvfb, xdotool or
# genisoimage.
set -u
kyrel=$1
cd_folder=$(dirname "$kyrel")/cd
for tool in Xvfb xdotool xdpyinfo import convert compare genisoimage; do
  command -v $tool >/dev/null || { echo "skipped: $tool is missing"; exit 77; }
done

source "$(dirname "$0")/x_display.sh"

genisoimage -quiet -J -R -V KYREL -o "$work/kyrel.iso" "$cd_folder" || { echo "FAILED: genisoimage"; exit 1; }

start_display 1024x768 300
unset QT_QPA_PLATFORM WAYLAND_DISPLAY

fail() {
  echo "FAILED: $*"
  echo "--- kyrel's output"; cat "$work/kyrel.log" 2>/dev/null
  exit 1
}
# With no window manager the window sits where the program centres it: 640 x 480 at
# (192, 144), 800 x 600 at (112, 84) while the viewer shows.
ready_colour=$(convert "$cd_folder/BMP/CABINAH.BMP" -crop "1x1+529+157" txt:- | awk 'NR == 2 { print $NF }')
menu_colour=$(convert "$cd_folder/BMP/MENUL.BMP" -crop "1x1+476+200" txt:- | awk 'NR == 2 { print $NF }')
cabin_ready() { [[ $(colour $((192 + 529)) $((144 + 157))) == "$ready_colour" ]]; }
menu_shown() { [[ $(colour $((192 + 476)) $((144 + 200))) == "$menu_colour" ]]; }
page_shown() { [[ $(colour $((112 + 700)) $((84 + 540))) == "srgb(255,253,244)" ]]; }
# The picture centred on black: the middle of the view is neither black nor the blank sheet.
picture_shown() {
  local c; c=$(colour 512 390)
  [[ $c != "srgb(0,0,0)" && $c != "srgb(255,255,255)" && -n $c ]]
}
movie_shown() {
  local c; c=$(colour 512 330)
  [[ $c != "srgb(0,0,0)" && $c != "srgb(255,255,255)" && -n $c ]]
}
click() { xdotool mousemove "$1" "$2" click 1; }
lever() { sleep 0.6; click $((192 + 324)) $((144 + 416)); }
cruz() { sleep 0.6; click $((112 + 596)) $((84 + 35)); until_true "CRUZ brings the menu back" menu_shown; }
# The view's rectangle on the screen.
view() { import -window root -crop 708x502+159+139 +repage "$1"; }

# One walk of the CD given to kyrel; its pictures go to the folder named.
walk() {
  local cd=$1 out=$2
  mkdir -p "$out"
  KYREL_AO=null XDG_RUNTIME_DIR=$work/run-$(basename "$out") "$kyrel" --cd "$cd" NC \
    >"$work/kyrel.log" 2>&1 &
  kpid=$!
  pids+=("$kpid")
  mkdir -p "$work/run-$(basename "$out")"; chmod 700 "$work/run-$(basename "$out")"
  sleep 1.5
  click $((192 + 103)) $((144 + 175))
  until_true "the cabin gets ready" cabin_ready
  lever
  until_true "the lever shows the menu" menu_shown
  sleep 0.6; click $((192 + 250)) $((144 + 132)); lever
  until_true "the first chapter shows" page_shown
  sleep 1; view "$out/page.png"
  cruz
  sleep 0.6; click $((192 + 250)) $((144 + 196)); lever
  until_true "the first picture shows" picture_shown
  sleep 1; view "$out/picture.png"
  cruz
  sleep 0.6; click $((192 + 250)) $((144 + 276)); lever
  until_true "the movie shows" movie_shown
  kill "$kpid"; wait "$kpid" 2>/dev/null
}

walk "$cd_folder" "$work/folder"
walk "$work/kyrel.iso" "$work/image"
for shot in page picture; do
  differing=$(compare -metric AE "$work/folder/$shot.png" "$work/image/$shot.png" null: 2>&1)
  [[ $differing == 0 ]] || {
    [[ -n ${KYREL_E2E_SHOT:-} ]] && cp "$work/folder/$shot.png" "$KYREL_E2E_SHOT-folder-$shot.png" &&
      cp "$work/image/$shot.png" "$KYREL_E2E_SHOT-image-$shot.png"
    fail "the $shot from the image differs from the folder's in $differing pixels"
  }
done
echo "image walk: the page and the picture equal to the folder's, the movie shown"
