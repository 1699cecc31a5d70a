#!/usr/bin/env bash
# Runs a command in a mount namespace of its own where every /dev/ttyS* is /dev/null: Wine
# makes a COM port of each at every start, and /dev/ttyS0 is the machine's console, which
# no test may open.
# Usage: without_serial_ports.sh COMMAND [ARGUMENT...]
set -euo pipefail
if [ "${TERVIK_SERIAL_HIDDEN:-}" != 1 ]; then
  namespace=(unshare --mount --propagation private)
  [ "$(id -u)" -eq 0 ] || namespace=(unshare --user --map-root-user --mount --propagation private)
  exec env TERVIK_SERIAL_HIDDEN=1 "${namespace[@]}" bash "$0" "$@"
fi
for device in /dev/ttyS*; do
  [ -e "$device" ] && mount --bind /dev/null "$device"
done
exec "$@"
