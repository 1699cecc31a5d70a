#!/usr/bin/env bash
# Makes a bootable guest of one architecture from Debian's own packages: that architecture's
# kernel, its USB host and USB serial modules (xHCI, ftdi_sio and what modules.dep says they
# need), busybox-static, the Tervik package's own files, and the shared libraries its
# programs and Qt's offscreen platform need, as the dynamic loader lists them. The kernel
# and busybox packages come from the cache tests/guest/fetch_packages.sh fills.
# Usage: make_guest.sh amd64|arm64 TERVIK.deb OUT_DIR
#   OUT_DIR/vmlinuz and OUT_DIR/initrd.cpio, the guest's /init from tests/guest/init.sh.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
arch=$1
deb=$(realpath "$2")
out=$3
. "$here/cache.sh"
case "$arch" in
  amd64) triplet=x86_64-linux-gnu
    list_libraries() { /lib64/ld-linux-x86-64.so.2 --list "$1"; }
    udev_from=/ ;;
  # Debian's own arm64 loader and C library (libc6:arm64), never the cross toolchain's
  # copy under /usr/aarch64-linux-gnu: a loader of another release than its libc corrupts
  # the thread-stack list, and the first thread spins forever.
  arm64) triplet=aarch64-linux-gnu
    list_libraries() {
      qemu-aarch64 /lib/ld-linux-aarch64.so.1 --library-path "$out/udev/lib/$triplet:$out/udev/usr/lib/$triplet" --list "$1"
    }
    udev_from=$out/udev ;;
  *) echo "usage: $0 amd64|arm64 TERVIK.deb OUT_DIR" >&2; exit 2 ;;
esac
newest() {
  local found
  found=$(ls "$cache"/$1 2>/dev/null | sort -V | tail -n 1)
  [ -n "$found" ] || { echo "make_guest: no $1 in $cache (run scripts/install-deps test)" >&2; exit 1; }
  echo "$found"
}

rm -rf "$out"
mkdir -p "$out/kernel" "$out/busybox" "$out/root"
root=$out/root
dpkg-deb -x "$(newest "linux-image-*-${arch}_*_${arch}.deb")" "$out/kernel"
dpkg-deb -x "$(newest "busybox-static_*_${arch}.deb")" "$out/busybox"
version=$(ls "$out/kernel/lib/modules")
cp "$out/kernel/boot/vmlinuz-$version" "$out/vmlinuz"

# The merged /usr of Debian 12; busybox's applets in /bin.
mkdir -p "$root"/{bin,dev,proc,sys,tmp,run,etc,usr/lib/modules} "$root/usr/lib/$triplet"
ln -s usr/lib "$root/lib"
[ "$arch" = amd64 ] && mkdir -p "$root/usr/lib64" && ln -s usr/lib64 "$root/lib64"
cp "$out/busybox/bin/busybox" "$root/bin/busybox"

# The modules in the order they load, as modprobe resolves them from the kernel's own map.
depmod -b "$out/kernel" "$version"
modprobe -a -d "$out/kernel" -S "$version" --show-depends xhci_pci ftdi_sio |
  awk '$1 == "insmod" && !seen[$2]++ {print $2}' >"$out/modules.order"
while read -r module; do
  cp "$module" "$root/usr/lib/modules/"
  basename "$module" >>"$root/etc/modules.order"
done <"$out/modules.order"

dpkg-deb -x "$deb" "$root"

# udev: the host's own for amd64; for arm64 the packages fetched for it, unpacked apart.
if [ "$arch" = arm64 ]; then
  for package in "$cache"/arm64-udev/*.deb; do dpkg-deb -x "$package" "$out/udev"; done
fi
mkdir -p "$root/usr/lib/udev/rules.d"
cp "$udev_from"/bin/udevadm "$root/bin/udevadm"
cp "$udev_from"/lib/udev/rules.d/*.rules "$root/usr/lib/udev/rules.d/"

# The shared libraries, each where the loader looks for it.
plugin=/usr/lib/$triplet/qt6/plugins/platforms/libqoffscreen.so
mkdir -p "$root$(dirname "$plugin")"
cp "$plugin" "$root$plugin"
for binary in "$root"/usr/bin/tervik* "$root$plugin" "$root/bin/udevadm"; do
  list_libraries "$binary" | awk '{ for (i = 1; i <= NF; i++) if ($i ~ /^\//) print $i }' | grep -v "^$root"
done | sort -u >"$out/libraries"
while read -r library; do
  inside=${library#"$out/udev"}
  target=$root/usr${inside#/usr}
  mkdir -p "$(dirname "$target")"
  cp -L "$library" "$target"
done <"$out/libraries"
# Fonts for Qt's offscreen platform, from the host: data, not code.
mkdir -p "$root/usr/share/fonts" && cp -r /usr/share/fonts/truetype "$root/usr/share/fonts/"
cp -r /etc/fonts "$root/etc/"

install -m 755 "$here/init.sh" "$root/init"
(cd "$root" && find . | cpio --quiet -o -H newc) >"$out/initrd.cpio"
echo "make_guest: $arch guest, kernel $version, $(wc -l <"$out/libraries") libraries, $(du -m "$out/initrd.cpio" | cut -f1) MiB"
