#!/usr/bin/env bash
# The program as a screen reader sees it: on a private X display and a private session bus
# with the desktop's accessibility bus, the real program's tree is read over AT-SPI and its
# actions are used (accessibility_tree.py says what is checked).
# Usage: accessibility_e2e.sh KYREL_BINARY. Exits 77 (skipped) without Xvfb, xdotool, the
# session bus or Python's AT-SPI binding.
set -u
kyrel=$1
here=$(cd "$(dirname "$0")" && pwd)
python=/usr/bin/python3
if [[ -z ${KYREL_E2E_SESSION_BUS:-} ]]; then
  for tool in Xvfb xdotool xdpyinfo import dbus-run-session; do
    command -v $tool >/dev/null || { echo "skipped: $tool is missing"; exit 77; }
  done
  "$python" -c "import pyatspi" 2>/dev/null || { echo "skipped: python3-pyatspi is missing"; exit 77; }
  # Again, inside a session bus of its own; the bus's own chatter left out.
  KYREL_E2E_SESSION_BUS=1 exec dbus-run-session -- "$0" "$@" \
    2> >(grep -v -e 'fd limit' -e 'Activating service' -e 'Successfully activated' >&2)
fi

fail() {
  echo "FAILED: $*"
  echo "--- kyrel's output"; cat "$work/kyrel.log"
  exit 1
}
source "$here/x_display.sh"
start_display 1024x768 400
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 KYREL_AO=${KYREL_AO:-null}
export XDG_RUNTIME_DIR="$work/run"; mkdir -p -m 700 "$XDG_RUNTIME_DIR"
"$kyrel" NC >"$work/kyrel.log" 2>&1 &
kpid=$!
pids+=("$kpid")
timeout 60 "$python" "$here/accessibility_tree.py" || fail "the accessibility tree"
