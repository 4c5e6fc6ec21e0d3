#!/bin/sh
# Checks a built package the way a user meets it, on this machine, as root: its metadata
# and the package itself pass the validators, it installs with its dependencies, the
# installed program answers and shows its window under the offscreen platform, and
# removing the package leaves none of its files behind.
# Usage: packaging/check.sh build/r4m-t_<version>_<arch>.deb
set -eu
deb=$(realpath "$1")
export DEBIAN_FRONTEND=noninteractive

missing=""
for p in desktop-file-utils appstream lintian; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
    apt-get update -q
    # shellcheck disable=SC2086
    apt-get install -y -q --no-install-recommends $missing
fi

lintian --fail-on error "$deb"

apt-get install -y -q --no-install-recommends "$deb"
files=$(mktemp)
trap 'rm -f "$files"' EXIT
dpkg -L r4m-t > "$files"

desktop-file-validate /usr/share/applications/r4m-t.desktop
appstreamcli validate --no-net /usr/share/metainfo/*.R4MT.metainfo.xml
test -f /usr/lib/udev/rules.d/70-r4m-t.rules
test -f /usr/share/icons/hicolor/256x256/apps/r4m-t.png

# The installed program, started from a folder of its own as the menu would start it.
r4m-t --version
run=$(mktemp -d)
(cd "$run" && HOME="$run" QT_QPA_PLATFORM=offscreen timeout 60 r4m-t --quit-after-start)
rm -rf "$run"

apt-get purge -y -q r4m-t
left=0
while IFS= read -r path; do
    # The folders the package shares with others (/usr, /usr/share/...) stay.
    if [ -e "$path" ] && [ ! -d "$path" ]; then
        echo "left behind: $path" >&2
        left=1
    fi
done < "$files"
for dir in /usr/share/doc/r4m-t; do
    [ ! -e "$dir" ] || { echo "left behind: $dir" >&2; left=1; }
done
[ "$left" -eq 0 ]
echo "package check passed: $(basename "$deb")"
