#!/usr/bin/env bash
# Runs a command as a chroot made by debootstrap runs it: its "/" and its /run are folders,
# no mount points, so a mount namespace of its own is had but its mounts cannot be made
# private (EINVAL), and /run/lock is a folder of the chroot's own that every program in it
# shares. The machine's folders are seen through bind mounts (/usr, /etc, the build's
# tree, /tmp as schroot shares it; /proc, /sys and /dev as the README asks of a chroot),
# all in a mount namespace of the script's own, so nothing reaches the machine's tree.
# Root only; exits 77 with one line where it cannot be had.
# Usage: as_in_a_chroot.sh COMMAND [ARGUMENT...]
set -euo pipefail
if [ "${TERVIK_AS_IN_A_CHROOT:-}" != 1 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "as_in_a_chroot: skipped: not root, so no chroot to enter"
    exit 77
  fi
  if ! refused=$(unshare --mount --propagation private true 2>&1); then
    echo "as_in_a_chroot: skipped: the system refused a private mount namespace ($refused)"
    exit 77
  fi
  root=$(mktemp -d /tmp/tervik-chroot.XXXXXX)
  # The mounts are the namespace's alone and end with it: left here are its empty folders
  # and what the run wrote into its own /run.
  trap 'rm -rf --one-file-system "$root"' EXIT
  code=0
  TERVIK_AS_IN_A_CHROOT=1 unshare --mount --propagation private bash "$0" "$root" "$@" || code=$?
  exit "$code"
fi

root=$1
shift
# /tmp first, the chroot's own folder being in it: then /tmp shows in that folder bare
# folders only, never the machine's tree again through the mounts made below.
for entry in /tmp /*; do
  [ ! -e "$root/${entry#/}" ] || continue
  name=${entry#/}
  if [ -L "$entry" ]; then
    cp -P "$entry" "$root/$name"  # /bin, /lib… lead into /usr
  elif [ "$name" = run ]; then
    mkdir -p "$root/run/lock"
    chmod 1777 "$root/run/lock"
  elif [ -d "$entry" ]; then
    mkdir "$root/$name"
    mount --rbind "$entry" "$root/$name"
  fi
done
exec env -u TERVIK_AS_IN_A_CHROOT chroot "$root" env --chdir="$PWD" -- "$@"
