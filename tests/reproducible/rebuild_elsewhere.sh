#!/usr/bin/env bash
# Builds what the test command shipped a second time, somewhere else and otherwise, and
# holds every artifact to the first build's bytes: the amd64 and the arm64 .deb (through
# scripts/package, without the tests), the Windows executables MinGW made (the core's
# with their tests, and the three programs) and the Windows zip and installer (scripts/package
# windows). The second build runs from a copy of the tree
# at another path, under umask 002, another time zone, a UTF-8 locale, another HOME and
# host name, with one compile at a time; its four builds run side by side. A difference
# fails, with diffoscope's report of where.
# Usage: rebuild_elsewhere.sh FIRST_AMD64.deb FIRST_ARM64.deb FIRST_MINGW_BUILD_DIR \
#          FIRST_WINDOWS_BUILD_DIR
set -euo pipefail
cd "$(dirname "$0")/../.."
. scripts/same_bytes.sh
first_amd64=$(realpath "$1")
first_arm64=$(realpath "$2")
first_mingw=$(realpath "$3")
first_windows=$(realpath "$4")
: "${SOURCE_DATE_EPOCH:?set by scripts/reproducible.sh for the first build}"

tmp=$(mktemp -d /tmp/tervik-rebuild.XXXXXX)
trap 'rm -rf "$tmp"' EXIT
copy=$tmp/somewhere/else/tervik
mkdir -p "$copy" "$tmp/home"
# The tree as the first build saw it, committed or not, without its builds.
git ls-files -z --cached --others --exclude-standard |
  tar --null --files-from=- --ignore-failed-read -cf - | tar -xf - -C "$copy"

cat >"$tmp/rebuild.sh" <<'SCRIPT'
set -euo pipefail
umask 002
cd "$1"
export CMAKE_BUILD_PARALLEL_LEVEL=1
built() { if "$@" >"$log" 2>&1; then echo "  built: $what"; else echo "  FAILED: $what"; tail -n 40 "$log"; return 1; fi; }
amd64() {
  # The normal build's configuration, without the tests: scripts/package keeps it.
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTERVIK_TESTS=OFF
  scripts/package
}
mingw() {
  cmake -S . -B build-mingw -G Ninja -DCMAKE_BUILD_TYPE=Release -DTERVIK_CORE_ONLY=ON \
    -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake
  cmake --build build-mingw
}
what=amd64.deb log=../amd64.log built amd64 & a=$!
what=arm64.deb log=../arm64.log built scripts/package arm64 & b=$!
what="MinGW executables" log=../mingw.log built mingw & c=$!
what="Windows programs, zip and installer" log=../windows.log built scripts/package windows & d=$!
status=0
for job in $a $b $c $d; do wait "$job" || status=1; done
exit $status
SCRIPT

# Qt for Windows is an input like Debian's Qt, built once from Debian's source: the second
# build takes the first one's (scripts/windows-qt), whatever its HOME.
environment=(env -i PATH="$PATH" HOME="$tmp/home" TZ=Pacific/Kiritimati LANG=C.UTF-8
  LC_ALL=C.UTF-8 SOURCE_DATE_EPOCH="$SOURCE_DATE_EPOCH"
  TERVIK_CACHE="${TERVIK_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tervik}")
echo "rebuild: in $copy (umask 002, TZ=Pacific/Kiritimati, LANG=C.UTF-8, HOME=$tmp/home, -j1)"
if [ "$(id -u)" -eq 0 ] && unshare --uts true 2>/dev/null; then
  # Another host name too, in a namespace of its own: the machine's stays as it is.
  unshare --uts "${environment[@]}" bash -c 'hostname rebuilt-elsewhere && exec bash "$@"' \
    - "$tmp/rebuild.sh" "$copy"
else
  echo "rebuild: the host name stays the same here (not root, or no UTS namespace)"
  "${environment[@]}" bash "$tmp/rebuild.sh" "$copy"
fi

different=0
echo "rebuild: the first build's SHA-256, then the second's"
same_bytes "$first_amd64" "$(ls "$copy"/build/tervik_*_amd64.deb)" || different=1
same_bytes "$first_arm64" "$(ls "$copy"/build-arm64/tervik_*_arm64.deb)" || different=1
# What a MinGW build made: not CMake's compiler probes nor the programs of Wine's own prefix,
# nor the installer and CPack's staging of it (the packages are compared below).
compared=0
same_executables() {
  local first=$1 second=$2 exe executables=()
  mapfile -t executables < <(cd "$first" &&
    find . \( -path ./CMakeFiles -o -path ./wineprefix -o -path ./_CPack_Packages \) -prune -o \
      -name '*.exe' ! -name 'tervik-*-win64.exe' -print | sed 's|^\./||' | sort)
  [ ${#executables[@]} -gt 0 ] || { echo "rebuild: no Windows executables in $first" >&2; exit 1; }
  for exe in "${executables[@]}"; do
    same_bytes "$first/$exe" "$second/$exe" || different=1
  done
  compared=$((compared + ${#executables[@]}))
}
same_executables "$first_mingw" "$copy/build-mingw"
same_executables "$first_windows" "$copy/build-windows"
for package in "$first_windows"/tervik-*-win64.zip "$first_windows"/tervik-*-win64.exe; do
  [ -f "$package" ] || { echo "rebuild: no $(basename "$package") in $first_windows" >&2; exit 1; }
  same_bytes "$package" "$copy/build-windows/$(basename "$package")" || different=1
done
if [ $different -ne 0 ]; then
  echo "rebuild: FAILED: a second build of the same sources is not the same bytes" >&2
  exit 1
fi
echo "rebuild: every artifact the same bytes ($compared Windows executables, two packages," \
  "the Windows zip and installer)"
