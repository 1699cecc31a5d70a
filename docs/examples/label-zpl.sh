#!/bin/sh
# A label for each updated radio on a ZPL label printer (Zebra and compatible) through
# CUPS: the radio's number, the date and the firmware's SHA-256 (its first 12 characters)
# as text, and the three together in a Data Matrix code.
#
# The station's command, with the printer's CUPS name:
#   /usr/share/doc/tervik/examples/label-zpl.sh Zebra_GK420d
# A radio that was not updated gets no label; no printer, and the station says so.
set -eu
[ "${TERVIK_RESULT:-}" = "done" ] || exit 0
printer=$1
day=$(date +%Y-%m-%d)
sha=$(printf %.12s "${TERVIK_FIRMWARE_SHA256:-}")
radio=${TERVIK_RADIO:--}
# Each field goes to the printer in hexadecimal (^FH): no character of a radio's number
# can be taken for a ZPL command.
hex() { printf %s "$1" | od -An -v -tx1 | tr -d ' \n' | sed 's/../_&/g'; }
{
  printf '^XA^CI28\n'
  printf '^FO30,30^A0N,40,40^FH_^FD%s^FS\n' "$(hex "$radio")"
  printf '^FO30,85^A0N,28,28^FH_^FD%s^FS\n' "$(hex "$day")"
  printf '^FO30,125^A0N,28,28^FH_^FD%s^FS\n' "$(hex "$sha")"
  printf '^FO330,30^BXN,5,200^FH_^FD%s^FS\n' "$(hex "$radio $day $sha")"
  printf '^XZ\n'
} | lpr -P "$printer" -o raw
