#!/usr/bin/env bash
# Builds the Debian package hydroload_<version>_amd64.deb from a Release build
# of its own (build-package/, without tests and benchmarks) and puts it into the
# root of the repository (or $PACKAGE_DIR). Prints the package's path last.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${PACKAGE_BUILD_DIR:-$root/build-package}
out=${PACKAGE_DIR:-$root}
"$root/scripts/setup.sh" --package >&2

# Hardened as Debian builds its own packages (all of its hardening, binding at
# start included); no debugging information, since the binaries are stripped.
cd "$root"
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS | sed 's/\(^\| \)-g\( \|$\)/ /')"
ldflags=$(dpkg-buildflags --get LDFLAGS)
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DHYDRO_BUILD_TESTS=OFF -DHYDRO_BUILD_BENCHMARKS=OFF -DHYDRO_BUILD_FUZZERS=OFF \
  -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" \
  -DCMAKE_STRIP="$root/packaging/strip.sh" >&2
cmake --build "$build" -- -j"$(nproc)" >&2

rm -f "$build"/hydroload_*.deb
(cd "$build" && umask 022 && cpack -G DEB >&2)
mkdir -p "$out"
debs=("$build"/hydroload_*_amd64.deb)
mv -f "${debs[0]}" "$out/"
echo "$out/$(basename "${debs[0]}")"
