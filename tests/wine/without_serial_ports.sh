#!/usr/bin/env bash
# Runs a command in a mount namespace of its own where every /dev/ttyS* is /dev/null: Wine
# makes a COM port of each at every start, and /dev/ttyS0 is the machine's console, which
# no test may open. The bind mounts never reach the machine's /dev: the namespace's mounts
# are made private first, all of them or, in a chroot whose "/" is no mount point, those
# of its /dev. Where neither can be had, the command does not run: exit 77, saying why.
# Usage: without_serial_ports.sh COMMAND [ARGUMENT...]
set -euo pipefail
if [ "${TERVIK_SERIAL_HIDDEN:-}" != 1 ]; then
  namespace=(unshare --mount --propagation unchanged)
  [ "$(id -u)" -eq 0 ] || namespace=(unshare --user --map-root-user --mount --propagation unchanged)
  if ! refused=$("${namespace[@]}" true 2>&1); then
    echo "without_serial_ports: skipped: the system refused a mount namespace ($refused)"
    exit 77
  fi
  exec env TERVIK_SERIAL_HIDDEN=1 "${namespace[@]}" bash "$0" "$@"
fi
if ! mount --make-rprivate / 2>/dev/null && ! refused=$(mount --make-rprivate /dev 2>&1); then
  echo "without_serial_ports: skipped: the system refused private mounts on / and /dev ($refused)"
  exit 77
fi
for device in /dev/ttyS*; do
  [ -e "$device" ] && mount --bind /dev/null "$device"
done
exec "$@"
