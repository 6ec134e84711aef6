#!/usr/bin/env bash
# Proves that scripts/setup.sh's lists hold everything the build uses, however
# much else this machine has installed: a green build cannot show a missing
# install step, this can. It gathers
#   - every file from outside the repository that the compiler read (the
#     build's own dependency records, ninja -t deps), the linker was given or
#     CMake read, and the compilers, ninja and pkg-config that CMake chose
#     (archivers it may pick among several, as it finds them: not those),
#   - every shared library the built programs, tests and tools load (ldd),
#   - every outside command the scripts run,
# maps each to its Debian package, and fails unless that package lies in what
# the matching list brings in (the list and all it Depends or Pre-Depends on):
#   run      the application, its libraries and tools (src/, tools/), run.sh,
#            build.sh, setup.sh
#   develop  (with run) tests (the scripts' own in tests/scripts/ too),
#            benchmarks, fuzzers, test.sh, fuzz.sh and CI's checks
#   package  (with run) package.sh, check_package.sh
#   fresh    check_fresh.sh
# Essential packages and what they depend on are there on every Debian
# machine, and apt is what setup.sh installs with: those are taken as given.
#   scripts/check_setup.sh
#   scripts/check_setup.sh --commands FILE   only prints the commands it reads
#                                             from the script FILE (its tests)
# Reads the build in ./build (or $BUILD_DIR: test.sh's, with tests and
# benchmarks) and, when present, build-fuzz/ (fuzz.sh) and build-package/
# (package.sh). The lists are installed first (setup.sh; as root, or through
# sudo): what a package depends on is read from dpkg's records.
set -euo pipefail

# The shell text on standard input as far as it can run commands: comments
# are left out, and so is the text of every quoted string ('...', $'...',
# "..."), each kept as an empty '' or "", while a $( ... ) or `...` inside
# double quotes stays, since that runs. A line ending in \ joins the next.
# What is open nests on a stack: c a $( ... ) or ( ... ), b a `...`, d a
# "...", p a ${ ... } inside double quotes (whose own quotes nest), s a '...'
# and S a $'...' (which may go on past the end of a line).
code_of() {
  local LC_ALL=C line out="" i n c next stack="" top joined=""
  while IFS= read -r line || [ -n "$line" ]; do
    [ -n "$joined" ] || out=""
    joined=""
    n=${#line}
    for ((i = 0; i < n; i++)); do
      c=${line:i:1}
      next=${line:i+1:1}
      top=${stack: -1}
      case $top in
        s | S)
          if [ "$c" = "'" ]; then
            stack=${stack%?}
            out+="'"
          elif [ "$top$c" = 'S\' ]; then
            i=$((i + 1))
          fi
          ;;
        d | p)
          case $c in
            \\) i=$((i + 1)) ;;
            '"')
              if [ "$top" = d ]; then
                stack=${stack%?}
                out+='"'
              else
                stack+=d
              fi
              ;;
            "'") [ "$top" = p ] && stack+=s ;;
            '}') [ "$top" = p ] && stack=${stack%?} ;;
            '`') stack+=b out+='`' ;;
            '$')
              case $next in
                '(') stack+=c out+='$(' i=$((i + 1)) ;;
                '{') stack+=p i=$((i + 1)) ;;
              esac
              ;;
          esac
          ;;
        *) # code: the top level, c or b
          case $c in
            \\)
              if [ $((i + 1)) -eq "$n" ]; then
                joined=1 out+=' '
                break
              fi
              out+=$c$next
              i=$((i + 1))
              ;;
            '#')
              [ "$i" -eq 0 ] && break
              case ${line:i-1:1} in
                [[:space:]] | ';' | '|' | '&' | '(') break ;;
              esac
              out+=$c
              ;;
            "'") stack+=s out+="'" ;;
            '"') stack+=d out+='"' ;;
            '(') stack+=c out+=$c ;;
            ')')
              [ "$top" = c ] && stack=${stack%?}
              out+=$c
              ;;
            '`')
              if [ "$top" = b ]; then stack=${stack%?}; else stack+=b; fi
              out+=$c
              ;;
            '$')
              if [ "$next" = "'" ]; then
                stack+=S out+="'" i=$((i + 1))
              else
                out+=$c
              fi
              ;;
            *) out+=$c ;;
          esac
          ;;
      esac
    done
    [ -n "$joined" ] || printf '%s\n' "$out"
  done
}

# The outside commands the scripts run: the first word of each command
# (after |, ;, &&, ||, $( and the shell's keywords, past assignments and the
# words env, exec, nice, xargs and $SUDO put in front), where it names a
# program on this machine rather than a function or a builtin of the shell.
# Comments, the words of arrays and the text of quoted strings (messages,
# patterns, and what runs elsewhere) are left out (code_of).
commands_of() {
  code_of <"$1" |
    sed -e '/^[[:space:]]*[A-Za-z_][A-Za-z_0-9]*=($/,/^[[:space:]]*)/d' \
      -e 's/=([^)]*)/=/g' |
    sed -e 's/\$(/\n/g' -e 's/`/\n/g' -e 's/&&/\n/g' -e 's/||/\n/g' -e 's/[|;({]/\n/g' |
    sed -e 's/^[[:space:]]*//' \
      -e ':a' -e 's/^\(!\|if\|then\|do\|else\|elif\|while\|until\|exec\|time\|\$[A-Z_][A-Z_0-9]*\|nice\( -n [0-9]*\)\?\|xargs\( -[a-z0-9]*\)*\|env\( -u [A-Za-z_]*\)*\|[A-Za-z_][A-Za-z_0-9]*=[^ ]*\)[[:space:]]\+//; ta' |
    sed -n 's/^\([A-Za-z0-9_./+-][A-Za-z0-9_.+-]*\)\([[:space:]].*\)\?$/\1/p' | sort -u
}
if [ "${1:-}" = --commands ]; then # the commands read from FILE, for its tests
  [ $# -eq 2 ] || { echo "usage: $0 [--commands FILE]" >&2; exit 2; }
  commands_of "$2"
  exit 0
fi
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${BUILD_DIR:-$root/build}" && pwd)
started=$SECONDS
[ -f "$build/build.ninja" ] || {
  echo "check_setup: no build in $build (run scripts/test.sh first)" >&2
  exit 2
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$root/scripts/setup.sh" --develop
"$root/scripts/setup.sh" --package
"$root/scripts/setup.sh" --fresh

# needs: LIST<TAB>PATH<TAB>what needs it
needs=$work/needs
: >"$needs"

outside() { # keeps absolute paths outside the repository and its builds
  grep -v -e "^[^	]*	$root/" -e "^[^	]*	[^/]" || true
}

# The files the compiler read, by the object it made; and what the linker was
# given by path. $1: build folder, $2: list for everything in it, or "" to
# tell by the target's folder (tests/, bench/, fuzz/: develop; others: run).
gather_build() {
  local dir=$1 list=$2
  local by_folder='s#^\(tests\|bench\|fuzz\)/[^	]*	#develop	#; t; s#^[^	]*	#run	#'
  [ -n "$list" ] && by_folder="s#^[^	]*	#$list	#"
  ninja -C "$dir" -t deps |
    sed -n '/^[^ ]/{s/: #deps.*//;h;d};/^    /{s/^ *//;G;s/\(.*\)\n\(.*\)/\2	\1/;p}' |
    sed "s#	\([^/]\)#	$dir/\1#" | outside | sed "$by_folder" |
    sed "s#\$#	read by the compiler in $(basename "$dir")/#" >>"$needs"
  # Link steps: "build OUT: ...LINKER... | implicit inputs || order".
  sed -n '/^build [^:]*: [A-Za-z_]*LINKER/{s/ || .*//;s/^build \([^:]*\): [^|]*| \(.*\)$/\1 \2/p}' \
    "$dir/build.ninja" | words_by_first | outside | sed "$by_folder" |
    sed "s#\$#	given to the linker in $(basename "$dir")/#" >>"$needs"
}

# "FIRST WORD..." lines to "FIRST<TAB>WORD" for each absolute WORD.
words_by_first() {
  local first rest word
  while read -r first rest; do
    for word in $rest; do
      if [[ $word == /* ]]; then printf '%s\t%s\n' "$first" "$word"; fi
    done
  done
}

# What CMake read to configure a build (the inputs of its rule that writes
# build.ninja again), and the programs it chose to build with.
cmake_reads() {
  {
    sed -n '/^build build.ninja: RERUN_CMAKE/{s/ || .*//;s/^[^|]*| /cmake /p}' "$1/build.ninja" |
      words_by_first | cut -f2
    sed -n 's/^\(CMAKE_C_COMPILER\|CMAKE_CXX_COMPILER\|CMAKE_MAKE_PROGRAM\|PKG_CONFIG_EXECUTABLE\):[A-Z]*=\(\/.*\)/\2/p' \
      "$1/CMakeCache.txt"
  } | grep -v -e "^$root/" -e "^$1/" | sort -u || true
}

# $1: build folder, $2: its list, or "" for test.sh's build: then what a build
# without tests and benchmarks reads (configured into a folder of its own)
# counts for run, the rest for develop.
gather_cmake() {
  local dir=$1 list=$2 what
  what="read by CMake in $(basename "$1")/"
  if [ -n "$list" ]; then
    cmake_reads "$dir" | sed "s#^#$list	#; s#\$#	$what#" >>"$needs"
    return
  fi
  cmake -S "$root" -B "$work/run-build" -G Ninja -DHYDRO_BUILD_TESTS=OFF \
    -DHYDRO_BUILD_BENCHMARKS=OFF >"$work/run-build.log" 2>&1 || {
    cat "$work/run-build.log" >&2
    echo "check_setup: configuring a build without tests failed" >&2
    exit 1
  }
  cmake_reads "$work/run-build" >"$work/cmake-run"
  cmake_reads "$dir" >"$work/cmake-all"
  sed "s#^#run	#; s#\$#	$what#" "$work/cmake-run" >>"$needs"
  comm -13 "$work/cmake-run" "$work/cmake-all" | sed "s#^#develop	#; s#\$#	$what#" >>"$needs"
}

# The shared libraries the built programs load. $1, $2: as above.
gather_ldd() {
  local dir=$1 list=$2 file magic lib
  while IFS= read -r file; do
    magic=$(od -An -N4 -c "$file" | tr -d ' ')
    [ "$magic" = '177ELF' ] || continue
    local rel=${file#"$dir"/} which=$list
    if [ -z "$which" ]; then
      case $rel in
        tests/* | bench/* | fuzz/*) which=develop ;;
        *) which=run ;;
      esac
    fi
    rel=$(basename "$dir")/$rel
    while IFS= read -r lib; do
      case $lib in
        *"not found"*)
          printf 'check_setup: %s needs %s, which is not found\n' "$file" "${lib%% *}" >&2
          echo 1 >"$work/unfound"
          ;;
        *" => /"*) lib=${lib#*=> } && printf '%s\t%s\tloaded by %s\n' "$which" "${lib%% (*}" "$rel" ;;
        /*) printf '%s\t%s\tloaded by %s\n' "$which" "${lib%% (*}" "$rel" ;;
      esac
    done < <(ldd "$file" 2>/dev/null | sed 's/^[[:space:]]*//')
  done < <(find "$dir" -type f \( -perm -u+x -o -name '*.so' -o -name '*.so.*' \) \
    -not -path '*/CMakeFiles/*' -not -name '*.sh')
}

gather_build "$build" ""
gather_cmake "$build" ""
gather_ldd "$build" "" >>"$needs"
if [ -f "$root/build-fuzz/build.ninja" ]; then
  gather_build "$root/build-fuzz" develop
  gather_cmake "$root/build-fuzz" develop
  gather_ldd "$root/build-fuzz" develop >>"$needs"
fi
if [ -f "$root/build-package/build.ninja" ]; then
  gather_build "$root/build-package" run
  gather_cmake "$root/build-package" run
  gather_ldd "$root/build-package" run >>"$needs"
fi

declare -A script_list=(
  [scripts/run.sh]=run [scripts/build.sh]=run [scripts/setup.sh]=run
  [scripts/test.sh]=develop [scripts/fuzz.sh]=develop [scripts/check_format.sh]=develop
  [scripts/check_layers.sh]=develop [scripts/check_setup.sh]=develop [.ci/run]=develop
  [scripts/package.sh]=package [scripts/check_package.sh]=package [packaging/strip.sh]=package
  [scripts/check_fresh.sh]=fresh [tests/scripts/commands_of_test.sh]=develop
)
for script in scripts/*.sh .ci/run packaging/*.sh tests/scripts/*.sh; do
  [ -f "$root/$script" ] || continue
  list=${script_list[$script]:-}
  if [ -z "$list" ]; then
    echo "check_setup: $script is in no list here: add it to script_list in $0" >&2
    exit 2
  fi
  functions=$(sed -n 's/^[[:space:]]*\([A-Za-z_][A-Za-z_0-9]*\)()[[:space:]]*{.*/\1/p' "$root/$script")
  while IFS= read -r word; do
    [ -n "$word" ] || continue
    grep -qx -- "$word" <<<"$functions" && continue
    [ "$(type -t -- "$word" 2>/dev/null)" = file ] || continue
    printf '%s\t%s\trun by %s\n' "$list" "$(type -P -- "$word")" "$script" >>"$needs"
  done < <(commands_of "$root/$script")
done

[ ! -s "$work/unfound" ] || exit 1

# Each path to its package. dpkg records a path as its package ships it; with
# merged /usr a file is reached also through /lib, /bin and /sbin, so each
# path is asked with its other spellings, and also with its links resolved.
cut -f2 "$needs" | sort -u >"$work/paths"
mapfile -t asked <"$work/paths"
realpath -m -s -- "${asked[@]}" >"$work/plain"
realpath -m -- "${asked[@]}" >"$work/resolved"
usr_swap='s#^/usr/\(lib\|lib32\|lib64\|libx32\|bin\|sbin\)/#/\1/#;t;s#^/\(lib\|lib32\|lib64\|libx32\|bin\|sbin\)/#/usr/\1/#'
{
  paste "$work/plain" "$work/paths"
  paste "$work/resolved" "$work/paths"
} >"$work/spelled"
{
  cat "$work/spelled"
  sed "$usr_swap" "$work/spelled"
} | sort -u >"$work/spellings" # spelling<TAB>path asked
cut -f1 "$work/spellings" | sort -u >"$work/asked"
# One dpkg-query for all (dpkg reads its file lists once); "PKG[, PKG]: PATH".
xargs -d '\n' dpkg-query -S -- <"$work/asked" 2>/dev/null |
  grep -v '^diversion by' | sed 's/^\(.*\): \(\/.*\)$/\2	\1/' | sort -u >"$work/owners" || true
declare -A owner=()
while IFS=$'\t' read -r spelling packages; do
  first=${packages%%,*}
  owner[$spelling]=${first%%:*}
done <"$work/owners"
declare -A package_of=()
while IFS=$'\t' read -r spelling path; do
  [ -n "${package_of[$path]:-}" ] && continue
  [ -n "${owner[$spelling]:-}" ] && package_of[$path]=${owner[$spelling]}
done <"$work/spellings"

# What each list brings in: the installed packages' Depends and Pre-Depends,
# taken transitively. Of alternatives the first that is installed counts; a
# virtual package counts by the installed packages that provide it.
declare -A depends=() provides=() essential=()
while IFS=$'\t' read -r name status is_essential deps predeps provided; do
  case $status in
    *" installed" | *" triggers-pending" | *" triggers-awaited") ;;
    *) continue ;;
  esac
  name=${name%%:*}
  depends[$name]="$predeps, $deps"
  [ "$is_essential" = yes ] && essential[$name]=1
  IFS=',' read -ra virtuals <<<"$provided"
  for virtual in "${virtuals[@]}"; do
    virtual=${virtual// /}
    virtual=${virtual%%(*}
    [ -n "$virtual" ] && provides[$virtual]+=" $name"
  done
done < <(dpkg-query -W -f='${Package}\t${Status}\t${Essential}\t${Depends}\t${Pre-Depends}\t${Provides}\n')

# closure NAME PACKAGE...: the packages PACKAGE... bring in, as keys of the
# associative array NAME.
closure() {
  local -n into=$1
  shift
  local queue=("$@") package group alternative choice groups alternatives
  while [ ${#queue[@]} -gt 0 ]; do
    package=${queue[-1]}
    unset 'queue[-1]'
    [ -n "${into[$package]:-}" ] && continue
    into[$package]=1
    IFS=',' read -ra groups <<<"${depends[$package]:-}"
    for group in "${groups[@]}"; do
      choice=""
      IFS='|' read -ra alternatives <<<"$group"
      for alternative in "${alternatives[@]}"; do
        alternative=${alternative%%(*}
        alternative=${alternative// /}
        alternative=${alternative%%:*}
        [ -n "$alternative" ] || continue
        if [ -n "${depends[$alternative]+set}" ]; then
          choice=$alternative
        elif [ -n "${provides[$alternative]:-}" ]; then
          choice=${provides[$alternative]}
        fi
        [ -n "$choice" ] && break
      done
      # shellcheck disable=SC2206
      [ -n "$choice" ] && queue+=($choice)
    done
  done
}

declare -A given=() in_run=() in_develop=() in_package=() in_fresh=()
closure given "${!essential[@]}" apt
mapfile -t run_list < <("$root/scripts/setup.sh" --print run)
mapfile -t develop_list < <("$root/scripts/setup.sh" --print develop)
mapfile -t package_list < <("$root/scripts/setup.sh" --print package)
mapfile -t fresh_list < <("$root/scripts/setup.sh" --print fresh)
closure in_run "${run_list[@]}"
closure in_develop "${run_list[@]}" "${develop_list[@]}"
closure in_package "${run_list[@]}" "${package_list[@]}"
closure in_fresh "${fresh_list[@]}"

# " (or one of PACKAGE..., which depend on it)": the installed packages that
# depend on $1 and are named for no version, as setup.sh would rather name
# them (libboost-dev for libboost1.74-dev).
brought_by() {
  local package names=()
  for package in "${!depends[@]}"; do
    [[ $package =~ [0-9] ]] && continue
    [[ ",${depends[$package]// /}," =~ [,\|]$1[,\|\(:] ]] && names+=("$package")
  done
  case ${#names[@]} in
    0) ;;
    1) printf ' (or %s, which depends on it)' "${names[0]}" ;;
    *) printf ' (or one of %s, which depend on it)' "${names[*]:0:3}" ;;
  esac
  return 0
}

# The verdict: for each package a list lacks, the package, the list it should
# join and the files that need it (the first three, and how many more).
declare -A lacking=() files=() count=()
order=()
checked=0
while IFS=$'\t' read -r list path what; do
  checked=$((checked + 1))
  package=${package_of[$path]:-}
  if [ -z "$package" ]; then
    key="$list|"
  else
    [ -n "${given[$package]:-}" ] && continue
    # What the run list lacks, the lists that build on it lack too: said once.
    case $list in develop | package) [ -n "${lacking[run|$package]:-}" ] && continue ;; esac
    case $list in
      run) [ -n "${in_run[$package]:-}" ] && continue ;;
      develop) [ -n "${in_develop[$package]:-}" ] && continue ;;
      package) [ -n "${in_package[$package]:-}" ] && continue ;;
      fresh) [ -n "${in_fresh[$package]:-}" ] && continue ;;
    esac
    key="$list|$package"
  fi
  if [ -z "${lacking[$key]:-}" ]; then
    lacking[$key]=1
    order+=("$key")
    count[$key]=0
  fi
  count[$key]=$((count[$key] + 1))
  [ "${count[$key]}" -le 3 ] && files[$key]+="    $path ($what)"$'\n'
done < <(sort -u "$needs" | sort -s -t '	' -k1,1r) # run's first

for key in "${order[@]}"; do
  list=${key%%|*}
  package=${key#*|}
  if [ -z "$package" ]; then
    printf 'check_setup: files of no Debian package, which the %s list cannot bring:
' "$list" >&2
  else
    printf 'check_setup: package %s is not brought by the %s list: add it to %s in scripts/setup.sh%s. Needed by:
' \
      "$package" "$list" "$list" "$(brought_by "$package")" >&2
  fi
  printf '%s' "${files[$key]}" >&2
  [ "${count[$key]}" -le 3 ] || printf '    and %d more files\n' $((count[$key] - 3)) >&2
done
if [ ${#order[@]} -gt 0 ]; then
  echo "check_setup: what the lists of scripts/setup.sh miss: ${#order[@]} (above)" >&2
  exit 1
fi
echo "check_setup: the lists bring all ${#package_of[@]} outside files and commands the build and scripts use ($checked needs, $((SECONDS - started))s)"
