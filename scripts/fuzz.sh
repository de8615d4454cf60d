#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for the given seconds from its seed corpus.
# Usage: bash scripts/fuzz.sh [seconds-per-target] [extra libFuzzer args...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
shift || true
bash scripts/deps.sh
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DKV_FUZZ=ON -DKV_TESTS=OFF -DKV_BENCH=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
targets=$(grep -rhoE "add_executable\(fuzz_[a-z0-9_]+" fuzz --include=CMakeLists.txt | sed "s/add_executable(//")
cmake --build build-fuzz -j"$(nproc)" --target $targets
shopt -s nullglob
for target in build-fuzz/fuzz/*/fuzz_*; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  seeds=fuzz/seeds/${name#fuzz_}
  work=build-fuzz/corpus/$name
  mkdir -p "$work"
  echo "-- $name for ${seconds}s"
  "$target" -max_total_time="$seconds" -print_final_stats=1 "$@" "$work" ${seeds:+$( [ -d "$seeds" ] && echo "$seeds")} 2>&1 | tail -n 12
done
