#!/usr/bin/env bash
# Throughput of `sorn-cli --jsonl` on typical equations: the corpus of bench/data repeated to COUNT requests
# (100,000 unless given), optional signs hidden, answered into /dev/null.
# Usage: bench/cli_throughput.sh [path/to/sorn-cli] [COUNT]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cli=${1:-$here/../build/bench/cli/sorn-cli}
count=${2:-100000}
[ -x "$cli" ] || { echo "no sorn-cli at $cli (build the bench preset first)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# One JSON request per line; a "\" of an equation is escaped as "\\".
awk -v count="$count" '
  NF { gsub(/\\/, "\\\\"); corpus[n++] = $0 }
  END { for (i = 0; i < count; ++i) printf "{\"Text\": \"%s\", \"ShowOptionalSigns\": false}\n", corpus[i % n] }
' "$here/data/equations.sorn.txt" > "$work/requests.jsonl"

start=$(date +%s%N)
"$cli" --jsonl < "$work/requests.jsonl" > "$work/answers.jsonl" || true  # exit 1 when some equation is refused
end=$(date +%s%N)

answers=$(wc -l < "$work/answers.jsonl")
[ "$answers" -eq "$count" ] || { echo "expected $count answers, got $answers" >&2; exit 1; }
awk -v n="$count" -v ns="$((end - start))" 'BEGIN {
  printf "sorn-cli --jsonl: %d requests in %.3f s: %.0f equations per second\n", n, ns / 1e9, n / (ns / 1e9) }'
