#!/usr/bin/env bash
# Installs every package Sorn needs to build, test and run, from Debian's archive.
# Idempotent: when everything is present it installs nothing and takes a second.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libpugixml-dev
  nlohmann-json3-dev libcli11-dev libutfcpp-dev
  clang libclang-rt-14-dev
  fonts-wine locales
  xvfb xauth x11-utils xdotool imagemagick
  python3 python3-numpy gnuplot-nox
  qt6-translations-l10n openbox  # the toolkit's Nynorsk texts; a window manager for the window checks under Xvfb
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  as_root apt-get update -qq
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# A locale whose decimal separator is ",", so the tests can show that numbers never follow the locale.
if ! locale -a 2>/dev/null | grep -qi '^nb_NO\.utf8$'; then
  echo "setup: generating the nb_NO.UTF-8 locale"
  as_root sed -i 's/^# *nb_NO.UTF-8 UTF-8/nb_NO.UTF-8 UTF-8/' /etc/locale.gen
  grep -q '^nb_NO.UTF-8 UTF-8' /etc/locale.gen || echo 'nb_NO.UTF-8 UTF-8' | as_root tee -a /etc/locale.gen >/dev/null
  as_root locale-gen >/dev/null
fi
