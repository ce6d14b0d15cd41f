#!/usr/bin/env bash
# Load figures of sorn-web: wrk sends the typical-equation corpus (bench/data, as JSON requests) to
# POST /api/solve on loopback at 1, 64 and 256 connections, SECONDS each (10 unless given); then one run of
# SOAK seconds (60 unless given) at 64 connections while the server's memory is read every 5 seconds; and, in the
# same run, `sorn-cli --jsonl` on the same corpus (bench/cli_throughput.sh) for comparison.
# Prints requests per second, p50 and p99 latency, errors, and the server's resident and peak memory.
# Usage: bench/web_load.sh [path/to/sorn-web] [path/to/sorn-cli] [SECONDS] [SOAK]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
web=${1:-$here/../build/bench/web/sorn-web}
cli=${2:-$here/../build/bench/cli/sorn-cli}
seconds=${3:-10}
soak=${4:-60}
[ -x "$web" ] || { echo "no sorn-web at $web (build the bench preset first)" >&2; exit 2; }
[ -x "$cli" ] || { echo "no sorn-cli at $cli (build the bench preset first)" >&2; exit 2; }
command -v wrk >/dev/null || { echo "wrk is missing (Debian package wrk, tools/setup.sh)" >&2; exit 2; }

work=$(mktemp -d)
server=
cleanup() {
  [ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

python3 - "$here/data/equations.sorn.txt" > "$work/bodies.jsonl" <<'PY'
import json, sys
for line in open(sys.argv[1], encoding="utf-8").read().splitlines():
    if line:
        print(json.dumps({"Text": line, "ShowOptionalSigns": False}, ensure_ascii=False))
PY

"$web" --listen 127.0.0.1:0 2> "$work/server.log" &
server=$!
for _ in $(seq 100); do grep -q "listening on" "$work/server.log" && break; sleep 0.05; done
url=$(grep -o 'http://127.0.0.1:[0-9]*/' "$work/server.log" | head -n 1)
[ -n "$url" ] || { cat "$work/server.log" >&2; exit 1; }
head -n 1 "$work/server.log"

memory() { awk -v key="$1:" '$1 == key { printf "%.1f MB", $2 / 1024 }' "/proc/$server/status"; }

# wrk with as many threads as the machine has cores (at most one per connection).
load() {
  local connections=$1 duration=$2
  local threads=$(( connections < $(nproc) ? connections : $(nproc) ))
  wrk -t "$threads" -c "$connections" -d "${duration}s" --timeout 5s -s "$here/web_solve.lua" "$url" \
    -- "$work/bodies.jsonl" | grep '^RESULT'
}

echo
echo "| connections | requests per second | p50 | p99 | errors | server RSS after |"
echo "|---:|---:|---:|---:|---:|---:|"
for connections in 1 64 256; do
  result=$(load "$connections" "$seconds")
  echo "$result" | awk -v c="$connections" -v rss="$(memory VmRSS)" '{
    for (i = 2; i <= NF; i++) { split($i, kv, "="); v[kv[1]] = kv[2] }
    printf "| %d | %.0f | %.2f ms | %.2f ms | %d | %s |\n", c, v["requests"] / v["seconds"], v["p50_ms"], v["p99_ms"], v["errors"], rss }'
done

echo
echo "Memory over ${soak} s at 64 connections (RSS every 5 s):"
load 64 "$soak" > "$work/soak.txt" &
wrk_pid=$!
samples=()
for _ in $(seq $(( soak / 5 ))); do
  sleep 5
  samples+=("$(memory VmRSS | cut -d' ' -f1)")
done
wait "$wrk_pid"
echo "  ${samples[*]} (MB)"
awk '{ for (i = 2; i <= NF; i++) { split($i, kv, "="); v[kv[1]] = kv[2] }
  printf "  %.0f requests per second, p50 %.2f ms, p99 %.2f ms, %d errors\n", v["requests"] / v["seconds"],
  v["p50_ms"], v["p99_ms"], v["errors"] }' "$work/soak.txt"
echo "  server peak RSS (VmHWM): $(memory VmHWM)"
echo "  answers logged: $(grep -c '"POST /api/solve" 200 ' "$work/server.log"), other lines: $(grep -vc '"POST /api/solve" 200 ' "$work/server.log")"

kill "$server"
wait "$server" || true
server=
echo
"$here/cli_throughput.sh" "$cli" 200000
