#!/usr/bin/env bash
# Installs the packages Sorn needs from Debian's archive.
#   tools/setup.sh             everything: running, packaging and testing (tools/test.sh)
#   tools/setup.sh --run       only what building and running the programs needs (tools/run.sh)
#   tools/setup.sh --package   what running needs and what building the Debian package adds (tools/package.sh)
# Idempotent: when everything is present it installs nothing and takes a moment.
set -euo pipefail

# What building and running the programs needs: compiler, CMake, Ninja, Qt, the header libraries,
# the window's font and the toolkit's Nynorsk texts.
run_packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev libgl-dev
  nlohmann-json3-dev libcli11-dev libutfcpp-dev
  fonts-wine qt6-translations-l10n
  libboost-dev  # Boost.Beast, the HTTP server of sorn-web
)

# What building and checking the Debian package adds: manual pages, icons, the package tools and
# the validators.
package_packages=(
  help2man librsvg2-bin dpkg-dev file
  lintian desktop-file-utils appstream
)

# What testing adds.
test_packages=(
  libgtest-dev libgmock-dev libbenchmark-dev
  libpugixml-dev
  clang-format  # the format check of the test command (tools/format.sh --check)
  clang libclang-rt-14-dev
  locales
  xvfb xauth x11-utils xdotool imagemagick
  python3 python3-numpy gnuplot-nox
  openbox  # a window manager for the window checks under Xvfb
  # sorn-web: its page in headless Chromium driven by Selenium, systemd-analyze for its unit file, and wrk for
  # its load figures (bench/web_load.sh)
  chromium chromium-driver python3-selenium systemd
  wrk
)

case "${1:-}" in
  --run) packages=("${run_packages[@]}") ;;
  --package) packages=("${run_packages[@]}" "${package_packages[@]}") ;;
  "") packages=("${run_packages[@]}" "${package_packages[@]}" "${test_packages[@]}") ;;
  *) echo "usage: tools/setup.sh [--run | --package]" >&2; exit 64 ;;
esac

# One query for all; a package it does not list as installed is missing.
installed=$(dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' "${packages[@]}" 2>/dev/null |
  awk '$1 == "ii" { print $2 }') || true
missing=()
for p in "${packages[@]}"; do
  grep -qxF "$p" <<<"$installed" || missing+=("$p")
done

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  as_root apt-get update -qq
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# For the tests: a locale whose decimal separator is ",", so they can show that numbers never follow
# the locale.
if [ -z "${1:-}" ] && ! locale -a 2>/dev/null | grep -qi '^nb_NO\.utf8$'; then
  echo "setup: generating the nb_NO.UTF-8 locale"
  as_root sed -i 's/^# *nb_NO.UTF-8 UTF-8/nb_NO.UTF-8 UTF-8/' /etc/locale.gen
  grep -q '^nb_NO.UTF-8 UTF-8' /etc/locale.gen || echo 'nb_NO.UTF-8 UTF-8' | as_root tee -a /etc/locale.gen >/dev/null
  as_root locale-gen >/dev/null
fi
