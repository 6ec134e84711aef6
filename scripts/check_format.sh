#!/usr/bin/env bash
# Fails when a C++ file the repository tracks is not laid out as the root
# .clang-format says, so that a diff shows only meaning. Fix with:
#   git ls-files '*.cpp' '*.h' | xargs clang-format-14 -i
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if ! clang-format-14 --dry-run -Werror "${files[@]}"; then
  echo "check_format: the files above differ from .clang-format" >&2
  exit 1
fi
echo "check_format: ${#files[@]} files follow .clang-format"
