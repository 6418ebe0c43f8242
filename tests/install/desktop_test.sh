#!/usr/bin/env bash
# The desktop entries as a desktop reads them once installed: accepted by desktop-file-validate
# without a word, each naming a program and an icon that the install puts in place, kyrel's
# the one a file manager picks for CD images, and each started as a desktop starts it, so
# that kyrel gets --cd with a CD image and nothing at all from the menu.
# Usage: desktop_test.sh BUILD_DIR. Exits 77 (skipped) without desktop-file-validate.
set -u
build=$1
for tool in desktop-file-validate update-desktop-database; do
  command -v $tool >/dev/null || { echo "skipped: $tool is missing (desktop-file-utils)"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() {
  echo "FAIL: $*"
  failed=1
}

DESTDIR=$work/dest cmake --install "$build" --prefix /usr >"$work/install.log" 2>&1 ||
  { cat "$work/install.log"; echo "FAIL: cmake --install"; exit 1; }
root=$work/dest/usr
apps=$root/share/applications

# The value of a key of an entry's main group.
value() { sed -n "/^\[Desktop Entry\]/,/^\[/s/^$2=//p" "$1" | head -1; }

for program in kyrel quomel brevila; do
  entry=$apps/$program.desktop
  [ -f "$entry" ] || { fail "$program.desktop is not installed"; continue; }
  # Hints count too: each is something a menu shows wrongly.
  out=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate rejects $program.desktop"
  [ -z "$out" ] || fail "desktop-file-validate on $program.desktop: $out"
  tryexec=$(value "$entry" TryExec)
  [ "$tryexec" = "$program" ] && [ -x "$root/bin/$tryexec" ] ||
    fail "$program.desktop: TryExec '$tryexec' is not the installed $program"
  icon=$(value "$entry" Icon)
  for size in 16 32 48 256; do
    [ -f "$root/share/icons/hicolor/${size}x${size}/apps/$icon.png" ] ||
      fail "$program.desktop: its icon '$icon' is not installed at ${size}x${size}"
  done
done

# What a file manager offers for a CD image or a cue sheet: the cache that
# update-desktop-database writes from the entries.
update-desktop-database "$apps" || fail "update-desktop-database on the installed entries"
for type in application/x-cd-image application/x-cue; do
  grep -q "^$type=.*kyrel\.desktop" "$apps/mimeinfo.cache" 2>/dev/null ||
    fail "kyrel.desktop is not offered for $type"
done

# Each entry started as the desktop starts it (GLib's launcher, the one GNOME and most file
# managers use), with stand-ins on the PATH that write down the arguments they get.
if command -v gio >/dev/null; then
  mkdir "$work/path"
  for program in kyrel quomel brevila; do
    cat >"$work/path/$program" <<EOF
#!/bin/sh
{ printf '%s' "\$(basename "\$0")"; for a in "\$@"; do printf ' [%s]' "\$a"; done; echo; } >"$work/started.tmp"
mv "$work/started.tmp" "$work/started"
EOF
    chmod +x "$work/path/$program"
  done
  # Starts ENTRY with FILE..., and checks the stand-in's line against EXPECTED.
  launch() {
    local entry=$1 expected=$2
    shift 2
    rm -f "$work/started"
    PATH=$work/path:$PATH gio launch "$apps/$entry" "$@" >"$work/gio.log" 2>&1 ||
      { fail "gio launch $entry $*: $(cat "$work/gio.log")"; return; }
    for _ in $(seq 100); do [ -f "$work/started" ] && break; sleep 0.1; done
    local got
    got=$(cat "$work/started" 2>/dev/null)
    [ "$got" = "$expected" ] || fail "$entry started with ${*:-no file} runs '$got', not '$expected'"
  }
  launch kyrel.desktop "kyrel"
  image="$work/a \"CD\" of \$HOME's.iso"
  : >"$image"
  launch kyrel.desktop "kyrel [--cd] [$image]" "$image"
  launch quomel.desktop "quomel"
  launch brevila.desktop "brevila"
else
  echo "gio is missing (libglib2.0-bin): the entries are not started"
fi

[ $failed = 0 ] && echo "desktop entries: valid, complete and started as a desktop starts them"
exit $failed
