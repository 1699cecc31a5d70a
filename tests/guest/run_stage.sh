#!/usr/bin/env bash
# The programs on booted kernels: an arm64 and an amd64 guest made from Debian's packages
# and the Tervik packages just built, booted side by side under qemu (TCG), each through
# its scenarios (tests/guest/guest_stage.py). Fails if either guest fails or cannot boot.
# Usage: run_stage.sh TERVIK_amd64.deb TERVIK_arm64.deb GUEST_RADIOS; the amd64 guest gets
# the tools built beside GUEST_RADIOS for this machine (journal_lock_holder).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
amd64=$(realpath "$1")
arm64=$(realpath "$2")
radios=$(realpath "$3")
work=$(mktemp -d /tmp/tervik-guests.XXXXXX)
trap 'rm -rf "$work"' EXIT

"$here/make_guest.sh" arm64 "$arm64" "$work/arm64"
"$here/make_guest.sh" amd64 "$amd64" "$work/amd64" "$(dirname "$radios")/journal_lock_holder"
status=0
python3 "$here/guest_stage.py" arm64 "$work/arm64" "$radios" >"$work/arm64.log" 2>&1 & a=$!
python3 "$here/guest_stage.py" amd64 "$work/amd64" "$radios" >"$work/amd64.log" 2>&1 & b=$!
wait $a || status=1
wait $b || status=1
cat "$work/arm64.log" "$work/amd64.log"
exit $status
