#!/usr/bin/env bash
# Downloads what the booted guests are made of, once, into a cache: Debian 12's current
# kernel and busybox-static for amd64 and arm64 (apt-get download: not installed here, so
# neither replaces the host's own). Already there: nothing to do.
set -euo pipefail
cache=${TERVIK_GUEST_CACHE:-$([ "$(id -u)" -eq 0 ] && echo /var/cache || echo "${XDG_CACHE_HOME:-$HOME/.cache}")/tervik-guest}
mkdir -p "$cache"
cd "$cache"
wanted=()
for arch in amd64 arm64; do
  # The kernel the metapackage points at today, e.g. linux-image-6.1.0-58-arm64.
  kernel=$(apt-cache depends "linux-image-$arch:$arch" | awk '$1 == "Depends:" {print $2; exit}')
  [ -n "$kernel" ] || { echo "fetch_packages: apt knows no linux-image-$arch (apt-get update?)" >&2; exit 1; }
  ls "${kernel%%:*}"_*.deb >/dev/null 2>&1 || wanted+=("$kernel")
  ls busybox-static_*_"$arch".deb >/dev/null 2>&1 || wanted+=("busybox-static:$arch")
done
[ ${#wanted[@]} -eq 0 ] && exit 0
echo "fetch_packages: downloading ${wanted[*]} into $cache"
# As root apt would hand the download to its own user, who may not write here. Lists older
# than the archive name a kernel it no longer has: once more after an update.
download() { apt-get download -q -o APT::Sandbox::User=root "${wanted[@]}"; }
download || { [ "$(id -u)" -eq 0 ] && apt-get update -qq && download; }
