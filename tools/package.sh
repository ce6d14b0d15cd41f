#!/usr/bin/env bash
# Builds the Debian package build/package/sorn_<version>_<architecture>.deb: installs what
# packaging needs (tools/setup.sh --package), makes a release build with the manual pages and icons
# and Debian's hardening flags, and packs it with CPack. Prints the package's path last.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh --package

export DEB_BUILD_MAINT_OPTIONS=hardening=+all
flags() { dpkg-buildflags --get "$1"; }
cmake --preset package >/dev/null \
  -DCMAKE_CXX_FLAGS="$(flags CPPFLAGS) $(flags CXXFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(flags LDFLAGS)"
cmake --build --preset package -j "$(nproc)"

rm -f build/package/sorn_*.deb
cpack --preset package >/dev/null
ls build/package/sorn_*.deb
