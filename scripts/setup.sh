#!/usr/bin/env bash
# Installs the Debian packages the project needs: with no argument what
# building and running need (run.sh); with --develop also what the tests,
# benchmarks and fuzzing add (test.sh, fuzz.sh).
# Idempotent: when everything is present it only checks and returns.
set -euo pipefail

# Building and running.
build_and_run=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-charts-dev libqt6opengl6-dev libgl-dev libxkbcommon-dev
  qt6-qpa-plugins
  libxlsxwriter-dev zlib1g-dev
  nlohmann-json3-dev
  liborcus-dev libixion-dev libboost-dev
  libfreexl-dev libgsf-1-dev libglib2.0-dev
  fonts-liberation2 fontconfig
  qt6-translations-l10n
)

# What the tests, the benchmarks and the fuzzer add; xvfb runs the windows on
# a virtual display for screenshots (xvfb-run -a).
develop=(
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev clang-format-14
  xvfb xauth
)

# What building and checking the Debian package add (scripts/package.sh,
# scripts/check_package.sh).
package_tools=(
  dpkg-dev lintian desktop-file-utils appstream
)

packages=("${build_and_run[@]}")
case "${1:-}" in
  "") ;;
  --develop) packages+=("${develop[@]}") ;;
  --package) packages+=("${package_tools[@]}") ;;
  *)
    echo "usage: $0 [--develop | --package]" >&2
    exit 2
    ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
