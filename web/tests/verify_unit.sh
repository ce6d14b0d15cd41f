#!/usr/bin/env bash
# Checks the systemd unit of sorn-web as systemd reads it: `systemd-analyze verify` must accept it without a
# word (an unknown or misspelt key is only a warning there, so any output fails), and `systemd-analyze security`
# must rate its sandbox at most 2.0, "OK" (the threshold counts in tenths). ExecStart is pointed at the built
# program, since verify also checks that the program exists.
# Usage: verify_unit.sh path/to/sorn-web.service path/to/built/sorn-web
set -euo pipefail
unit=$1
program=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

grep -q '^ExecStart=/usr/bin/sorn-web ' "$unit" || { echo "ExecStart does not start /usr/bin/sorn-web" >&2; exit 1; }
sed "s#^ExecStart=/usr/bin/sorn-web #ExecStart=$program #" "$unit" > "$work/sorn-web.service"

# The manual page named by Documentation= comes with the package, so verify does not look for it here.
output=$(systemd-analyze verify --man=no "$work/sorn-web.service" 2>&1) || { echo "$output" >&2; exit 1; }
[ -z "$output" ] || { echo "systemd-analyze verify: $output" >&2; exit 1; }

security=$(systemd-analyze security --offline=yes --threshold=20 "$work/sorn-web.service" 2>&1) ||
  { echo "$security" >&2; exit 1; }
echo "$security" | tail -n 1
