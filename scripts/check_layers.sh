#!/usr/bin/env bash
# Fails when an #include under src/ points against the order of the layers:
#   tables <- compute <- charts, workbook <- app
# A folder may include its own headers and those of the folders before it;
# charts and workbook stand side by side and include neither each other nor
# app. Code outside a gui/ folder includes no gui/ header, except the
# program's entry src/app/main.cpp, which builds the windows. Inside workbook,
# read/ and write/ include neither each other, and the files they share at
# the top of workbook include neither. Inside compute, the rooms build on one
# another: common <- station <- pass <- chart, day, net_head, actual, and chart
# reads net_head too; the engine (pass) knows none of the rooms above it,
# chart and day include neither each other, net_head and actual none of them,
# and every compute file lives in a room. Headers are included by their path
# from src/ ("compute/pass/stage_tables.h").
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
[ -d src ] || { echo "check_layers: no src/ under $root" >&2; exit 2; }

# The layers each folder may include besides itself.
declare -A below=(
  [tables]=""
  [compute]="tables"
  [charts]="tables compute"
  [workbook]="tables compute"
  [app]="tables compute charts workbook"
)

# The rooms of compute each room may include besides itself.
declare -A compute_below=(
  [common]=""
  [station]="common"
  [pass]="common station"
  [chart]="common station pass net_head"
  [day]="common station pass"
  [net_head]="common station pass"
  [actual]="common station pass"
)

failures=0
while IFS= read -r file; do
  layer=${file#src/}
  layer=${layer%%/*}
  [ -n "${below[$layer]+set}" ] || continue
  in_gui=no
  [[ $file == src/$layer/gui/* ]] && in_gui=yes
  [ "$file" = src/app/main.cpp ] && in_gui=yes
  side=""  # in workbook: read, write or the shared top
  if [ "$layer" = workbook ]; then
    side=${file#src/workbook/}
    [[ $side == read/* || $side == write/* ]] && side=${side%%/*} || side=top
  fi
  room=""  # in compute: the room the file lives in
  if [ "$layer" = compute ]; then
    room=${file#src/compute/}
    if [[ $room == */* ]]; then
      room=${room%%/*}
    else
      room=none
    fi
    if [ -z "${compute_below[$room]+set}" ]; then
      echo "$file: compute code lives in a room: ${!compute_below[*]}"
      failures=$((failures + 1))
      room=""
    fi
  fi
  while IFS=: read -r line header; do
    problem=""
    if [[ $header == .* || $header != */* ]]; then
      problem="include project headers by their path from src/"
    else
      target=${header%%/*}
      if [ -z "${below[$target]+set}" ]; then
        problem="no such folder under src/"
      elif [ "$target" != "$layer" ] && [[ " ${below[$layer]} " != *" $target "* ]]; then
        problem="$layer must not include $target"
      elif [ "$in_gui" = no ] && [[ $header == */gui/* ]]; then
        problem="code outside gui/ must not include gui/ code"
      elif [ -n "$side" ] && [[ $header == workbook/read/* || $header == workbook/write/* ]]; then
        wanted=${header#workbook/}
        wanted=${wanted%%/*}
        if [ "$side" = top ]; then
          problem="the files workbook/read and workbook/write share must not include workbook/$wanted"
        elif [ "$wanted" != "$side" ]; then
          problem="workbook/$side must not include workbook/$wanted"
        fi
      elif [[ $header == compute/* ]]; then
        wanted=${header#compute/}
        if [[ $wanted != */* ]] || [ -z "${compute_below[${wanted%%/*}]+set}" ]; then
          problem="no such room under src/compute/"
        elif [ -n "$room" ]; then
          wanted=${wanted%%/*}
          if [ "$wanted" != "$room" ] && [[ " ${compute_below[$room]} " != *" $wanted "* ]]; then
            problem="compute/$room must not include compute/$wanted"
          fi
        fi
      fi
    fi
    [ -n "$problem" ] || continue
    echo "$file:$line: includes \"$header\": $problem"
    failures=$((failures + 1))
  done < <(grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" |
           sed 's/^\([0-9]*\):[^"]*"\([^"]*\)".*/\1:\2/')
done < <(find src -type f \( -name '*.h' -o -name '*.cpp' \) | sort)

if [ "$failures" -gt 0 ]; then
  echo "check_layers: $failures include(s) against the order tables <- compute <- charts, workbook <- app" \
       "(inside compute: common <- station <- pass <- chart, day, actual)" >&2
  exit 1
fi
echo "check_layers: every include under src/ follows the order of the layers"
