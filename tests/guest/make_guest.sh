#!/usr/bin/env bash
# Makes a bootable guest of one architecture from Debian's own packages: that architecture's
# kernel, its USB host and USB serial modules (xHCI, ftdi_sio and what modules.dep says they
# need), busybox-static, the Tervik package's own files, and the shared libraries its
# programs and Qt's offscreen platform need, as the dynamic loader lists them. The amd64
# guest has the services several benches meet besides: the systemd journal with its upload
# and remote receiver, a Samba server and the kernel's CIFS client. The kernel, busybox and
# the services' packages come from the cache tests/guest/fetch_packages.sh fills.
# Usage: make_guest.sh amd64|arm64 TERVIK.deb OUT_DIR [TOOL...]
#   OUT_DIR/vmlinuz and OUT_DIR/initrd.cpio, the guest's /init from tests/guest/init.sh;
#   each TOOL (a test's program built for that architecture) in the guest's /usr/bin.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
arch=$1
deb=$(realpath "$2")
out=$3
tools=("${@:4}")
. "$here/cache.sh"
case "$arch" in
  amd64) triplet=x86_64-linux-gnu
    list_libraries() {
      /lib64/ld-linux-x86-64.so.2 --library-path "$out/services/usr/lib/$triplet:$out/services/usr/lib/$triplet/samba" --list "$1"
    }
    # CIFS, and the ciphers and hashes SMB3 asks the kernel's crypto for by name (the
    # module's soft dependencies, AES as the guest's x86 processor does it; those built into
    # Debian's kernel need nothing).
    modules=(xhci_pci ftdi_sio ch341 cifs ecb nls_utf8 aesni_intel cmac sha256 sha512 ccm gcm ctr)
    udev_from=/ ;;
  # Debian's own arm64 loader and C library (libc6:arm64), never the cross toolchain's
  # copy under /usr/aarch64-linux-gnu: a loader of another release than its libc corrupts
  # the thread-stack list, and the first thread spins forever.
  arm64) triplet=aarch64-linux-gnu
    list_libraries() {
      qemu-aarch64 /lib/ld-linux-aarch64.so.1 --library-path "$out/udev/lib/$triplet:$out/udev/usr/lib/$triplet" --list "$1"
    }
    modules=(xhci_pci ftdi_sio ch341)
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
modprobe -a -d "$out/kernel" -S "$version" --show-depends "${modules[@]}" |
  awk '$1 == "insmod" && !seen[$2]++ {print $2}' >"$out/modules.order"
while read -r module; do
  cp "$module" "$root/usr/lib/modules/"
  basename "$module" >>"$root/etc/modules.order"
done <"$out/modules.order"

dpkg-deb -x "$deb" "$root"
for tool in "${tools[@]}"; do install -m 755 "$tool" "$root/usr/bin/"; done

# udev: the host's own for amd64; for arm64 the packages fetched for it, unpacked apart.
if [ "$arch" = arm64 ]; then
  for package in "$cache"/arm64-udev/*.deb; do dpkg-deb -x "$package" "$out/udev"; done
fi
mkdir -p "$root/usr/lib/udev/rules.d"
cp "$udev_from"/bin/udevadm "$root/bin/udevadm"
cp "$udev_from"/lib/udev/rules.d/*.rules "$root/usr/lib/udev/rules.d/"

# The services (amd64): the host's own journal service and reader, the rest unpacked from
# their packages; Samba's own libraries whole, since smbd loads some of them by name.
services=()
if [ "$arch" = amd64 ]; then
  for package in "$cache"/amd64-services/*.deb; do dpkg-deb -x "$package" "$out/services"; done
  mkdir -p "$root/usr/lib/systemd" "$root/usr/sbin"
  cp /usr/lib/systemd/systemd-journald "$root/usr/lib/systemd/"
  cp /usr/bin/journalctl "$root/usr/bin/"
  cp "$out/services/lib/systemd/systemd-journal-remote" "$out/services/lib/systemd/systemd-journal-upload" \
    "$root/usr/lib/systemd/"
  cp "$out/services/usr/sbin/smbd" "$root/usr/sbin/"
  cp -r "$out/services/usr/lib/$triplet/samba" "$root/usr/lib/$triplet/"
  services=("$root"/usr/lib/systemd/* "$root/usr/bin/journalctl" "$root/usr/sbin/smbd")
  # Who the services run as, and the machine the journal files belong to.
  printf 'root:x:0:0:root:/root:/bin/sh\nnobody:x:65534:65534:nobody:/nonexistent:/bin/false\n' >"$root/etc/passwd"
  printf 'root:x:0:\nnogroup:x:65534:\n' >"$root/etc/group"
  echo 5e6b1c0d2f3a4b5c6d7e8f9012345678 >"$root/etc/machine-id"
  mkdir -p "$root/etc/samba"
  cp "$here/smb.conf" "$root/etc/samba/smb.conf"
  cp "$here/guest_services.sh" "$root/etc/guest_services.sh"
fi

# The shared libraries, each where the loader looks for it.
plugin=/usr/lib/$triplet/qt6/plugins/platforms/libqoffscreen.so
mkdir -p "$root$(dirname "$plugin")"
cp "$plugin" "$root$plugin"
for binary in "$root"/usr/bin/tervik* "${tools[@]}" "$root$plugin" "$root/bin/udevadm" "${services[@]}"; do
  list_libraries "$binary" >"$out/listed"
  if grep "not found" "$out/listed" >&2; then echo "make_guest: $binary lacks the above" >&2; exit 1; fi
  awk '{ for (i = 1; i <= NF; i++) if ($i ~ /^\//) print $i }' "$out/listed" | grep -v "^$root"
done | sort -u >"$out/libraries"
while read -r library; do
  inside=${library#"$out/udev"}
  inside=${inside#"$out/services"}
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
