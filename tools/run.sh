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
  exec "$root/build/release/app/Sorn"
else
  exec "$root/build/release/cli/sorn-cli" "$@"
fi
