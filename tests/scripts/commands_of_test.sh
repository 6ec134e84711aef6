#!/usr/bin/env bash
# The commands check_setup.sh reads from a script: the words of quoted texts
# never count, a $( ... ) or `...` inside double quotes does.
#   tests/scripts/commands_of_test.sh scripts/check_setup.sh
set -euo pipefail
check_setup=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Each case: a script fragment, then the commands read from it (sorted, one
# space between).
cases=(
  'problem="include project headers by their path from src/"' ''
  'echo "run; make now" | tee log' 'echo tee'
  "msg='ls -l | wc'; grep -q x file" 'grep'
  'x="$(git rev-parse HEAD) and more"' 'git'
  'echo "$(date +%s) is $(uname -r)"' 'date echo uname'
  'v="$(dirname "$(readlink -f "a b")")"' 'dirname readlink'
  'echo "`hostname` runs"' 'echo hostname'
  'echo "say \"make\" | tee" | cat' 'cat echo'
  $'echo "first line\nsecond | tail\nthird" | head' 'echo head'
  $'printf \'%s\n\' "a | b; c && d" \'e\nf | g\' && wc' 'printf wc'
  $'IFS=$\'\\t| sort\' read -r a b' 'read'
  'ls -l # then make' 'ls'
  'echo "${name:-"$(id -un)"} at ${place:-home}"' 'echo id'
  $'nice -n 10 \\\n  make all' 'make'
  $'text="a # b"; stat "$text" # "c\ngzip -9 x' 'gzip stat'
)

failures=0
for ((k = 0; k < ${#cases[@]}; k += 2)); do
  printf '%s\n' "${cases[k]}" >"$work/fragment.sh"
  got=$("$check_setup" --commands "$work/fragment.sh" | paste -sd ' ')
  if [ "$got" != "${cases[k + 1]}" ]; then
    printf 'commands of:\n%s\nexpected: "%s"\ngot:      "%s"\n\n' \
      "${cases[k]}" "${cases[k + 1]}" "$got" >&2
    failures=$((failures + 1))
  fi
done
echo "commands_of: $((${#cases[@]} / 2 - failures)) of $((${#cases[@]} / 2)) cases as expected"
[ "$failures" -eq 0 ]
