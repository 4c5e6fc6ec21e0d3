#!/bin/sh
# Installs every Debian package needed to build, run and test the program.
# Safe to run again; works as root or as a user with sudo.
set -eu

# python3-scipy serves only bench/scipy_channel.py, which is run by hand; no build or test
# needs it. dpkg-dev and file serve the package's library scan (tools/package.sh).
PACKAGES="qt6-base-dev qt6-serialport-dev qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools \
libqt6svg6 libxkbcommon-dev libhidapi-dev libcjson-dev libxlsxwriter-dev libudev-dev \
libgtest-dev libgmock-dev libbenchmark-dev cmake ninja-build pkg-config g++ ccache \
clang libclang-rt-14-dev xvfb xauth fonts-liberation fonts-noto-cjk poppler-utils \
python3-openpyxl python3-scipy dpkg-dev file"

if [ "$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi

missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done

if [ -n "$missing" ]; then
    export DEBIAN_FRONTEND=noninteractive
    $SUDO apt-get update -q
    # shellcheck disable=SC2086
    $SUDO apt-get install -y -q --no-install-recommends $missing
fi
