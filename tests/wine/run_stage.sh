#!/usr/bin/env bash
# The Windows programs under Wine (tests/wine/windows_programs.py), in a mount namespace of
# their own where every /dev/ttyS* is /dev/null: Wine makes a COM port of each at every
# start, and /dev/ttyS0 is the machine's console, which no test may open.
# Usage: run_stage.sh READY_DIR MINGW_BUILD LINUX_BUILD OUT_DIR [TEST ...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if [ "${TERVIK_SERIAL_HIDDEN:-}" != 1 ]; then
  namespace=(unshare --mount --propagation private)
  [ "$(id -u)" -eq 0 ] || namespace=(unshare --user --map-root-user --mount --propagation private)
  exec env TERVIK_SERIAL_HIDDEN=1 "${namespace[@]}" bash "$0" "$@"
fi
for device in /dev/ttyS*; do
  [ -e "$device" ] && mount --bind /dev/null "$device"
done
ready=$1 mingw=$2 linux=$3 out=$4
shift 4
exec python3 "$here/windows_programs.py" "$ready" "$mingw/tests" "$linux" "$out" "$@"
