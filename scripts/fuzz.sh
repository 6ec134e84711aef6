#!/usr/bin/env bash
# Builds the number-text fuzzer with clang and runs it for $1 seconds (default 300).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-fuzz
"$root/scripts/setup.sh" --develop
CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DHYDRO_BUILD_GUI=OFF -DHYDRO_BUILD_TESTS=OFF \
  -DHYDRO_BUILD_BENCHMARKS=OFF -DHYDRO_BUILD_FUZZERS=ON >/dev/null
cmake --build "$build" --target parse_number_fuzz
mkdir -p "$build/corpus"
printf '  -12,5  ' >"$build/corpus/a"; printf '1,5E3' >"$build/corpus/b"; printf '1E99999' >"$build/corpus/c"
"$build/fuzz/parse_number_fuzz" -max_total_time="${1:-300}" -max_len=4096 "$build/corpus"
