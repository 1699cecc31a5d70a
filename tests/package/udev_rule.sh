#!/usr/bin/env bash
# The package's udev rule, run by udev's own tool on the fake adapter's tty (umockdev):
# it tags the radio cable's port for the user at the seat and keeps ModemManager away,
# and it leaves another vendor's adapter alone. udevadm test reads the rules from the
# system's folders, so it runs in a mount namespace of its own where those folders hold
# this rule alone and where what it writes (/run/udev, /dev/char) goes nowhere: root only.
# Usage: udev_rule.sh RULE FIXTURE
set -euo pipefail
rule=$(realpath "$1")
fixture=$(realpath "$2")
tty=/sys/devices/pci0000:00/0000:00:14.0/usb1/1-1/1-1:1.0/ttyUSB0/tty/ttyUSB0

if [ "$(id -u)" -ne 0 ]; then
  echo "udev_rule: skipped: not root, so udevadm cannot be given this rule alone here"
  exit 77
fi
# The bind mounts below must never reach the machine's own folders: without a private
# mount namespace (a chroot, whose / is no mount point, refuses one) the test does not run.
if ! refused=$(unshare -m true 2>&1); then
  echo "udev_rule: skipped: the system refused a private mount namespace ($refused)"
  exit 77
fi
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir "$tmp/rules"
cp "$rule" "$tmp/rules/"

# The properties and tags udev gives the tty of the adapter described in $1.
udev_sees() {
  unshare -m sh -c '
    mount --bind "$1/rules" /usr/lib/udev/rules.d
    for d in /etc/udev/rules.d /run /dev/char; do mount -t tmpfs none "$d"; done
    umockdev-run -d "$2" -- udevadm test --action=add "$3" 2>/dev/null
  ' sh "$tmp" "$1" "$tty"
}

fail() {
  echo "udev_rule: FAILED: $*" >&2
  exit 1
}

radio=$(udev_sees "$fixture")
grep -qx "DEVNAME=/dev/ttyUSB0" <<<"$radio" || fail "udevadm did not handle the fake adapter's tty:
$radio"
grep -qx "ID_MM_DEVICE_IGNORE=1" <<<"$radio" || fail "the radio's port is not kept from ModemManager"
grep -qx "TAGS=.*:uaccess:.*" <<<"$radio" || fail "the radio's port is not tagged uaccess"

sed 's/1a86/0403/g' "$fixture" >"$tmp/other.umockdev"
other=$(udev_sees "$tmp/other.umockdev")
grep -qx "DEVNAME=/dev/ttyUSB0" <<<"$other" || fail "udevadm did not handle the 0403 adapter's tty"
! grep -q "ID_MM_DEVICE_IGNORE" <<<"$other" || fail "the rule matched another vendor's adapter"
! grep -q "uaccess" <<<"$other" || fail "the rule tagged another vendor's adapter"
echo "udev_rule: passed: the radio's port tagged uaccess and ignored by ModemManager; 0403 left alone"
