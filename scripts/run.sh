#!/usr/bin/env bash
# Builds the saver and its installer, installs the generated default set (recording its path) and
# starts the saver on the current display. Usage: bash scripts/run.sh [/s | /c]  (default /s; /c: settings)
set -euo pipefail
cd "$(dirname "$0")/.."
mode=${1:-/s}
bash scripts/deps.sh
cmake -S . -B build -G Ninja >/dev/null
cmake --build build -j"$(nproc)" --target kravexsaver kravexsaver-install
build/kravexsaver-install
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "run.sh: no display in this session (DISPLAY is not set); start it from a desktop" >&2
  exit 2
fi
SAVER_BACKEND=sdl exec build/kravexsaver "$mode"
