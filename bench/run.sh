#!/usr/bin/env bash
# Runs the whole benchmark suite and refreshes the figures of bench/README.md: builds the bench preset
# (Release), runs the Google Benchmark suite into build/bench/results/, measures peak memory of each scaling
# family, the sorn-cli --jsonl throughput and sorn-web under load (web_load.sh), draws bench/scaling.png and
# prints the summary tables.
# Needs the Debian packages of tools/setup.sh and gnuplot-nox for the plot.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
cmake --preset bench >/dev/null
cmake --build --preset bench
out=build/bench/results
mkdir -p "$out"

# Typical equations and large inputs; then the scaling families, five times each (the summary takes the best).
build/bench/bench/sorn_bench --benchmark_filter='-BM_Family' \
  --benchmark_out="$out/solve_bench.json" --benchmark_out_format=json | tee "$out/solve_bench.txt"
build/bench/bench/sorn_bench --benchmark_filter='BM_Family' --benchmark_repetitions=5 \
  --benchmark_out="$out/families.json" --benchmark_out_format=json | tee "$out/families.txt"

{
  echo "family n report_bytes max_rss_bytes limit_bytes"
  for family in SumOfOnes MovedOperands ProductChain NestedLayers SumOfProducts LongNumber; do
    for n in 250 500 1000 2000 4000; do
      build/bench/bench/sorn_peak_memory "$family" "$n" |
        awk '{ printf "%s %s %s %s %d\n", $1, $2, $3, $4, 3 * $3 + 20 * 1024 * 1024 }'
    done
  done
} | tee "$out/peak_memory.txt"

{
  bench/cli_throughput.sh build/bench/cli/sorn-cli
  THREADS=1 bench/cli_throughput.sh build/bench/cli/sorn-cli
} | tee "$out/cli_throughput.txt"
bench/web_load.sh build/bench/web/sorn-web build/bench/cli/sorn-cli | tee "$out/web_load.txt"

python3 bench/plot_scaling.py "$out/families.json" bench/scaling.png
echo "plot: bench/scaling.png"
python3 bench/summarize.py "$out" | tee "$out/summary.md"
