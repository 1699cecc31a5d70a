#!/usr/bin/env bash
# Starts (start) or stops (stop) one lasting wineserver for a Wine prefix.
# Tests started side by side each start Wine; without a server already running, each
# starts its own and they race over the server's socket ("chdir to /tmp/wine-…: No
# such file or directory"). One server started before them all, and stopped after.
# Usage: wine_server.sh start|stop PREFIX
set -euo pipefail
export WINEPREFIX=$2 WINEDEBUG=-all
case $1 in
  start)
    /usr/lib/wine/wineserver -k 2>/dev/null || true  # a server left by an earlier run
    mkdir -p "$WINEPREFIX"
    # Lasts until stopped; holds none of the caller's output open (ctest waits for it).
    /usr/lib/wine/wineserver -p </dev/null >/dev/null 2>&1
    /usr/lib/wine/wine64 wineboot -i </dev/null >/dev/null 2>&1  # the prefix, made once
    ;;
  stop)
    /usr/lib/wine/wineserver -k 2>/dev/null || true
    ;;
  *)
    echo "usage: $0 start|stop PREFIX" >&2
    exit 2
    ;;
esac
