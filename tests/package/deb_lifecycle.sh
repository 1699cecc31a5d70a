#!/usr/bin/env bash
# The Debian package as a user meets it, on this machine (root): apt installs it with its
# dependencies, its files are where they belong, the installed program opens its window on
# the real X11 platform plugin under Xvfb, and a purge leaves nothing of it behind.
# Usage: deb_lifecycle.sh PACKAGE.deb
set -euo pipefail
deb=$(realpath "$1")
title="Tervik - Прошивка рации"
files=(
  /usr/bin/tervik
  /usr/bin/tervik-cli
  /usr/bin/tervik-station
  /usr/share/applications/tervik.desktop
  /usr/share/applications/tervik-station.desktop
  /usr/share/icons/hicolor/scalable/apps/tervik.svg
  /usr/share/icons/hicolor/256x256/apps/tervik.png
  /usr/lib/udev/rules.d/70-tervik-radio.rules
  /usr/share/doc/tervik/copyright
  /usr/share/doc/tervik/changelog.gz
  /usr/share/man/man1/tervik.1.gz
  /usr/share/man/man1/tervik-cli.1.gz
  /usr/share/man/man1/tervik-station.1.gz
)
fail() {
  echo "deb_lifecycle: FAILED: $*" >&2
  exit 1
}

if dpkg-query -W tervik >/dev/null 2>&1; then
  fail "tervik is installed already; purge it first (apt-get purge tervik)"
fi

echo "deb_lifecycle: installing $(basename "$deb")"
# Whatever happens below, the machine is left without the package.
trap 'DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq tervik >/dev/null 2>&1 || true' EXIT
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb" >/dev/null
dpkg-query -W -f='${Status}\n' tervik | grep -qx "install ok installed" || fail "not installed"
for f in "${files[@]}"; do
  [ -e "$f" ] || fail "missing after install: $f"
done
# Qt loads its platform plugins at run time, where dpkg-shlibdeps cannot see them: with
# the package and what it depends on installed, the packages that hold the X11 and
# Wayland plugins must be there, and named in Depends.
depends=$(dpkg-deb -f "$deb" Depends)
for plugin in libqxcb.so libqwayland-generic.so; do
  owner=$(dpkg -S "*/qt6/plugins/platforms/$plugin" 2>/dev/null | head -n1 | cut -d: -f1) ||
    true
  [ -n "$owner" ] || fail "the platform plugin $plugin came with no dependency: Depends $depends"
  grep -Eq "(^|, )$owner( |,|$)" <<<"$depends" || fail "Depends lacks $owner (for $plugin): $depends"
done
# Every file the package brought is on disk.
while read -r f; do
  [ -e "$f" ] || fail "listed by dpkg but missing: $f"
done < <(dpkg -L tervik)

# Each window program, installed, opens its window on the real X11 plugin.
shows_window() {
  local program=$1 title=$2
  echo "deb_lifecycle: starting the installed $program under Xvfb (xcb)"
  # shellcheck disable=SC2016
  HOME=$(mktemp -d) xvfb-run -a -s "-screen 0 1024x768x24" env QT_QPA_PLATFORM=xcb \
    PROGRAM="$program" TITLE="$title" sh -c '
    "$PROGRAM" 2>/tmp/tervik-deb-start.log & pid=$!
    for _ in $(seq 1 100); do
      # The title is UTF-8: xwininfo prints it only in a UTF-8 locale, which a clean room
      # (a chroot entered with an empty environment) may not set.
      if LC_ALL=C.UTF-8 xwininfo -root -tree | grep -qF "\"$TITLE\""; then
        kill "$pid"; wait "$pid" 2>/dev/null; exit 0
      fi
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    kill "$pid" 2>/dev/null; cat /tmp/tervik-deb-start.log >&2; exit 1
  ' || fail "the installed $program showed no window titled \"$title\""
}
shows_window tervik "$title"
shows_window tervik-station "Tervik — станция"

echo "deb_lifecycle: the installed terminal program, with no display"
env -u DISPLAY -u WAYLAND_DISPLAY tervik-cli --version | grep -q "^tervik-cli " ||
  fail "tervik-cli --version did not answer"

echo "deb_lifecycle: purging"
DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq tervik >/dev/null
if dpkg-query -W -f='${Status}' tervik 2>/dev/null | grep -q installed; then
  fail "still known to dpkg after purge"
fi
for f in "${files[@]}" /usr/share/doc/tervik; do
  [ ! -e "$f" ] || fail "left after purge: $f"
done
echo "deb_lifecycle: passed: installed, window shown, purged clean"
