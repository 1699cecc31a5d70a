#!/usr/bin/env bash
# The Windows installer under Wine (tests/wine/windows_installer.py), with the machine's
# serial ports hidden (without_serial_ports.sh), as for the programs' own stage.
# Usage: run_installer.sh INSTALLER ZIP LINUX_BUILD OUT_DIR [TEST ...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
exec "$here/without_serial_ports.sh" python3 "$here/windows_installer.py" "$@"
