#!/usr/bin/env bash
# Builds Sorn when needed and runs it.
#   tools/run.sh                 the window
#   tools/run.sh '3+x=5' ...     the report of each equation in the terminal (see sorn-cli --help)
# When nothing in the clone changed since the last build it starts the program at once. Otherwise it
# installs what running needs (tools/setup.sh --run) and builds build/release, with the whole output
# in build/run.log and one line of progress on the terminal.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/release"
log="$root/build/run.log"
stamp="$build/run.stamp"  # its time is when the last good set-up and build began

if [ $# -eq 0 ]; then
  program="$build/app/Sorn"
  if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "run: the window needs a display (DISPLAY or WAYLAND_DISPLAY is not set)." >&2
    echo "run: give an equation for the report in the terminal, e.g. tools/run.sh '3+x=5'," >&2
    echo "run: or start the window on a virtual display: xvfb-run tools/run.sh" >&2
    exit 1
  fi
else
  program="$build/cli/sorn-cli"
fi

# Up to date: both programs are there and no file or folder outside build/ and .git changed since
# the last good build began.
up_to_date() {
  [ -x "$build/app/Sorn" ] && [ -x "$build/cli/sorn-cli" ] && [ -f "$stamp" ] &&
    [ -z "$(find "$root" \( -path "$root/build" -o -path "$root/.git" \) -prune -o -newer "$stamp" -print -quit)" ]
}

# One line on the terminal for the whole set-up and build, rewritten as the build goes on; every line
# of their output goes to the log.
show_progress() {
  local line
  while IFS= read -r line; do
    printf '%s\n' "$line" >>"$log"
    if [ -t 2 ] && [[ $line =~ ^\[([1-9][0-9]*)/([0-9]+)\] ]]; then
      printf '\r\033[Krun: building Sorn, step %s of %s' "${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}" >&2
    fi
  done
}

build_sorn() {
  mkdir -p "$build"
  : >"$log"
  touch "$stamp.new"
  printf 'run: setting up and building Sorn (the log is in build/run.log)' >&2
  [ -t 2 ] || echo >&2
  if ! {
    "$root/tools/setup.sh" --run &&
      { [ -f "$build/build.ninja" ] || cmake --preset release -S "$root"; } &&
      cmake --build "$build" -j "$(nproc)"
  } 2>&1 | show_progress; then
    [ -t 2 ] && echo >&2
    echo "run: the set-up or build failed; the end of build/run.log:" >&2
    tail -n 25 "$log" >&2
    exit 1
  fi
  [ -t 2 ] && printf '\r\033[Krun: built Sorn\n' >&2
  mv "$stamp.new" "$stamp"
}

up_to_date || build_sorn
exec "$program" "$@"
