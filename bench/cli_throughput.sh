#!/usr/bin/env bash
# Throughput of `sorn-cli --jsonl` on typical equations: the corpus of bench/data repeated to COUNT requests
# (100,000 unless given), optional signs hidden, answered into a file. Prints the requests per second and the CPU
# time per request (user and system, all threads).
# Usage: bench/cli_throughput.sh [path/to/sorn-cli] [COUNT]
# With THREADS=N in the environment sorn-cli solves on N threads (--threads N) instead of one per core.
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

args=(--jsonl)
[ -n "${THREADS:-}" ] && args+=(--threads "$THREADS")
status=0
TIMEFORMAT='%3R %3U %3S'
times=$( { time "$cli" "${args[@]}" < "$work/requests.jsonl" > "$work/answers.jsonl" 2>"$work/err"; } 2>&1 ) || status=$?
read -r real user system <<< "$times"
# Refused and failed equations are answers too; any other status means a line was not read as a request.
[ "$status" -eq 0 ] || { echo "sorn-cli --jsonl exited $status" >&2; exit 1; }

answers=$(wc -l < "$work/answers.jsonl")
[ "$answers" -eq "$count" ] || { echo "expected $count answers, got $answers" >&2; exit 1; }
awk -v n="$count" -v real="$real" -v cpu="$(awk -v u="$user" -v s="$system" 'BEGIN { print u + s }')" \
    -v threads="${THREADS:-one per core}" 'BEGIN {
  printf "sorn-cli --jsonl (threads: %s): %d requests in %.3f s: %.0f equations per second, %.1f us CPU per request\n",
    threads, n, real, n / real, cpu / n * 1e6 }'
