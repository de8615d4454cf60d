#!/usr/bin/env bash
# Builds everything, installs the generated default set (recording its path) and starts the saver.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -G Ninja >/dev/null
cmake --build build -j"$(nproc)"
build/kravexsaver-install
exec build/kravexsaver /s
