#!/bin/busybox sh
# The guest's first and only process tree: mounts what the kernel offers, loads the USB
# modules in the order the host resolved, and then runs the host's commands from the
# console, one line each (tests/guest/guest_stage.py). Lines that start with "@@" are
# for the host.
/bin/busybox --install -s /bin
export PATH=/bin:/usr/bin LANG=C.UTF-8 HOME=/root XDG_RUNTIME_DIR=/run/user
mount -t proc proc /proc
mount -t sysfs sys /sys
mount -t devtmpfs dev /dev
mkdir -p /dev/pts && mount -t devpts devpts /dev/pts
mount -t tmpfs tmp /tmp
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
exec 0<>/dev/console 1>&0 2>&0
stty -echo
while read -r module; do
  insmod "/usr/lib/modules/$module" || echo "@@module-failed $module"
done </etc/modules.order
# udev as on a Raspberry Pi: its daemon fills the device database (the adapters' vendor
# and product IDs) that the port list reads. Its words about helpers this guest lacks go
# to a file, not the console.
ln -s udevadm /bin/systemd-udevd
systemd-udevd --daemon >/tmp/udevd.log 2>&1
udevadm trigger --action=add && udevadm settle --timeout=10

# The ttyUSB node of the adapter in a USB socket ("1-2"), once the driver has bound it.
port_of() {
  for device in /sys/bus/usb-serial/devices/*; do
    case "$(readlink -f "$device")" in */"$1":1.0/*) basename "$device" ;; esac
  done
}
# Waits up to five seconds for a socket's port, and for udev to have taken it in; prints
# its node.
wait_port() {
  for _ in $(seq 50); do
    node=$(port_of "$1")
    [ -n "$node" ] && [ -e "/dev/$node" ] && udevadm settle --timeout=5 &&
      echo "@@port $1 /dev/$node" && return 0
    sleep 0.1
  done
  echo "@@port $1 none"
}
# Waits up to five seconds for a port's node to go.
wait_gone() {
  for _ in $(seq 50); do [ -e "$1" ] || { echo "@@gone $1"; return 0; }; sleep 0.1; done
  echo "@@still $1"
}

# The services of several benches, where this guest has them.
[ -f /etc/guest_services.sh ] && . /etc/guest_services.sh

echo "@@ready $(uname -m) $(uname -r)"
while read -r line; do
  eval "$line"
done
