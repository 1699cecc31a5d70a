#!/usr/bin/env bash
# Downloads what the booted guests are made of, once, into a cache: Debian 12's current
# kernel and busybox-static for amd64 and arm64 (apt-get download: not installed here, so
# neither replaces the host's own). Already there: nothing to do.
set -euo pipefail
. "$(dirname "$0")/cache.sh"
mkdir -p "$cache/arm64-udev"
cd "$cache"

# download FOLDER PACKAGE…: into that folder of the cache. As root apt would hand the
# download to its own user, who may not write there. Lists older than the archive name
# packages it no longer has: once more after an update.
download() {
  local folder=$1
  shift
  [ $# -gt 0 ] || return 0
  echo "fetch_packages: downloading $* into $cache/$folder"
  get() { (cd "$folder" && apt-get download -q -o APT::Sandbox::User=root "$@"); }
  get "$@" || { [ "$(id -u)" -eq 0 ] && apt-get update -qq && get "$@"; }
}
wanted=()
for arch in amd64 arm64; do
  # The kernel the metapackage points at today, e.g. linux-image-6.1.0-58-arm64.
  kernel=$(apt-cache depends "linux-image-$arch:$arch" | awk '$1 == "Depends:" {print $2; exit}')
  [ -n "$kernel" ] || { echo "fetch_packages: apt knows no linux-image-$arch (apt-get update?)" >&2; exit 1; }
  ls "${kernel%%:*}"_*.deb >/dev/null 2>&1 || wanted+=("$kernel")
  ls busybox-static_*_"$arch".deb >/dev/null 2>&1 || wanted+=("busybox-static:$arch")
done
# udev for the arm64 guest (systemd-udevd fills the device database the port list reads,
# as on a Raspberry Pi): its package and those of its libraries this host has not installed
# for arm64. The amd64 guest takes the host's own udev.
installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'ok installed'; }
udev_wanted=()
if ! ls arm64-udev/udev_*_arm64.deb >/dev/null 2>&1; then
  for package in $(apt-cache depends --recurse --no-recommends --no-suggests --no-conflicts \
      --no-breaks --no-replaces --no-enhances udev:arm64 | grep -E '^[a-z0-9].*:arm64$'); do
    installed "$package" || udev_wanted+=("$package")
  done
fi
# The amd64 guest's services, the collectors a department runs beside the benches: a Samba
# server sharing the benches' folder, and the journal's upload and remote receiver.
# Unpacked into the guest, never installed here (an smbd of the host's would serve its
# disks); their libraries this host has not installed come with them.
mkdir -p amd64-services
services=(samba samba-libs samba-common libldb2 liblmdb0 libpopt0 libtalloc2 libtdb1 libtevent0
  libwbclient0 systemd-journal-remote libmicrohttpd12)
services_wanted=()
for package in "${services[@]}"; do
  ls amd64-services/"${package}"_*.deb >/dev/null 2>&1 || installed "$package:amd64" ||
    services_wanted+=("$package:amd64")
done
download . "${wanted[@]}"
download arm64-udev "${udev_wanted[@]}"
download amd64-services "${services_wanted[@]}"
