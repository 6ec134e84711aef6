#!/usr/bin/env bash
# Builds the fuzz targets with clang (ASan, UBSan) and runs one of them.
#   scripts/fuzz.sh [TARGET] [SECONDS]
# TARGET: parse_number (default), xlsx_reader, ods_reader, xls_reader,
# station_file, head_family or day_profile;
# SECONDS: how long it runs (default 300). A number alone as the first
# argument runs parse_number that long. The workbook targets start from the
# committed workbooks (tests/workbook, examples), the station-file, family and
# day-profile targets from the sheets of the examples; all keep what they learn in
# build-fuzz/corpus/TARGET, and write a crash, a hang (over 5 s) or an input
# going over 1 GiB of memory to build-fuzz/artifacts/TARGET/; rerun one with
#   build-fuzz/fuzz/TARGET_fuzz FILE
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-fuzz
target=${1:-parse_number}
seconds=${2:-300}
if [[ $target =~ ^[0-9]+$ ]]; then
  seconds=$target
  target=parse_number
fi
case $target in
  parse_number | xlsx_reader | ods_reader | xls_reader) ;;
  station_file | head_family | day_profile) ;;
  *)
    echo "unknown target $target" >&2
    exit 2
    ;;
esac
"$root/scripts/setup.sh" --develop
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DHYDRO_BUILD_GUI=OFF \
  -DHYDRO_BUILD_TESTS=OFF -DHYDRO_BUILD_BENCHMARKS=OFF -DHYDRO_BUILD_FUZZERS=ON >/dev/null
cmake --build "$build" --target "${target}_fuzz"
corpus=$build/corpus/$target
artifacts=$build/artifacts/$target
mkdir -p "$corpus" "$artifacts"
if [[ $target == parse_number ]]; then
  printf '  -12,5  ' >"$corpus/a"; printf '1,5E3' >"$corpus/b"; printf '1E99999' >"$corpus/c"
  exec "$build/fuzz/parse_number_fuzz" -max_total_time="$seconds" -max_len=4096 "$corpus"
fi
seeds=$build/seeds/$target
rm -rf "$seeds"
export LSAN_OPTIONS=suppressions=$root/fuzz/lsan.supp
shopt -s nullglob
if [[ $target != *_reader ]]; then
  cmake --build "$build" --target sheets_fuzz_seeds
  "$build/fuzz/sheets_fuzz_seeds" "$seeds" "$root"/examples/*.{xlsx,csv} \
    "$root"/tests/workbook/interop/station_*.{xlsx,ods,xls}
  exec "$build/fuzz/${target}_fuzz" -max_total_time="$seconds" -timeout=5 -rss_limit_mb=1024 \
    -max_len=65536 -print_final_stats=1 -artifact_prefix="$artifacts/" "$corpus" "$seeds"
fi
cmake --build "$build" --target workbook_fuzz_seeds
format=${target%_reader}
"$build/fuzz/workbook_fuzz_seeds" "$seeds" "$root"/examples/*.xlsx \
  "$root"/tests/workbook/fixtures/*.{xlsx,ods,xls} "$root"/tests/workbook/interop/*.{xlsx,ods,xls}
exec "$build/fuzz/${target}_fuzz" -max_total_time="$seconds" -timeout=5 -rss_limit_mb=1024 \
  -max_len=262144 -print_final_stats=1 -artifact_prefix="$artifacts/" "$corpus" "$seeds/$format"
