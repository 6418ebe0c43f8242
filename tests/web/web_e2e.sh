#!/usr/bin/env bash
# Runs a test program on a private X server of its own.
# Usage: web_e2e.sh TEST_PROGRAM [ARGUMENT]... Exits 77 (skipped) without Xvfb.
set -u
command -v Xvfb >/dev/null || { echo "skipped: Xvfb is missing"; exit 77; }
work=$(mktemp -d)
xpid=
cleanup() {
  [ -n "$xpid" ] && kill "$xpid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# The server picks a free display and writes its number once it accepts clients.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xpid=$!
exec 3>&-
for _ in $(seq 600); do
  [ -s "$work/display" ] && break
  kill -0 "$xpid" 2>/dev/null || { cat "$work/xvfb.log"; echo "Xvfb did not start"; exit 1; }
  sleep 0.1
done
[ -s "$work/display" ] || { echo "Xvfb gave no display"; exit 1; }

# Under AddressSanitizer: the engine's own code, built without it, frees some objects with
# another size than it made them with; everything else is still checked.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}new_delete_type_mismatch=0"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
export DISPLAY=":$(head -n1 "$work/display")"
export HOME=$work XDG_RUNTIME_DIR=$work XDG_CACHE_HOME=$work/cache
"$@"
