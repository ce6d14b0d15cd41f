#!/usr/bin/env bash
# Takes docs/screenshot.png: starts Sorn on a virtual X server the size of its window, types an
# equation, presses Enter, rests the mouse on the power button "/" until its tool tip shows and
# photographs the screen.
#   tools/screenshot.sh [EQUATION]     (default: (3+x)·2=8)
# SORN=path/to/Sorn picks the program; by default the release build, built when missing.
# Needs xvfb, xauth, xdotool and imagemagick (tools/setup.sh installs them).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

# The part that runs inside the virtual server (xvfb-run sets DISPLAY): this script again.
if [ "${1:-}" = "--inside" ]; then
  sorn="$2" equation="$3" out="$4"
  "$sorn" &
  pid=$!
  status=0
  if xdotool search --sync --onlyvisible --name '^Sorn$' >/dev/null \
      && sleep 1 \
      && xdotool mousemove 400 18 click 1 \
      && xdotool type --delay 40 "$equation" \
      && xdotool key Return \
      && sleep 1 \
      && xdotool mousemove 150 46 \
      && sleep 2 \
      && import -window root "$out"; then
    echo "screenshot: wrote $out"
  else
    echo "screenshot: failed" >&2
    status=1
  fi
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  exit "$status"
fi

equation="${1:-(3+x)·2=8}"
sorn="${SORN:-$root/build/release/app/Sorn}"
out="$root/docs/screenshot.png"

if [ ! -x "$sorn" ]; then
  cmake --preset release -S "$root" >/dev/null
  cmake --build "$root/build/release" --target Sorn >&2
fi
mkdir -p "$(dirname "$out")"

# The screen is exactly the window's client area; the window opens centred, so it fills it.
timeout 120 xvfb-run --auto-servernum --server-args="-screen 0 851x704x24" \
  "$root/tools/screenshot.sh" --inside "$sorn" "$equation" "$out"
