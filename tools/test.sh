#!/usr/bin/env bash
# Sets up the machine, checks the code style (tools/format.sh --check), builds everything and runs the whole test
# suite:
#   1. every test (engine, command line, window, installer, desktop entry, metainfo) in the dev build;
#   2. the Debian package: built, checked by lintian, installed into this machine, run and removed again;
#   3. the same tests built with AddressSanitizer and UndefinedBehaviorSanitizer;
#   4. the differential check: generated equations through sorn-cli and the independent reference model;
#   5. each libFuzzer target for a bounded time (SORN_FUZZ_SECONDS, default 60).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
jobs=$(nproc)

echo "== code style"
tools/format.sh --check

echo "== tests"
cmake --preset dev >/dev/null
cmake --build --preset dev -j "$jobs"
ctest --preset dev -j "$jobs"

echo "== the Debian package"
tools/package.sh
tools/check_package.sh

echo "== tests under the sanitizers"
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"
ctest --preset asan -j "$jobs"

echo "== differential check against the reference model"
/usr/bin/python3 tools/oracle/compare.py --cli build/dev/cli/sorn-cli --seed 5 --count 1500 | tail -n 3

echo "== fuzzing"
tools/fuzz.sh "${SORN_FUZZ_SECONDS:-60}"
