#!/usr/bin/env bash
# The install: puts the programs, the demo CD, the desktop entries, the icons and the manual
# pages where a desktop looks for them, under a prefix that is not where the tree ends up
# (DESTDIR), so the installed kyrel must find its demo CD relative to itself.
# Usage: install_test.sh BUILD_DIR. Needs the whole build (every installed file) done.
set -u
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() {
  echo "FAIL: $*"
  failed=1
}

DESTDIR=$work/dest cmake --install "$build" --prefix /opt/kyrel >"$work/install.log" 2>&1 ||
  { cat "$work/install.log"; echo "FAIL: cmake --install"; exit 1; }
root=$work/dest/opt/kyrel

for f in bin/kyrel bin/quomel bin/brevila; do
  [ -x "$root/$f" ] || fail "$f is not installed"
done
for f in share/applications/kyrel.desktop share/applications/quomel.desktop \
         share/applications/brevila.desktop share/icons/hicolor/48x48/apps/kyrel.png \
         share/icons/hicolor/48x48/apps/morv-puzzle.png share/kyrel/cd/BMP/MARCO.BMP \
         share/man/man1/kyrel.1 share/man/man6/quomel.6 share/man/man6/brevila.6; do
  [ -f "$root/$f" ] || fail "$f is not installed"
done

# The browser module, where the installed program looks for it, and nothing of the web
# engine linked into the program itself.
modules=("$root"/lib*/kyrel/libkyrelweb.so "$root"/lib/*/kyrel/libkyrelweb.so)
found=
for m in "${modules[@]}"; do [ -f "$m" ] && found=$m; done
[ -n "$found" ] || fail "the browser module libkyrelweb.so is not installed under lib*/kyrel"
if ldd "$root/bin/kyrel" | grep -q WebEngine; then
  fail "kyrel is linked with the web engine"
fi
# The shipped program has no way to be steered from outside: the script runner of the tests
# is in their build of it alone, and nothing else is installed.
if grep -q KYREL_SCRIPT "$root/bin/kyrel"; then
  fail "kyrel holds the script runner, which injects input"
fi
[ ! -e "$root/bin/kyrel-scripted" ] || fail "the test build kyrel-scripted is installed"

# The installed program, with no display and no sound device.
run() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$root/bin/kyrel" "$@"; }
out=$(run --version) || fail "kyrel --version exits $?"
[[ $out == "kyrel "* ]] || fail "kyrel --version says '$out'"
out=$(run --check "$root/share/kyrel/cd") || fail "kyrel --check on the installed CD exits $?: $out"
[ -z "$out" ] || fail "kyrel --check on the installed CD lists: $out"
# Without a folder, the check takes the CD kyrel would run: the one installed beside it.
out=$(run --check) || fail "kyrel --check on its own CD exits $?: $out"
[ -z "$out" ] || fail "kyrel --check on its own CD lists: $out"
# Moved elsewhere as a whole, it still finds its CD.
mv "$root" "$work/moved"
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$work/moved/bin/kyrel" --check) ||
  fail "a moved kyrel --check exits $?: $out"
mv "$work/moved" "$root"

# The manual pages render without a warning.
if command -v groff >/dev/null; then
  for page in man1/kyrel.1 man6/quomel.6 man6/brevila.6; do
    warnings=$(groff -man -Tutf8 -ww -z "$root/share/man/$page" 2>&1)
    [ -z "$warnings" ] || fail "$page: $warnings"
    name=$(basename "$page"); name=${name%.*}
    groff -man -Tutf8 "$root/share/man/$page" 2>/dev/null | grep -q "^ *$name - " ||
      fail "$page renders no name line"
  done
else
  echo "groff is missing: the pages' rendering is not checked"
fi

[ $failed = 0 ] && echo "install: all present and working"
exit $failed
