#!/usr/bin/env bash
# Checks the window as a user meets it, on a virtual X server with a window manager (Openbox):
# after "Om" twice and a click on the main window both About boxes are still shown above it, and
# Escape closes the active box only. Prints what it sees; exits 1 on the first failed check.
#   tools/window_check.sh
# SORN=path/to/Sorn picks the program; by default the release build, built when missing.
# Needs xvfb, xauth, x11-utils, xdotool and openbox (tools/setup.sh installs them).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

# The part that runs inside the virtual server (xvfb-run sets DISPLAY): this script again.
if [ "${1:-}" = "--inside" ]; then
  sorn="$2"
  fail() { echo "window check: FAILED: $*" >&2; exit 1; }

  openbox --config-file /dev/null >/dev/null 2>&1 &
  wm=$!
  for _ in $(seq 50); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
  done
  xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' || fail "the window manager did not start"

  "$sorn" &
  app=$!
  trap 'kill "$app" "$wm" 2>/dev/null; wait 2>/dev/null' EXIT
  main=$(xdotool search --sync --onlyvisible --name '^Sorn$' | head -n 1)
  sleep 1

  # Client windows of Sorn from bottom to top, as the window manager stacks them.
  stacking() { xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/, / /g'; }
  # The About boxes: Sorn's 319 x 176 client windows that are mapped, bottom to top.
  boxes() {
    local w
    for w in $(stacking); do
      if xwininfo -id "$w" 2>/dev/null | grep -q 'Map State: IsViewable' \
          && [ "$(xdotool getwindowgeometry "$w" | sed -n 's/.*Geometry: //p')" = "319x176" ]; then
        printf '%s ' "$((w))"
      fi
    done
  }
  # 0 when window $1 is stacked above window $2.
  above() {
    local order; order=" $(for w in $(stacking); do printf '%s ' "$((w))"; done)"
    local a="${order%% $(($1)) *}" b="${order%% $(($2)) *}"
    [ ${#a} -gt ${#b} ]
  }

  # "Om" is at 809, 36 (34 x 21) in the main window; the report box fills 8, 63 to 843, 696.
  xdotool mousemove --window "$main" 826 46 click 1
  sleep 0.5
  xdotool mousemove --window "$main" 826 46 click 1
  sleep 0.5
  xdotool mousemove --window "$main" 60 600 click 1
  sleep 0.5
  read -r -a open <<<"$(boxes)"
  [ "${#open[@]}" -eq 2 ] || fail "after Om twice and a click on the main window, ${#open[@]} About boxes are shown"
  for box in "${open[@]}"; do
    above "$box" "$main" || fail "About box $box is below the main window"
    xprop -id "$box" WM_TRANSIENT_FOR _NET_WM_WINDOW_TYPE | sed 's/^/  /'
  done
  active=$(xdotool getactivewindow)
  [ "$((active))" -eq "$((main))" ] || fail "the click did not activate the main window"
  echo "window check: both About boxes shown above the active main window"

  # Activate the upper box with a click on its face, away from "Lukk", and press Escape.
  top="${open[1]}"
  xdotool mousemove --window "$top" 150 100 click 1
  sleep 0.5
  [ "$(($(xdotool getactivewindow)))" -eq "$top" ] || fail "a click on the About box did not activate it"
  xdotool key Escape
  sleep 0.5
  read -r -a left <<<"$(boxes)"
  [ "${#left[@]}" -eq 1 ] && [ "${left[0]}" = "${open[0]}" ] || fail "Escape left the boxes ${left[*]:-none}"
  above "${left[0]}" "$main" || fail "the other About box fell below the main window"
  echo "window check: Escape closed the active About box; the other stays above the main window"

  xdotool key --window "$main" Escape
  sleep 0.3
  [ "$(boxes)" = "${left[0]} " ] || fail "Escape in the main window closed an About box"
  echo "window check: passed"
  exit 0
fi

sorn="${SORN:-$root/build/release/app/Sorn}"
if [ ! -x "$sorn" ]; then
  cmake --preset release -S "$root" >/dev/null
  cmake --build "$root/build/release" --target Sorn >&2
fi
timeout 120 xvfb-run --auto-servernum --server-args="-screen 0 1280x1024x24" \
  "$root/tools/window_check.sh" --inside "$sorn"
