#!/usr/bin/env bash
# Installs what is missing, builds, and starts the application.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" -DHYDRO_BUILD_TESTS=OFF -DHYDRO_BUILD_BENCHMARKS=OFF
exec "${BUILD_DIR:-$root/build}/src/hydroload" "$@"
