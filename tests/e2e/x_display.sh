# What the tests on a private X display share; sourced, not run. The sourcing script defines
# fail() (which prints what it knows and exits 1) and, once the program runs, kpid.
#
#   work            a temporary folder, removed at exit with every process in pids
#   start_display SIZE FIRST
#                   a private Xvfb of SIZE (WxH) on the first free display number from FIRST
#                   on (the lock file is taken atomically by the server itself); sets DISPLAY
#   colour X Y      the screen's colour at X, Y as ImageMagick names it (black, srgb(...))
#   until_true WHAT COMMAND...
#                   waits up to a minute for COMMAND to hold; fails with WHAT, or when the
#                   program ends first

# Under AddressSanitizer: the web engine's own code, built without it, frees some objects
# with another size than it made them with; everything else is still checked.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}new_delete_type_mismatch=0"

work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

start_display() {
  local size=$1 first=$2 n xpid
  for n in $(seq "$first" $((first + 99))); do
    [[ -e /tmp/.X$n-lock || -e /tmp/.X11-unix/X$n ]] && continue
    Xvfb ":$n" -screen 0 "${size}x24" -nolisten tcp >"$work/xvfb.log" 2>&1 &
    xpid=$!
    export DISPLAY=":$n"
    for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; kill -0 $xpid 2>/dev/null || break; sleep 0.05; done
    xdpyinfo >/dev/null 2>&1 && break
  done
  pids+=("$xpid")
}

colour() { import -window root -crop "1x1+$1+$2" txt:- 2>/dev/null | awk 'NR == 2 { print $NF }'; }

until_true() {
  local what=$1; shift
  for _ in $(seq 600); do
    "$@" && return 0
    kill -0 "$kpid" 2>/dev/null || fail "kyrel ended while waiting for: $what"
    sleep 0.1
  done
  fail "$what"
}
