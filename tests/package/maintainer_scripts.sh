#!/usr/bin/env bash
# postinst and postrm call udevadm where udev runs, and exactly so: on "configure" the
# rules are reloaded and a cable already plugged in is announced again; on "remove" and
# "purge" the rules are reloaded; nothing else, and nothing at all without /run/udev.
# udevadm is a stub first on the PATH that records its arguments; the scripts look for
# udev in a folder of the test's own, standing in for /run/udev.
# Usage: maintainer_scripts.sh FOLDER-WITH-postinst-AND-postrm
set -euo pipefail
scripts=$(realpath "$1")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir "$tmp/bin"
printf '#!/bin/sh\necho "$*" >>"$UDEVADM_LOG"\n' >"$tmp/bin/udevadm"
chmod +x "$tmp/bin/udevadm"

failed=0
# case SCRIPT ACTION UDEV(yes|no) EXPECTED-CALLS (one a line)
case_() {
  local script=$1 action=$2 udev=$3 expected=$4
  grep -q '/run/udev' "$scripts/$script" || { echo "FAILED: $script does not look for /run/udev"; failed=1; return; }
  rm -rf "$tmp/run-udev"
  if [ "$udev" = yes ]; then mkdir "$tmp/run-udev"; fi
  sed "s|/run/udev|$tmp/run-udev|g" "$scripts/$script" >"$tmp/$script"
  : >"$tmp/calls"
  UDEVADM_LOG="$tmp/calls" PATH="$tmp/bin:$PATH" sh "$tmp/$script" "$action" ||
    { echo "FAILED: $script $action exited $?"; failed=1; return; }
  local got
  got=$(cat "$tmp/calls")
  if [ "$got" = "$expected" ]; then
    echo "ok: $script $action (udev: $udev)"
  else
    printf 'FAILED: %s %s (udev: %s)\n  expected: %s\n  got:      %s\n' "$script" "$action" \
      "$udev" "${expected//$'\n'/ | }" "${got//$'\n'/ | }"
    failed=1
  fi
}

reload="control --reload-rules"
trigger="trigger --subsystem-match=tty --action=change"
case_ postinst configure yes "$reload"$'\n'"$trigger"
case_ postinst configure no ""
case_ postinst abort-upgrade yes ""
case_ postrm remove yes "$reload"
case_ postrm purge yes "$reload"
case_ postrm remove no ""
case_ postrm purge no ""
case_ postrm upgrade yes ""
exit $failed
