#!/usr/bin/env bash
# Starts sorn-web on a free loopback port, opens a solved equation in headless Chromium at desktop and at phone
# width, and writes docs/web-desktop.png and docs/web-phone.png (the README's pictures).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
cmake --preset dev >/dev/null
cmake --build --preset dev --target sorn-web
/usr/bin/python3 web/tests/screenshots.py build/dev/web/sorn-web docs
