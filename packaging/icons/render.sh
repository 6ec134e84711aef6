#!/usr/bin/env bash
# Renders the committed PNG icons from hydroload.svg (needs rsvg-convert, from librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")"
for size in 48 256; do
  rsvg-convert -w "$size" -h "$size" hydroload.svg -o "hydroload-$size.png"
done
