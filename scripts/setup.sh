#!/usr/bin/env bash
# Installs every Debian package the project needs to build, test and run.
# Idempotent: when everything is present it only checks and returns.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  clang libclang-rt-14-dev
  qt6-base-dev qt6-charts-dev libqt6opengl6-dev libgl-dev libxkbcommon-dev
  qt6-qpa-plugins
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libxlsxwriter-dev zlib1g-dev
  nlohmann-json3-dev
  liborcus-dev libixion-dev libboost-dev
  libfreexl-dev libgsf-1-dev libglib2.0-dev
  fonts-liberation fonts-liberation2 fontconfig
  xvfb xauth
)

# Building and checking the Debian package: `setup.sh package` (scripts/package.sh,
# scripts/check_package.sh) adds these.
package_tools=(
  dpkg-dev lintian desktop-file-utils appstream
)
if [ "${1:-}" = package ]; then packages+=("${package_tools[@]}"); fi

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
