#!/usr/bin/env bash
# Runs a test against a private system bus: with a fake logind on it (python3-dbusmock's
# logind template) or, with "none", with nothing on it. The test reads TERVIK_LOGIND, and
# may own other names on the bus itself (tests/support/fake_system.py).
# Usage: with_private_system_bus.sh logind|none COMMAND…
set -euo pipefail
mode=$1
shift
tmp=$(mktemp -d)
mock=
bus=
cleanup() {
  [ -n "$mock" ] && kill "$mock" 2>/dev/null
  [ -n "$bus" ] && kill "$bus" 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT

dbus-daemon --session --fork --print-address=3 --print-pid=4 3>"$tmp/address" 4>"$tmp/pid"
bus=$(cat "$tmp/pid")
DBUS_SYSTEM_BUS_ADDRESS=$(head -n1 "$tmp/address")
export DBUS_SYSTEM_BUS_ADDRESS

if [ "$mode" = logind ]; then
  /usr/bin/python3 -m dbusmock --template logind --system >"$tmp/mock.log" 2>&1 &
  mock=$!
  for _ in $(seq 1 100); do
    if dbus-send --system --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
      org.freedesktop.DBus.NameHasOwner string:org.freedesktop.login1 2>/dev/null |
      grep -q "boolean true"; then
      break
    fi
    sleep 0.1
  done
fi
TERVIK_LOGIND=$mode "$@"
