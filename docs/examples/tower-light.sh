#!/bin/sh
# The station's tower light: green when a radio is updated, red when it is not, yellow when
# the operator interrupted it. For a USB signal light on a serial port that takes one-byte
# commands at 9600 baud: 0x14 lights green, 0x11 red, 0x12 yellow, each alone (the
# common CH340 lights; another light's manual gives its own bytes, to put below).
#
# The station's command (the light's port by its place on the hub, which stays the same):
#   /usr/share/doc/tervik/examples/tower-light.sh /dev/serial/by-path/pci-0000:00:14.0-usb-0:1.4:1.0-port0
# The light's socket is marked «Не для раций» on its tile, so the station never opens it.
set -eu
port=$1
stty -F "$port" 9600 raw -echo
case "${TERVIK_RESULT:-}" in
  done) printf '\024' ;;         # 0x14: green
  interrupted) printf '\022' ;;  # 0x12: yellow
  *) printf '\021' ;;            # 0x11: red
esac > "$port"
