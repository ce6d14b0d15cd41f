#!/usr/bin/env bash
# Checks the Debian package that tools/package.sh made, as a user's system would meet it:
#   1. lintian finds no error (its warnings and infos are shown);
#   2. its dependencies are runtime packages only;
#   3. apt-get installs it; sorn-cli and sorn (and sorn-web, when the package has it) run from the
#      PATH, and the desktop entry, the icons, the metainfo, the manual pages (and the web service's
#      systemd unit, not enabled) are where the desktop, man (and systemd) look for them;
#   4. apt-get purge removes it again and leaves none of its files behind, also when a check fails.
# Installs into this machine (as root, or through sudo), so it refuses to run while a sorn package
# is installed already.
#   tools/check_package.sh [build/package/sorn_<version>_<architecture>.deb]
set -euo pipefail
cd "$(dirname "$0")/.."
deb=${1:-$(ls build/package/sorn_*.deb 2>/dev/null | head -n 1)}
if [ -z "$deb" ] || [ ! -f "$deb" ]; then
  echo "check_package: no package; make it with tools/package.sh" >&2
  exit 1
fi
deb=$(realpath "$deb")
id=no.sorn.Sorn
version=$(dpkg-deb -f "$deb" Version)

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}
fail() {
  echo "check_package: $*" >&2
  exit 1
}
installed() {
  dpkg-query -W -f='${db:Status-Abbrev}' sorn 2>/dev/null | grep -q '^ii'
}

echo "check_package: lintian"
status=0
tags=$(lintian --fail-on error --display-info "$deb" 2>&1) || status=$?
grep -v 'running with root privileges' <<<"$tags" || true
[ "$status" -eq 0 ] || fail "lintian reports errors"

depends=$(dpkg-deb -f "$deb" Depends)
echo "check_package: Depends: $depends"
if grep -Eq '(-dev|gcc|g\+\+|clang|cmake|ninja|make)([ ,(]|$)' <<<"$depends"; then
  fail "the package depends on build tools: $depends"
fi

if installed; then
  fail "a sorn package is installed on this machine; remove it first (apt-get purge sorn)"
fi

files=()
remove() {
  as_root env DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq sorn >/dev/null 2>&1 || true
}
trap remove EXIT

echo "check_package: apt-get install $deb"
output=$(as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb" 2>&1) ||
  fail "apt-get install failed: $output"
installed || fail "the package did not install"
mapfile -t files < <(dpkg -L sorn | while IFS= read -r path; do [ -d "$path" ] || echo "$path"; done)

[ "$(command -v sorn-cli)" = /usr/bin/sorn-cli ] || fail "sorn-cli is not /usr/bin/sorn-cli on the PATH"
[ "$(command -v sorn)" = /usr/bin/sorn ] || fail "sorn is not /usr/bin/sorn on the PATH"
report=$(sorn-cli '3+x=5') || fail "sorn-cli '3+x=5' failed"
grep -qxF 'Utfall:' <<<"$report" && grep -qxF 'x=2' <<<"$report" || fail "sorn-cli '3+x=5' gave: $report"
shown=$(QT_QPA_PLATFORM=offscreen sorn --version 2>/dev/null) || fail "sorn --version failed"
[ "$shown" = "Sorn $version" ] || fail "sorn --version gave '$shown', not 'Sorn $version'"
[[ "$(sorn-cli --version)" == *" $version" ]] || fail "sorn-cli --version does not name $version"

desktop=/usr/share/applications/$id.desktop
[ -f "$desktop" ] || fail "no desktop entry $desktop"
desktop-file-validate "$desktop" || fail "$desktop is not valid"
grep -qx "Icon=$id" "$desktop" || fail "$desktop does not name the icon $id"
[ -f "/usr/share/icons/hicolor/scalable/apps/$id.svg" ] || fail "no scalable icon"
for size in 16 22 24 32 48 64 128 256; do
  png=/usr/share/icons/hicolor/${size}x${size}/apps/$id.png
  [[ "$(file "$png")" == *"PNG image data, $size x $size,"* ]] || fail "$png is not a $size x $size PNG"
done
[ -f "/usr/share/metainfo/$id.metainfo.xml" ] || fail "no metainfo"
pages=(sorn sorn-cli)
if [ -e /usr/bin/sorn-web ]; then
  pages+=(sorn-web)
  sorn-web --version >/dev/null || fail "sorn-web --version failed"
  unit=/usr/lib/systemd/system/sorn-web.service
  [ -f "$unit" ] || fail "no systemd unit $unit"
  if find /etc/systemd/system -name sorn-web.service 2>/dev/null | grep -q .; then
    fail "installing enabled sorn-web.service"
  fi
fi
for page in "${pages[@]}"; do
  [ -f "/usr/share/man/man1/$page.1.gz" ] || fail "no manual page $page(1)"
done
echo "check_package: installed; ran sorn-cli '3+x=5' and ${pages[*]/%/ --version}; found the desktop entry, icons, metainfo and manual pages"

trap - EXIT
remove
! installed || fail "apt-get purge left the package installed"
for path in "${files[@]}"; do
  [ ! -e "$path" ] || fail "apt-get purge left $path behind"
done
echo "check_package: removed again, none of its ${#files[@]} files left behind"
