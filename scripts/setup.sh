#!/usr/bin/env bash
# Installs the Debian packages the project needs:
#   scripts/setup.sh             what building and running need (run.sh)
#   scripts/setup.sh --develop   also what the tests, benchmarks, fuzzing and
#                                the checks of CI add (test.sh, fuzz.sh)
#   scripts/setup.sh --package   also what building and checking the Debian
#                                package add (package.sh, check_package.sh)
#   scripts/setup.sh --fresh     what check_fresh.sh needs to make a new root
#   scripts/setup.sh --print LIST  prints the list LIST (run, develop, package
#                                or fresh), one package a line, and installs nothing
# Idempotent: when everything is present it only checks and returns.
# scripts/check_setup.sh proves that these lists hold what the build uses.
set -euo pipefail

# Building and running. Some of what the build uses comes in only through
# what these depend on (OpenGL headers through qt6-base-dev, fontconfig through
# libqt6gui6); a few are named although nothing here depends on them:
# libqt6opengl6-dev (Qt6Charts' CMake package asks for Qt6OpenGL), libixion-dev
# and libboost-dev (the ixion headers that orcus's model includes, and the
# Boost ones they include), fonts-liberation2 (the windows' and the report's
# fonts). libqt6printsupport6, which qt6-base-dev brings too, is named for the
# report's printing.
run=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-charts-dev libqt6opengl6-dev qt6-qpa-plugins libqt6printsupport6
  zlib1g-dev
  nlohmann-json3-dev
  liborcus-dev libixion-dev libboost-dev
  libfreexl-dev libgsf-1-dev libglib2.0-dev
  fonts-liberation2
  qt6-translations-l10n
)

# What the tests, the benchmarks, the fuzzer and the checks of CI add;
# poppler-utils reads the report's PDF back (pdftotext, pdfimages).
develop=(
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev clang-format-14
  git poppler-utils
)

# What building and checking the Debian package add (scripts/package.sh,
# scripts/check_package.sh).
package=(
  dpkg-dev lintian desktop-file-utils appstream
)

# What scripts/check_fresh.sh needs on this machine to make a new Debian root
# (alone: it installs nothing else here).
fresh=(
  mmdebstrap mount git
)

usage() {
  echo "usage: $0 [--develop | --package | --fresh | --print run|develop|package|fresh]" >&2
  exit 2
}

case "${1:-}" in
  "") packages=("${run[@]}") ;;
  --develop) packages=("${run[@]}" "${develop[@]}") ;;
  --package) packages=("${run[@]}" "${package[@]}") ;;
  --fresh) packages=("${fresh[@]}") ;;
  --print)
    case "${2:-}" in
      run | develop | package | fresh) ;;
      *) usage ;;
    esac
    declare -n list=$2
    printf '%s\n' "${list[@]}"
    exit 0
    ;;
  *) usage ;;
esac

declare -A installed=()
while IFS=$'\t' read -r name status; do
  case $status in
    "install ok installed" | "install ok triggers-pending" | "install ok triggers-awaited")
      installed[${name%%:*}]=1
      ;;
  esac
done < <(dpkg-query -W -f='${Package}\t${Status}\n' "${packages[@]}" 2>/dev/null || true)
missing=()
for p in "${packages[@]}"; do
  [ -n "${installed[$p]:-}" ] || missing+=("$p")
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
