#!/bin/sh
# Builds sorn-cli from a clean clone of the committed main and runs the differential check.
#   tools/oracle/compare.sh [compare.py options]     e.g. --seed 31 --count 6000
set -eu
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
clone=${SORN_ORACLE_CLONE:-/tmp/oracle-main}
rm -rf "$clone"
git clone -q "$repo" "$clone"
cmake -S "$clone" -B "$clone/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSORN_BUILD_GUI=OFF \
  -DSORN_BUILD_TESTS=OFF >/dev/null
cmake --build "$clone/build" -j2 --target sorn-cli >/dev/null
exec /usr/bin/python3 "$here/compare.py" --cli "$clone/build/cli/sorn-cli" "$@"
