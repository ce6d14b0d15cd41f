#!/usr/bin/env bash
# Builds the libFuzzer targets and runs each for a bounded time on a corpus seeded from the test tables.
#   tools/fuzz.sh [SECONDS_PER_TARGET]    (default 60; a longer local run: tools/fuzz.sh 600)
# A find is written to build/fuzz/finds/; keep it as a regression case under fuzz/regressions/<target>/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"
work=build/fuzz/run
rm -rf "$work"; mkdir -p "$work/solve" "$work/jsonl" build/fuzz/finds
python3 tools/fuzz_seeds.py fuzz/seeds/solve.txt bench/data/equations.sorn.txt "$work/solve" "$work/jsonl"
for target in solve jsonl; do
  binary=build/fuzz/fuzz/fuzz_$target
  [ -x "$binary" ] || continue
  extra=()
  [ -d "fuzz/regressions/$target" ] && extra+=("fuzz/regressions/$target")
  echo "fuzz_$target: ${seconds}s"
  "$binary" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -print_final_stats=1 \
    -artifact_prefix=build/fuzz/finds/"$target"- "$work/$target" "${extra[@]}" 2>&1 | tail -n 25
done
