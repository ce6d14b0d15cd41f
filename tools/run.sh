#!/usr/bin/env bash
# Sets up the machine, builds Sorn when needed and runs it.
#   tools/run.sh                 the window
#   tools/run.sh '3+x=5' ...     the report of each equation in the terminal (see sorn-cli --help)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/tools/setup.sh" >&2
cmake --preset release -S "$root" >/dev/null
cmake --build "$root/build/release" -j "$(nproc)" >&2
if [ $# -eq 0 ]; then
  if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "run: the window needs a display (DISPLAY or WAYLAND_DISPLAY is not set)." >&2
    echo "run: give an equation for the report in the terminal, e.g. tools/run.sh '3+x=5'," >&2
    echo "run: or start the window on a virtual display: xvfb-run tools/run.sh" >&2
    exit 1
  fi
  exec "$root/build/release/app/Sorn"
else
  exec "$root/build/release/cli/sorn-cli" "$@"
fi
