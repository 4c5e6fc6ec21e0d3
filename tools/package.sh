#!/bin/sh
# Installs what is missing, builds the program and makes its Debian package
# (build/r4m-t_<version>-1_<arch>.deb), ready for `apt-get install ./build/r4m-t_*.deb`.
set -eu
cd "$(dirname "$0")/.."
./tools/install-deps.sh
# The package needs only the program: its install step builds nothing else.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON
cmake --build build --target r4m-t r4m-t-docs
(cd build && cpack -G DEB)
ls build/r4m-t_*.deb
