#!/usr/bin/env bash
# The software catalog's entries as installed: each accepted by appstreamcli with no error,
# warning or remark, and the installed tree as a whole too (its entries against the desktop
# entries and icons beside them); each entry's release the version the program reports, and
# each screenshot one of the pictures in docs/, where the catalog will download it from.
# The project has no public address yet, so the validators do not go on the network: they
# would only find that the placeholder addresses do not resolve.
# Usage: metainfo_test.sh BUILD_DIR SOURCE_DIR. Exits 77 (skipped) without appstreamcli.
set -u
build=$1
source=$2
command -v appstreamcli >/dev/null || { echo "skipped: appstreamcli is missing (appstream)"; exit 77; }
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

docs_url=$(sed -n 's/^KYREL_DOCS_URL:[A-Z]*=//p' "$build/CMakeCache.txt")
[ -n "$docs_url" ] || fail "the build has no KYREL_DOCS_URL"

for program in kyrel quomel brevila; do
  id=io.kyrel.$program
  file=$root/share/metainfo/$id.metainfo.xml
  [ -f "$file" ] || { fail "$id.metainfo.xml is not installed"; continue; }
  out=$(appstreamcli validate --no-net --strict "$file" 2>&1) ||
    fail "appstreamcli rejects $id.metainfo.xml: $out"

  launchable=$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' "$file")
  [ "$launchable" = "$program.desktop" ] && [ -f "$root/share/applications/$launchable" ] ||
    fail "$id: the launchable '$launchable' is not the installed $program.desktop"

  # The version every program of the package reports: kyrel's own.
  release=$(sed -n 's:.*<release version="\([^"]*\)".*:\1:p' "$file")
  version=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$root/bin/kyrel" --version)
  [ "$version" = "kyrel $release" ] ||
    fail "$id: the release is '$release', but the installed kyrel says '$version'"

  images=$(grep -o '<image>[^<]*</image>' "$file" | sed 's:</\?image>::g')
  [ -n "$images" ] || fail "$id has no screenshot"
  for url in $images; do
    case $url in
      "$docs_url"/*) [ -f "$source/docs/${url#"$docs_url"/}" ] || fail "$id: $url is no file in docs/" ;;
      *) fail "$id: the screenshot $url is not under $docs_url" ;;
    esac
  done
done

# The tree: the entries beside the desktop entries and icons they name.
out=$(appstreamcli validate-tree --no-net --strict "$work/dest" 2>&1) ||
  fail "appstreamcli rejects the installed tree: $out"

[ $failed = 0 ] && echo "metainfo: valid, versioned as the program and with screenshots from docs/"
exit $failed
