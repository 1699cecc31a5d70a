#!/bin/sh
# The station's tower light for a bench of several sockets: red while any socket's latest
# radio failed (until that socket's next radio is updated), yellow while one was
# interrupted and none failed, green only when every socket's latest radio is updated.
# For a USB signal light on a serial port that takes one-byte commands at 9600 baud: 0x14
# lights green, 0x11 red, 0x12 yellow, each alone (the common CH340 lights; another light's
# manual gives its own bytes, to put below).
#
# The station's command (the light's port by its place on the hub, which stays the same):
#   /usr/share/doc/tervik/examples/tower-light.sh /dev/serial/by-path/pci-0000:00:14.0-usb-0:1.4:1.0-port0
# The light's socket is marked «Не для раций» on its tile, so the station never opens it.
#
# Each socket's latest result is kept where the bench keeps its runtime files
# ($XDG_RUNTIME_DIR, emptied when the user logs out or the computer restarts): a line
# each, the socket written in hexadecimal, so that whatever the system calls a socket it
# stays data here.
set -eu
port=$1
green='\024' red='\021' yellow='\022'

runtime=${XDG_RUNTIME_DIR:-/tmp/tervik-$(id -u)}
mkdir -p -m 700 "$runtime/tervik"
state="$runtime/tervik/tower-light"
socket=$(printf '%s' "${TERVIK_SOCKET:-}" | od -An -v -tx1 | tr -d ' \n')
result=${TERVIK_RESULT:-}
case "$result" in
  done | interrupted) ;;
  *) result=failed ;;
esac

# Radios on several sockets end at once: one command at a time reads and writes the state.
exec 9>>"$state.lock"
flock 9
touch "$state"
{ grep -v "^${socket:--} " "$state" || true; echo "${socket:--} $result"; } > "$state.new"
mv "$state.new" "$state"

if grep -q ' failed$' "$state"; then colour=$red
elif grep -q ' interrupted$' "$state"; then colour=$yellow
else colour=$green
fi
stty -F "$port" 9600 raw -echo
printf "$colour" > "$port"
