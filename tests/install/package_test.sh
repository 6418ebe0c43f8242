#!/usr/bin/env bash
# The Debian package on this very machine: made by CPack from the build, installed with dpkg,
# its files where a desktop looks for them, its programs run from /usr (kyrel checks its demo
# CD, and comes up on a display and stays up; the puzzles start), every shared library they
# load brought by what the package depends on, and then purged without a file or folder of it
# left behind. The machine is left as it was, also when a step fails or the test is stopped.
# Usage: package_test.sh BUILD_DIR. Needs root. Exits 77 (skipped) when not root, without
# dpkg, dpkg-shlibdeps, cpack, xvfb-run or xdotool, or when the machine already has the
# package or any of its files, which the test would replace and then remove.
set -u
build=$1
pkg=kyrel

[ "$(id -u)" = 0 ] || { echo "skipped: installing a package needs root"; exit 77; }
for tool in dpkg dpkg-deb dpkg-query dpkg-shlibdeps cpack xvfb-run xdotool; do
  command -v $tool >/dev/null || { echo "skipped: $tool is missing"; exit 77; }
done
# One run at a time on the machine, also from other build folders or worktrees: another run
# would find the package installed by this one, or purge it under it.
lockdir=/run/lock
[ -d $lockdir ] || lockdir=/tmp
exec 9>$lockdir/kyrel-package-test.lock
flock -w 300 9 || { echo "FAIL: another package test held the machine for 5 minutes"; exit 1; }
status=$(dpkg-query -W -f='${db:Status-Status}' $pkg 2>/dev/null)
if [ -n "$status" ] && [ "$status" != not-installed ]; then
  echo "skipped: the package $pkg is on this machine ($status); dpkg --purge $pkg lets the test run"
  exit 77
fi

work=$(mktemp -d)
chmod 755 "$work"
installing=
touched=
# The package's own folders that are there now.
private_dirs() {
  local dir
  for dir in /usr/share/kyrel /usr/lib/kyrel /usr/lib/*/kyrel /usr/share/doc/kyrel; do
    [ -e "$dir" ] && echo "$dir"
  done
}
cleanup() {
  for f in "$work"/*.pid; do [ -f "$f" ] && kill "$(cat "$f")" 2>/dev/null; done
  if [ -n "$installing" ]; then
    status=$(dpkg-query -W -f='${db:Status-Status}' $pkg 2>/dev/null)
    if [ -n "$status" ] && [ "$status" != not-installed ]; then
      dpkg --purge $pkg >"$work/cleanup.log" 2>&1 ||
        { echo "could not purge $pkg again:"; cat "$work/cleanup.log"; }
    fi
  fi
  # None of the package's own folders was there before the test: what a run left in them goes.
  if [ -n "$touched" ]; then
    for dir in $(private_dirs); do rm -rf "$dir"; done
  fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP
failed=0
fail() {
  echo "FAIL: $*"
  failed=1
}
stop() {
  echo "FAIL: $*"
  exit 1
}

# The package, made beside the test rather than in the build folder.
timeout 420 cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; stop "cpack -G DEB"; }
debs=("$work"/out/*.deb)
[ ${#debs[@]} = 1 ] && [ -f "${debs[0]}" ] || stop "cpack made ${#debs[@]} packages: ${debs[*]}"
deb=${debs[0]}

field() { dpkg-deb -f "$deb" "$1"; }
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$build/CMakeCache.txt")
[ "$(field Package)" = $pkg ] || fail "the package is named '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "the package's version is '$(field Version)', not $version"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] ||
  fail "the package is for '$(field Architecture)'"
for name in Maintainer Section Homepage Description; do
  [ -n "$(field $name)" ] || fail "the package has no $name"
done
depends=$(field Depends)
# The libraries' packages come from dpkg-shlibdeps, and the web engine's helper program with
# them: without it, kyrel would ask to install a browser.
for needed in libqt6widgets6 libqt6webenginecore6 libqt6webenginecore6-bin; do
  [[ ",$depends," =~ [,\ ]$needed[\ ,] ]] || fail "the package does not depend on $needed: $depends"
done

# What the package holds, and which of it the machine has before: nothing but shared folders.
dpkg-deb --fsys-tarfile "$deb" | tar -tf - | sed 's:^\./:/:; s:/$::' | grep '^/.' >"$work/contents"
: >"$work/there-before"
while IFS= read -r path; do
  if [ -d "$path" ]; then
    echo "$path" >>"$work/there-before"
  elif [ -e "$path" ] || [ -L "$path" ]; then
    echo "skipped: $path is on this machine already; the package would replace it"
    exit 77
  fi
done <"$work/contents"
for dir in $(private_dirs); do
  echo "skipped: $dir is on this machine already"
  exit 77
done

installing=1
touched=1
timeout 180 dpkg -i "$deb" >"$work/install.log" 2>&1 || { cat "$work/install.log"; stop "dpkg -i"; }
[ "$(dpkg-query -W -f='${db:Status-Status}' $pkg)" = installed ] || stop "dpkg -i left $pkg not installed"
dpkg -L $pkg | grep '^/' >"$work/listed"
while IFS= read -r path; do
  grep -qxF "$path" "$work/listed" || fail "dpkg -L does not list $path"
  [ -e "$path" ] || fail "$path is not installed"
done <"$work/contents"

# Where a desktop looks.
for f in bin/kyrel bin/quomel bin/brevila; do
  [ -x "/usr/$f" ] || fail "/usr/$f is not installed"
done
for f in applications/kyrel.desktop applications/quomel.desktop applications/brevila.desktop \
         metainfo/io.kyrel.kyrel.metainfo.xml metainfo/io.kyrel.quomel.metainfo.xml \
         metainfo/io.kyrel.brevila.metainfo.xml icons/hicolor/48x48/apps/kyrel.png \
         icons/hicolor/256x256/apps/morv-puzzle.png kyrel/cd/BMP/MARCO.BMP doc/kyrel/copyright; do
  [ -f "/usr/share/$f" ] || fail "/usr/share/$f is not installed"
done
modules=(/usr/lib/kyrel/libkyrelweb.so /usr/lib/*/kyrel/libkyrelweb.so)
found=
for m in "${modules[@]}"; do [ -f "$m" ] && found=$m; done
[ -n "$found" ] || fail "the browser module is not installed under /usr/lib"
if command -v man >/dev/null; then
  for page in kyrel quomel brevila; do
    man -w $page 2>/dev/null | grep -q "^/usr/share/man/man[16]/$page\." || fail "man does not find $page"
  done
fi
# dpkg's trigger of desktop-file-utils writes the desktop's table of types and applications.
if command -v update-desktop-database >/dev/null; then
  grep -q '^application/x-cd-image=.*kyrel\.desktop' /usr/share/applications/mimeinfo.cache 2>/dev/null ||
    fail "once installed, kyrel.desktop is not offered for CD images"
fi

# The programs from /usr, with no display and no sound device.
headless() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM KYREL_AO=null HOME="$work/home" "$@"; }
mkdir -m 700 "$work/home" "$work/run"
out=$(headless /usr/bin/kyrel --check 2>&1) || fail "kyrel --check exits $?: $out"
[ -z "$out" ] || fail "kyrel --check on the installed demo CD lists: $out"
out=$(headless /usr/bin/kyrel --version) || fail "kyrel --version exits $?"
[ "$out" = "kyrel $version" ] || fail "kyrel --version says '$out'"
for game in quomel brevila; do
  out=$(headless /usr/bin/$game --version) || fail "$game --version exits $?: $out"
  [[ ${out,,} == "$game "* ]] || fail "$game --version says '$out'"
done

# On a display of its own, each program comes up with its window and stays up. Without the
# NC argument kyrel checks for the browser first, and asks to install one if it is missing.
cat >"$work/on-display.sh" <<'EOF'
#!/usr/bin/env bash
# Starts PROGRAM, waits for its window named TITLE, then for SECONDS more; keeps its memory map.
set -u
work=$1 program=$2 title=$3 seconds=$4
name=$(basename "$program")
QT_QPA_PLATFORM=xcb KYREL_AO=null HOME=$work/home XDG_RUNTIME_DIR=$work/run \
  "$program" >"$work/$name.log" 2>&1 &
pid=$!
echo $pid >"$work/$name.pid"
trap 'kill $pid 2>/dev/null' EXIT
shown=
for _ in $(seq 600); do
  kill -0 $pid 2>/dev/null || { echo "$name ended before its window showed"; exit 1; }
  shown=$(xdotool search --all --onlyvisible --pid $pid --name "^$title\$" 2>/dev/null)
  [ -n "$shown" ] && break
  sleep 0.1
done
if [ -z "$shown" ]; then
  echo "$name shows no window '$title' within a minute; its windows:"
  for w in $(xdotool search --onlyvisible --pid $pid 2>/dev/null); do xdotool getwindowname "$w"; done
  exit 1
fi
sleep "$seconds"
kill -0 $pid 2>/dev/null || { echo "$name ended after its window showed"; exit 1; }
cp "/proc/$pid/maps" "$work/$name.maps"
for w in $(xdotool search --onlyvisible --pid $pid 2>/dev/null); do
  window=$(xdotool getwindowname "$w")
  [ "$window" = "$title" ] || { echo "$name shows a window '$window' besides its own"; exit 1; }
done
kill $pid
wait $pid 2>/dev/null
rm "$work/$name.pid"
exit 0
EOF
while read -r program title; do
  out=$(timeout 120 xvfb-run -a -s "-screen 0 1024x768x24" \
        bash "$work/on-display.sh" "$work" "$program" "$title" 4 2>&1) ||
    { fail "$program on a display: $out"; cat "$work/$(basename "$program").log" 2>/dev/null; }
done <<'EOF'
/usr/bin/kyrel Kyrel
/usr/bin/quomel MORV Picture Puzzle #1 : Quomel
EOF

# Every shared library the programs loaded comes from the package itself or from a package
# that its dependencies bring (Depends, and for what it opens only when present, the
# packages it recommends): what a fresh machine gets when apt installs the package.
declare -A deps_of providers reach
while IFS=$'\t' read -r name st dep prov; do
  [ "$st" = installed ] || continue
  deps_of[$name]=$dep
  for v in $(tr ',' '\n' <<<"$prov" | sed 's/(.*)//; s/[[:space:]]//g'); do
    providers[$v]+=" $name"
  done
done < <(dpkg-query -W -f='${Package}\t${db:Status-Status}\t${Depends}, ${Pre-Depends}\t${Provides}\n')
# The installed packages that can stand for each name of a dependency field.
satisfying() {
  local d
  for d in $(tr ',|' '\n\n' <<<"$1" | sed 's/(.*)//; s/\[.*\]//; s/:.*//; s/[[:space:]]//g'); do
    [ -n "${deps_of[$d]+x}" ] && echo "$d"
    for p in ${providers[$d]:-}; do echo "$p"; done
  done
}
queue=($pkg $(satisfying "$(dpkg-query -W -f='${Recommends}' $pkg)"))
while [ ${#queue[@]} -gt 0 ]; do
  p=${queue[0]}
  queue=("${queue[@]:1}")
  [ -n "${reach[$p]:-}" ] && continue
  reach[$p]=1
  queue+=($(satisfying "${deps_of[$p]:-}"))
done
mapfile -t libs < <(cat "$work"/*.maps 2>/dev/null | awk '$6 ~ /\.so/ { print $6 }' | sort -u)
[ ${#libs[@]} -gt 0 ] || fail "no shared library was seen loaded"
declare -A owners
# dpkg knows a file by the path its package gives it: /lib/... for what runs as /usr/lib/...
for prefix in "" /usr; do
  while IFS= read -r line; do
    [[ $line == diversion* ]] && continue
    owners[$prefix${line#*: }]=${line%%: *}
  done < <(dpkg -S "${libs[@]#$prefix}" 2>/dev/null)
done
for lib in "${libs[@]}"; do
  list=${owners[$lib]:-}
  [ -n "$list" ] || { fail "$lib is loaded, and no package has it"; continue; }
  ok=
  for owner in ${list//,/ }; do [ -n "${reach[${owner%%:*}]:-}" ] && ok=1; done
  [ -n "$ok" ] || fail "$lib is loaded, and its package ($list) is not among the dependencies"
done

# Removal: nothing of the package left, and the shared folders it used still there.
timeout 180 dpkg --purge $pkg >"$work/purge.log" 2>&1 || { cat "$work/purge.log"; stop "dpkg --purge"; }
installing=
status=$(dpkg-query -W -f='${db:Status-Status}' $pkg 2>/dev/null)
[ -z "$status" ] || [ "$status" = not-installed ] || fail "after dpkg --purge, $pkg is $status"
while IFS= read -r path; do
  if grep -qxF "$path" "$work/there-before"; then
    [ -d "$path" ] || fail "dpkg --purge removed $path, which was there before"
  elif [ -e "$path" ] || [ -L "$path" ]; then
    fail "$path is left after dpkg --purge"
  fi
done <"$work/listed"
for dir in $(private_dirs); do
  grep -qxF "$dir" "$work/listed" || fail "$dir is left after dpkg --purge"
done
if grep -q 'kyrel\.desktop' /usr/share/applications/mimeinfo.cache 2>/dev/null; then
  fail "after dpkg --purge, kyrel.desktop is still offered for a type"
fi

[ $failed = 0 ] && echo "package: installs, runs from /usr with its dependencies, and purges clean"
exit $failed
