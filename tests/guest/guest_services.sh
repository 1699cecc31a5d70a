# Sourced by the amd64 guest's /init: the services several benches meet, started by the
# host's scenarios from the console. Each says "@@" and what became of it. Their output goes
# to files: a daemon holding the console's pipe open would hold the command's end.

# Says "@@NAME up" once the test (the rest of the line) holds, within TENTHS tenths of a
# second, else "@@NAME none".
await() {
  name=$1 tenths=$2
  shift 2
  for _ in $(seq "$tenths"); do
    "$@" && { echo "@@$name up"; return 0; }
    sleep 0.1
  done
  echo "@@$name none"
}
listening() { netstat -ltn 2>/dev/null | grep -q ":$1 "; }

# The systemd journal service, volatile (in /run), as on a machine without a disk for it.
start_journal() {
  mkdir -p /run/systemd/journal /var/log
  # journald names each entry's cgroup, and ends without the cgroup tree.
  grep -q " /sys/fs/cgroup " /proc/mounts || mount -t cgroup2 cgroup2 /sys/fs/cgroup
  /usr/lib/systemd/systemd-journald </dev/null >/tmp/journald.log 2>&1 &
  await journal 100 test -S /run/systemd/journal/socket
}

# Samba, sharing /srv/benches as "benches" on the loopback.
start_samba() {
  ifconfig lo 127.0.0.1 up
  mkdir -p /srv/benches /var/lib/samba/private /var/cache/samba /run/samba /var/log/samba
  /usr/sbin/smbd --foreground --no-process-group -s /etc/samba/smb.conf \
    </dev/null >/tmp/smbd.out 2>&1 &
  await samba 200 listening 445
}

# One bench's view of the share: the kernel's CIFS client, a connection of its own
# (nosharesock), as a bench across the room would have. The server takes the unknown user
# as its guest.
mount_bench() {
  mkdir -p "/mnt/$1"
  mount -t cifs //127.0.0.1/benches "/mnt/$1" -o "user=bench,pass=bench,nosharesock,vers=3.1.1" &&
    echo "@@$1 up" || echo "@@$1 unmounted"
}

# A department's collector: systemd-journal-remote, taking uploads over HTTP on the loopback
# into one journal file.
start_remote() {
  mkdir -p /tmp/remote
  /usr/lib/systemd/systemd-journal-remote --listen-http=19532 --split-mode=none \
    --output=/tmp/remote/benches.journal </dev/null >/tmp/remote.log 2>&1 &
  await remote 100 listening 19532
}
