#!/usr/bin/env bash
# Builds the Debian package and checks it as a station machine meets it: lintian
# finds no error, the desktop entry and the AppStream metainfo validate, the
# user guide is there with the pictures and examples it names; then it
# installs the package with apt-get, runs the program (--version, and the window
# offscreen for two seconds), removes the package and checks that none of its
# files is left. Installs and removes packages: meant for CI (root, a throwaway
# machine); elsewhere it asks sudo. Refuses to run while hydroload is installed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
started=$SECONDS
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
step() { printf '== %s (%ds)\n' "$*" $((SECONDS - started)); }
fail() { printf 'check_package: %s\n' "$*" >&2; exit 1; }

if dpkg-query -W -f='${Status}' hydroload 2>/dev/null | grep -q 'ok installed'; then
  fail "hydroload is installed on this machine already; remove it first"
fi

step "building the package"
deb=$("$root/scripts/package.sh")
version=$(dpkg-deb -f "$deb" Version)
echo "$deb: version $version, $(du -k "$deb" | cut -f1) KiB"
dpkg-deb -f "$deb" Depends

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
dpkg-deb -x "$deb" "$work/tree"

step "lintian"
lintian --fail-on error --display-info --tag-display-limit 0 "$deb"

step "desktop-file-validate"
desktops=("$work"/tree/usr/share/applications/*.desktop)
desktop-file-validate "${desktops[@]}"
for desktop in "${desktops[@]}"; do
  icon=$(sed -n 's/^Icon=//p' "$desktop")
  for size in scalable/apps/$icon.svg 48x48/apps/$icon.png 256x256/apps/$icon.png; do
    [ -f "$work/tree/usr/share/icons/hicolor/$size" ] || fail "no icon $size for $desktop"
  done
done

step "appstreamcli validate"
appstreamcli validate --no-net "$work"/tree/usr/share/metainfo/*.metainfo.xml

step "documents"
# The user guide, with every picture and example it names beside it.
docs=$work/tree/usr/share/doc/hydroload
[ -s "$docs/user_guide.md" ] || fail "the package holds no user guide (usr/share/doc/hydroload/user_guide.md)"
while IFS= read -r named; do
  [ -f "$docs/$named" ] || fail "the user guide shows $named, which the package does not hold beside it"
done < <(sed -n 's/.*](\([^)#]*\)).*/\1/p' "$docs/user_guide.md")
while IFS= read -r example; do
  [ -f "$docs/$example" ] || fail "the user guide uses $example, which the package does not hold"
done < <(grep -o 'examples/[A-Za-z0-9_]*\.[a-z]*' "$docs/user_guide.md" | sort -u)
echo "the user guide and the $(find "$docs" -type f | wc -l) files of usr/share/doc/hydroload"

step "installing"
$SUDO apt-get install -y -q -o Dpkg::Use-Pty=0 "$deb"
dpkg -L hydroload >"$work/files"
echo "$(wc -l <"$work/files") paths installed, among them:"
grep -E '^/usr/(bin|share/(applications|metainfo|man|icons))/' "$work/files" | grep -E '\.|bin/' || true

step "running"
answer=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM hydroload --version)
echo "$answer"
[ "$answer" = "hydroload $version" ] || fail "--version said '$answer'"
env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen hydroload >"$work/run.log" 2>&1 &
pid=$!
sleep 2
if ! kill -0 "$pid" 2>/dev/null; then
  cat "$work/run.log"
  fail "the installed program ended within two seconds"
fi
kill "$pid"
wait "$pid" 2>/dev/null || true
echo "the window ran offscreen for two seconds"
cat "$work/run.log"

step "removing"
$SUDO apt-get remove --purge -y -q -o Dpkg::Use-Pty=0 hydroload
if dpkg-query -W -f='${Status}' hydroload 2>/dev/null | grep -q 'installed\|config-files'; then
  fail "hydroload is still known to dpkg after the purge"
fi
left=0
while IFS= read -r path; do
  if [ -d "$path" ] && [ ! -L "$path" ]; then
    # A folder may stay when other packages or files share it.
    if [ -z "$(ls -A "$path")" ] && ! dpkg-query -S "$path" >/dev/null 2>&1; then
      echo "left behind (empty folder): $path"
      left=$((left + 1))
    fi
  elif [ -e "$path" ] || [ -L "$path" ]; then
    echo "left behind: $path"
    left=$((left + 1))
  fi
done <"$work/files"
[ "$left" -eq 0 ] || fail "$left paths of the package are left after its removal"
echo "no file of the package is left"

step "package checked"
