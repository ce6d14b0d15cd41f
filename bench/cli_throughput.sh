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
# One JSON request per line, written by a JSON library so that every "\" and '"' is escaped.
python3 - "$here/data/equations.sorn.txt" "$count" > "$work/requests.jsonl" <<'PY'
import json, sys
corpus = [line for line in open(sys.argv[1], encoding="utf-8").read().splitlines() if line]
for i in range(int(sys.argv[2])):
    print(json.dumps({"Text": corpus[i % len(corpus)], "ShowOptionalSigns": False}, ensure_ascii=False))
PY

start=$(date +%s%N)
status=0
"$cli" --jsonl < "$work/requests.jsonl" > "$work/answers.jsonl" || status=$?
end=$(date +%s%N)
# Refused and failed equations are answers too; any other status means a line was not read as a request.
[ "$status" -eq 0 ] || { echo "sorn-cli --jsonl exited $status" >&2; exit 1; }

answers=$(wc -l < "$work/answers.jsonl")
[ "$answers" -eq "$count" ] || { echo "expected $count answers, got $answers" >&2; exit 1; }
awk -v n="$count" -v ns="$((end - start))" 'BEGIN {
  printf "sorn-cli --jsonl: %d requests in %.3f s: %.0f equations per second\n", n, ns / 1e9, n / (ns / 1e9) }'
