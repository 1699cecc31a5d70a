#!/usr/bin/env bash
# The Windows programs under Wine (tests/wine/windows_programs.py), with the machine's
# serial ports hidden (without_serial_ports.sh).
# Usage: run_stage.sh READY_DIR MINGW_BUILD LINUX_BUILD OUT_DIR [TEST ...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
ready=$1 mingw=$2 linux=$3 out=$4
shift 4
exec "$here/without_serial_ports.sh" python3 "$here/windows_programs.py" "$ready" "$mingw/tests" \
  "$linux" "$out" "$@"
