#!/usr/bin/env bash
# Builds the libraries the Windows game links (SDL2 as SDL2.dll; libpng and inih as static
# libraries; zlib is Debian's own MinGW-w64 build) from Debian's source packages, for
# x86_64-w64-mingw32 with the posix thread model, into OUT/deps (OUT is build-windows by
# default). The machine's apt configuration is left alone: the sources come through a sources
# list, package lists and cache of our own under OUT/apt. A package is asked for by name, so
# whatever version the mirror serves today is the one built.
#
# A library is rebuilt only when its stamp in OUT/deps/stamps (the version built and the
# recipe) is missing or names another recipe (this script or the toolchain file changed), so a
# second run with everything built does nothing, not even ask the mirror; a newer Debian
# revision is taken up when the folder is removed. JOBS sets the parallel jobs (2 by default).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
out=$(mkdir -p "${1:-$root/build-windows}" && cd "${1:-$root/build-windows}" && pwd)
jobs=${JOBS:-2}
triple=x86_64-w64-mingw32
deps=$out/deps
apt_dir=$out/apt
src=$out/src
toolchain=$root/cmake/mingw-w64.cmake
recipe=$(cat "${BASH_SOURCE[0]}" "$toolchain" | sha256sum | cut -c1-16)

# Source package of each library, in build order.
packages=(libsdl2 libpng1.6 libinih)

say() { printf 'windows deps: %s\n' "$*"; }

stamp_of() { echo "$deps/stamps/$1"; }

# What a stamp holds: the source version built and the recipe it was built with.
up_to_date() {
  local stamp
  stamp=$(stamp_of "$1")
  [[ -f $stamp ]] && grep -qx "recipe $recipe" "$stamp"
}

all_built=1
for p in "${packages[@]}"; do up_to_date "$p" || all_built=0; done
if ((all_built)); then
  say "up to date in $deps"
  exit 0
fi

# --- The sources, through apt state of our own ----------------------------------------------

# The mirror the machine already uses (deb822 or one-line format), else Debian's own.
mirror() {
  local uri=""
  if [[ -f /etc/apt/sources.list.d/debian.sources ]]; then
    uri=$(awk '/^URIs:/ && $2 !~ /security/ {print $2; exit}' \
      /etc/apt/sources.list.d/debian.sources)
  fi
  if [[ -z $uri && -f /etc/apt/sources.list ]]; then
    uri=$(awk '$1 == "deb" && $0 !~ /security/ {for (i = 2; i <= NF; i++)
      if ($i ~ /^(https?|file):/) {print $i; exit}}' /etc/apt/sources.list)
  fi
  echo "${uri:-http://deb.debian.org/debian}"
}

mkdir -p "$src" "$deps"/{lib,include,bin,stamps}
keyring=/usr/share/keyrings/debian-archive-keyring.gpg

# apt's options for the private state of one suite (package lists fetched on first use).
declare -A updated=()
apt_opts=()
use_suite() {
  local suite=$1 dir=$apt_dir/$1
  apt_opts=(
    -o "Dir::Etc::SourceList=$dir/sources.list"
    -o "Dir::Etc::SourceParts=$dir/parts"
    -o "Dir::Etc::PreferencesParts=$dir/parts"
    -o "Dir::State=$dir/state"
    -o "Dir::State::Lists=$dir/lists"
    -o "Dir::Cache=$dir/cache"
    -o "Debug::NoLocking=1"
  )
  # apt hands downloads to its own unprivileged user, who cannot write into our folders.
  if [[ $(id -u) == 0 ]]; then apt_opts+=(-o "APT::Sandbox::User=root"); fi
  [[ -n ${updated[$suite]:-} ]] && return 0
  mkdir -p "$dir"/{lists/partial,cache/archives/partial,state,parts}
  echo "deb-src [signed-by=$keyring] $(mirror) $suite main" >"$dir/sources.list"
  say "source lists of $suite from $(mirror)"
  apt-get "${apt_opts[@]}" -qq update
  updated[$suite]=1
}

# The suites asked in turn: the release the game is built on, then the next one for a package
# whose files the mirror no longer serves.
suites=(bookworm trixie)

# Downloads a source package by name (checked against the signed lists) and unpacks it afresh
# into src/NAME; sets version.
version=""
fetch() {
  local name=$1 suite dl
  for suite in "${suites[@]}"; do
    use_suite "$suite"
    version=$(apt-get "${apt_opts[@]}" -qq source --print-uris "$name" 2>/dev/null |
      awk '/\.dsc/ {print $2; exit}' | sed 's/\.dsc$//; s/^[^_]*_//')
    [[ -n $version ]] || continue
    dl=$src/download/$suite
    mkdir -p "$dl"
    if (cd "$dl" && apt-get "${apt_opts[@]}" -qq --download-only source "$name" >/dev/null 2>&1)
    then
      rm -rf "${src:?}/$name"
      dpkg-source --no-check -x "$dl/${name}_${version}.dsc" "$src/$name" >/dev/null
      say "$name $version ($suite)"
      return 0
    fi
    say "$name $version: not served by the mirror in $suite, trying the next suite"
  done
  echo "windows deps: no suite serves the source package $name" >&2
  exit 1
}

finish() { printf 'version %s\nrecipe %s\n' "$version" "$recipe" >"$(stamp_of "$1")"; }

# Every library built alike: optimised, no build paths or link time stamps in the binaries,
# through ccache when the machine has it.
flags="-O2 -ffile-prefix-map=$src=."
cmake_common=(
  -G Ninja
  -DCMAKE_TOOLCHAIN_FILE="$toolchain"
  -DKENO_WINDOWS_DEPS="$deps"
  -DCMAKE_BUILD_TYPE=Release
  -DCMAKE_INSTALL_PREFIX="$deps"
  -DCMAKE_C_FLAGS_RELEASE="$flags -DNDEBUG"
  -DCMAKE_SHARED_LINKER_FLAGS="-static-libgcc -Wl,--no-insert-timestamp"
)
if command -v ccache >/dev/null; then cmake_common+=(-DCMAKE_C_COMPILER_LAUNCHER=ccache); fi

build_cmake() {
  local name=$1
  shift
  rm -rf "${src:?}/build-$name"
  cmake -S "$src/$name" -B "$src/build-$name" "${cmake_common[@]}" "$@" >/dev/null
  cmake --build "$src/build-$name" -j "$jobs" >/dev/null
  cmake --install "$src/build-$name" >/dev/null
}

# zlib is Debian's (libz-mingw-w64-dev); only its static library goes beside the others, so
# that the game and libpng link it in rather than needing zlib1.dll.
cp /usr/$triple/lib/libz.a "$deps/lib/libz.a"

if ! up_to_date libsdl2; then
  fetch libsdl2
  build_cmake libsdl2 -DSDL_SHARED=ON -DSDL_STATIC=OFF -DSDL_TEST=OFF -DSDL_TESTS=OFF \
    -DSDL2_DISABLE_UNINSTALL=ON
  # The game links everything else statically (-static), and then the linker takes only
  # lib*.a for -lSDL2: the import library under that name too links SDL2.dll all the same.
  cp "$deps/lib/libSDL2.dll.a" "$deps/lib/libSDL2.a"
  finish libsdl2
fi

if ! up_to_date libpng1.6; then
  fetch libpng1.6
  build_cmake libpng1.6 -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_EXECUTABLES=OFF -DPNG_TESTS=OFF \
    -DPNG_HARDWARE_OPTIMIZATIONS=OFF -Dld-version-script=OFF \
    -DZLIB_LIBRARY="$deps/lib/libz.a" -DZLIB_INCLUDE_DIR=/usr/$triple/include
  finish libpng1.6
fi

# inih has a Meson build; its one C file is compiled here with the header's own defaults, as
# the game's code reads them.
if ! up_to_date libinih; then
  fetch libinih
  cc=$triple-gcc-posix
  if command -v ccache >/dev/null; then cc="ccache $cc"; fi
  rm -rf "${src:?}/build-libinih"
  mkdir -p "$src/build-libinih"
  $cc $flags -DNDEBUG -c "$src/libinih/ini.c" -o "$src/build-libinih/ini.o"
  rm -f "$deps/lib/libinih.a"
  $triple-ar rcD "$deps/lib/libinih.a" "$src/build-libinih/ini.o"
  cp "$src/libinih/ini.h" "$deps/include/ini.h"
  upstream=${version%-*}
  mkdir -p "$deps/lib/pkgconfig"
  cat >"$deps/lib/pkgconfig/inih.pc" <<PC
prefix=$deps
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: inih
Description: simple .INI file parser
Version: $upstream
Libs: -L\${libdir} -linih
Cflags: -I\${includedir}
PC
  finish libinih
fi

# The licences that ship with the game, from the sources built.
mkdir -p "$deps/licenses"
cp "$src/libsdl2/LICENSE.txt" "$deps/licenses/SDL2.txt"
cp "$src/libpng1.6/LICENSE" "$deps/licenses/libpng.txt"
cp "$src/libinih/LICENSE.txt" "$deps/licenses/inih.txt"
say "built into $deps"
