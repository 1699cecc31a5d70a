#!/usr/bin/env bash
# The arm64 package against the amd64 one: the same files in the same places, its programs
# built for aarch64, Depends computed for arm64, and its terminal program answering
# --version (the same image, by its SHA-256) and --list from the unpacked package under
# qemu-user with Debian's arm64 libraries.
# Usage: compare_arm64.sh AMD64.deb ARM64.deb
set -euo pipefail
amd64=$(realpath "$1")
arm64=$(realpath "$2")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() {
  echo "compare_arm64: FAILED: $*" >&2
  exit 1
}

paths() { dpkg-deb -c "$1" | awk '{print $6}' | sed 's#/$##' | sort; }
diff <(paths "$amd64") <(paths "$arm64") >"$tmp/diff" || fail "the packages differ in their files:
$(cat "$tmp/diff")"
[ "$(dpkg-deb -f "$arm64" Architecture)" = arm64 ] || fail "not an arm64 package"

# e_machine, bytes 18-19 of an ELF header: 0x00b7 for aarch64, 0x003e for x86-64.
machine() { od -An -t x2 -j 18 -N 2 "$1" | tr -d ' '; }
dpkg-deb -x "$arm64" "$tmp/arm64"
dpkg-deb -x "$amd64" "$tmp/amd64"
for program in tervik tervik-station tervik-cli; do
  [ "$(machine "$tmp/arm64/usr/bin/$program")" = 00b7 ] || fail "$program is not built for aarch64"
  [ "$(machine "$tmp/amd64/usr/bin/$program")" = 003e ] || fail "amd64's $program is not x86-64"
done

depends=$(dpkg-deb -f "$arm64" Depends)
for needed in libc6 libqt6core6 libqt6serialport6 libqt6widgets6 libudev1 qt6-wayland; do
  grep -Eq "(^|, )$needed( |,|$)" <<<"$depends" || fail "Depends lacks $needed: $depends"
done

run_arm64() { qemu-aarch64 -L / "$tmp/arm64/usr/bin/tervik-cli" "$@"; }
version=$(run_arm64 --version) || fail "tervik-cli --version did not run under qemu-user"
expected=$(env -u DISPLAY "$tmp/amd64/usr/bin/tervik-cli" --version)
[ "$version" = "$expected" ] || fail "arm64's --version differs from amd64's:
$version
---
$expected"
run_arm64 --list >"$tmp/list" || fail "tervik-cli --list did not run under qemu-user"
echo "$version"
echo "compare_arm64: passed: the same $(paths "$arm64" | wc -l) paths, aarch64 programs, Depends: $depends"
