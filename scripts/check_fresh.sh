#!/usr/bin/env bash
# A brand-new machine on demand: makes a minimal Debian 12 root with
# mmdebstrap from this machine's Debian apt sources, clones this repository's
# committed HEAD into it, and there runs the README's two commands as a new
# user would, with nothing installed but the minimal system:
#   ./scripts/run.sh    (offscreen; passes when the window still runs after
#                        a few seconds, then it is ended)
#   ./scripts/test.sh   (in full)
# Prints how long each took. Takes long (the whole build from scratch): run it
# after a change to scripts/setup.sh's lists or to what the build uses.
#   scripts/check_fresh.sh [--keep] [DIR]
# DIR: where the root goes (default: a new folder under /var/tmp); --keep
# leaves it there afterwards. The two commands' output goes to DIR.run.log
# and DIR.test.log beside it. Needs root (mounts /proc, /dev and /sys in it).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
keep=no
if [ "${1:-}" = --keep ]; then
  keep=yes
  shift
fi
if [ "$(id -u)" -ne 0 ]; then
  echo "check_fresh: run it as root (it makes a Debian root and mounts into it)" >&2
  exit 2
fi
"$root/scripts/setup.sh" --fresh

started=$SECONDS
step() { printf '== %s (%ds)\n' "$*" $((SECONDS - started)); }
fail() {
  printf 'check_fresh: %s\n' "$*" >&2
  exit 1
}

if [ -n "${1:-}" ]; then
  target=$1
  [ ! -e "$target" ] || [ -z "$(ls -A "$target")" ] || fail "$target is not empty"
  mkdir -p "$target"
else
  target=$(mktemp -d /var/tmp/hydroload-fresh.XXXXXX)
fi
target=$(cd "$target" && pwd)
mounted=()
cleanup() {
  # End whatever still runs inside the root, then unmount, then remove it.
  local link pid
  for link in /proc/[0-9]*/root; do
    pid=${link#/proc/}
    pid=${pid%/root}
    if [ "$(readlink "$link" 2>/dev/null)" = "$target" ]; then kill -9 "$pid" 2>/dev/null || true; fi
  done
  local i
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
    umount "${mounted[i]}" 2>/dev/null || umount -l "${mounted[i]}" || true
  done
  if [ "$keep" = yes ]; then
    echo "check_fresh: the root stays in $target"
  else
    rm -rf --one-file-system "$target"
  fi
}
trap cleanup EXIT

# This machine's Debian sources (other vendors' ones are left out: their keys
# are not in a new root).
sources=()
for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
  [ -f "$file" ] && grep -Eq '^[^#]*(deb|URIs:).*/debian' "$file" && sources+=("$file")
done
[ ${#sources[@]} -gt 0 ] || fail "no Debian apt source on this machine"

step "making a minimal Debian 12 root in $target (from ${sources[*]})"
mmdebstrap --quiet --variant=minbase bookworm "$target" "${sources[@]}"
cp /etc/resolv.conf "$target/etc/resolv.conf"

step "cloning $(git -C "$root" rev-parse --short HEAD) into /root/hydroload"
git -C "$root" diff --quiet HEAD || echo "check_fresh: changes not committed are not in the clone"
git clone --quiet --no-hardlinks "$root" "$target/root/hydroload"

for fs in proc sys dev dev/pts; do
  case $fs in
    proc) mount -t proc proc "$target/proc" ;;
    sys) mount -t sysfs sysfs "$target/sys" ;;
    dev) mount --bind /dev "$target/dev" ;;
    dev/pts) mount --bind /dev/pts "$target/dev/pts" ;;
  esac
  mounted+=("$target/$fs")
done
mount -t tmpfs shm "$target/dev/shm"
mounted+=("$target/dev/shm")

# A login's environment of a new machine: nothing of this one's. (A command,
# not a function, so that a job started with it is the command itself.)
inside=(chroot "$target" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM=dumb
  PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin)

step "./scripts/run.sh"
log=$target.run.log
t0=$SECONDS
"${inside[@]}" QT_QPA_PLATFORM=offscreen /bin/bash -c 'cd /root/hydroload && exec ./scripts/run.sh' \
  >"$log" 2>&1 &
pid=$!
# run.sh installs, builds, and then becomes the program (chroot, env and bash
# each hand their process on).
while kill -0 "$pid" 2>/dev/null && [ "$(cat "/proc/$pid/comm" 2>/dev/null)" != hydroload ]; do
  sleep 2
done
if ! kill -0 "$pid" 2>/dev/null; then
  tail -n 40 "$log"
  fail "./scripts/run.sh ended before the window started"
fi
run_time=$((SECONDS - t0))
sleep 5
if ! kill -0 "$pid" 2>/dev/null; then
  tail -n 40 "$log"
  fail "the window ended within five seconds"
fi
kill "$pid"
wait "$pid" 2>/dev/null || true
echo "./scripts/run.sh: installed, built and started the window (${run_time}s); it still ran five seconds later"

step "./scripts/test.sh"
t0=$SECONDS
if ! "${inside[@]}" /bin/bash -c 'cd /root/hydroload && ./scripts/test.sh' >"$target.test.log" 2>&1; then
  tail -n 60 "$target.test.log"
  fail "./scripts/test.sh failed in the new root (log: $target.test.log; keep the root with --keep)"
fi
test_time=$((SECONDS - t0))
grep -E 'tests passed|Total Test time' "$target.test.log" || true
echo "./scripts/test.sh: passed (${test_time}s)"

step "done: run.sh ${run_time}s, test.sh ${test_time}s"
