#!/usr/bin/env python3
"""Tervik on a booted kernel, through its real USB serial driver.

Boots the guest tests/guest/make_guest.sh made under qemu's system emulation (TCG), plugs
radio cables into its xHCI while it runs and pulls them through qemu's monitor, and runs
the package's own programs in the guest from its console. A cable is the radio cable's own
chip, an emulated CH340 (ch340_redir, on a usb-redir device; the guest's ch341 driver), or
qemu's FTDI adapter (the guest's ftdi_sio) where a scenario needs many or a whole hub;
either carries the line to a host pseudo-terminal where a virtual radio answers at line
rate (guest_radios). Everything is judged here on the host: the images the radios
received, the programs' lines and exit codes, the journal's lines. The amd64 guest also
holds two benches: a Samba share mounted twice over the kernel's CIFS client with one
journal file on it, and the systemd journal with its upload to journal-remote.

Usage: guest_stage.py ARCH GUEST_DIR GUEST_RADIOS [SCENARIO ...]
"""

import collections
import json
import os
import queue
import re
import socket
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from virtual_radios import Failed, Radios  # noqa: E402

LINK_LOST = "Связь с рацией потеряна"
# "A radio's update ended", as the programs tell the systemd journal.
RADIO_ENDED = "dd2c775f36a04a148e2ade0cb324e30f"
# The journal line's values, and the systemd journal fields that carry them.
FIELDS = {"radio": "TERVIK_RADIO", "socket": "TERVIK_SOCKET", "label": "TERVIK_LABEL",
          "port": "TERVIK_PORT", "result": "TERVIK_RESULT", "exit_code": "TERVIK_EXIT_CODE",
          "seconds": "TERVIK_SECONDS", "blocks": "TERVIK_BLOCKS",
          "image_sha256": "TERVIK_FIRMWARE_SHA256", "version": "TERVIK_VERSION",
          "vid": "TERVIK_ADAPTER_VID", "pid": "TERVIK_ADAPTER_PID",
          "serial": "TERVIK_ADAPTER_SERIAL"}
# What Qt's offscreen platform itself says of a window it cannot size the way a screen's
# window manager would: the platform's, not an error of the program's.
OFFSCREEN_NOTES = {"This plugin does not support propagateSizeHints()"}
# The radio cable's own chip, emulated (ch340_redir), as udev reports it.
CABLE_IDS = "1A86:7523"
STATION_WAITING = "Станция: подключайте рации"
WAITING = "Жду рацию"
# The station window's journal where the user never chose another (HOME=/root).
WINDOW_JOURNAL = "/root/.local/share/Tervik/journal.jsonl"
BOOT_SECONDS = 120
RUN_SECONDS = 120


def log(text):
    print(text, flush=True)


class Guest:
    """One booted guest: its console (commands in, lines out) and qemu's monitor."""

    def __init__(self, arch, guest_dir, workdir):
        self.arch = arch
        self.monitor_path = os.path.join(workdir, "monitor.sock")
        machine = {
            "arm64": ["qemu-system-aarch64", "-M", "virt", "-cpu", "cortex-a72"],
            "amd64": ["qemu-system-x86_64", "-M", "pc", "-cpu", "max"],
        }[arch]
        console = {"arm64": "ttyAMA0", "amd64": "ttyS0"}[arch]
        command = machine + [
            "-smp", "2", "-m", "1024", "-nographic", "-no-reboot", "-nic", "none",
            "-kernel", os.path.join(guest_dir, "vmlinuz"),
            "-initrd", os.path.join(guest_dir, "initrd.cpio"),
            "-append", f"console={console} panic=-1 quiet",
            "-device", "qemu-xhci,id=xhci",
            "-monitor", f"unix:{self.monitor_path},server=on,wait=off",
        ]
        self.lines = queue.Queue()
        self.tail = collections.deque(maxlen=60)
        self.process = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=subprocess.STDOUT)
        threading.Thread(target=self._read, daemon=True).start()
        self.monitor = None

    def _read(self):
        for raw in self.process.stdout:
            line = raw.decode("utf-8", "replace").rstrip("\r\n").replace("\r", "")
            # The firmware's screen resets and colours (SeaBIOS) are not the guest's words.
            line = re.sub(r"\x1b(\[[0-9;?]*[A-Za-z]|c)", "", line)
            self.tail.append(line)
            self.lines.put((time.monotonic(), line))
        self.lines.put((time.monotonic(), None))

    def console_tail(self):
        return "\n".join(f"  | {line}" for line in self.tail)

    def expect(self, pattern, seconds, seen=None):
        """The first console line that matches; it and the lines before it go to `seen`."""
        deadline = time.monotonic() + seconds
        while True:
            try:
                at, line = self.lines.get(timeout=max(0.0, deadline - time.monotonic()))
            except queue.Empty:
                raise Failed(f"no line like {pattern!r} within {seconds} s")
            if line is None:
                raise Failed("the guest's console closed (qemu ended "
                             f"with {self.process.wait()})")
            if seen is not None:
                seen.append((at, line))
            match = re.search(pattern, line)
            if match:
                return at, match

    def boot(self):
        started = time.monotonic()
        _, match = self.expect(r"^@@ready (\S+) (\S+)", BOOT_SECONDS)
        for _ in range(100):
            try:
                self.monitor = socket.socket(socket.AF_UNIX)
                self.monitor.connect(self.monitor_path)
                break
            except OSError:
                time.sleep(0.1)
        self._monitor_reply()
        log(f"  booted {match.group(1)}, kernel {match.group(2)}, "
            f"in {time.monotonic() - started:.1f} s")

    def send(self, line):
        self.process.stdin.write(line.encode() + b"\n")
        self.process.stdin.flush()

    def run(self, command, seconds=RUN_SECONDS):
        """Runs a shell command line in the guest: (exit code, [(time, line)])."""
        self.start(command)
        return self.finish(seconds)

    def start(self, command):
        """Starts a command whose end `finish` waits for; its exit code ends it. Through a
        pipe, as a script would run it: the programs' lines, not their terminal screens."""
        self.send(f"({command}; printf '\\n@@rc=%s\\n' \"$?\") 2>&1 | cat")

    def finish(self, seconds=RUN_SECONDS):
        seen = []
        _, match = self.expect(r"^@@rc=(\d+)", seconds, seen)
        return int(match.group(1)), [(at, line) for at, line in seen[:-1] if line]

    def _monitor_reply(self):
        reply = b""
        deadline = time.monotonic() + 30
        self.monitor.settimeout(30)
        while not reply.endswith(b"(qemu) "):
            if time.monotonic() > deadline:
                raise Failed("qemu's monitor did not answer")
            reply += self.monitor.recv(4096)
        return reply.decode(errors="replace")

    def hmp(self, command):
        self.monitor.sendall(command.encode() + b"\n")
        reply = self._monitor_reply()
        # The monitor echoes the command; what follows it is qemu's answer.
        answer = reply.split("\n", 1)[1] if "\n" in reply else ""
        answer = answer.replace("(qemu) ", "").strip()
        if re.search(r"(?i)error|could not|not found|failed", answer):
            raise Failed(f"qemu monitor: {command}: {answer}")
        return answer

    def plug(self, name, pty, socket_path):
        """An adapter `name` into USB socket "1-P" or "1-P.Q", its serial line on `pty`."""
        port = socket_path.split("-", 1)[1]
        self.hmp(f"chardev-add serial,id=c{name},path={pty}")
        self.hmp(f"device_add usb-serial,chardev=c{name},id={name},bus=xhci.0,port={port}")

    def pull(self, name):
        self.hmp(f"device_del {name}")

    def release(self, name):
        """The pulled adapter's serial line, once qemu let go of the device. (A usb-redir
        device's character device goes with the device: nothing is left to remove.)"""
        deadline = time.monotonic() + 10
        while True:
            try:
                self.hmp(f"chardev-remove c{name}")
                return
            except Failed as error:
                if "not found" in str(error):
                    return
                if time.monotonic() > deadline:
                    raise
                time.sleep(0.1)

    def wait_port(self, socket_path):
        self.send(f"wait_port {socket_path}")
        _, match = self.expect(rf"^@@port {re.escape(socket_path)} (\S+)", 15)
        if match.group(1) == "none":
            raise Failed(f"no port came up in USB socket {socket_path}")
        return match.group(1)

    def wait_gone(self, node):
        self.send(f"wait_gone {node}")
        _, match = self.expect(rf"^@@(gone|still) {re.escape(node)}", 15)
        if match.group(1) != "gone":
            raise Failed(f"{node} stayed after its adapter was pulled")

    def journal(self, path):
        _, lines = self.run(f"cat {path}")
        return [json.loads(line) for _, line in lines if line.startswith("{")]

    def wait_lines(self, path, count, seconds=RUN_SECONDS):
        """Waits for a file of the guest to hold `count` lines; its lines."""
        self.run(f"for i in $(seq {seconds * 5}); do [ \"$(cat {path} 2>/dev/null | wc -l)\" "
                 f"-ge {count} ] && break; sleep 0.2; done", seconds + 10)
        _, lines = self.run(f"cat {path}")
        if len(lines) < count:
            show(lines)
            raise Failed(f"{path}: {len(lines)} lines after {seconds} s, not {count}")
        return [line for _, line in lines]

    def wait_said(self, path, text, seconds=30):
        """Waits for a program writing to a file of the guest to say `text`."""
        rc, _ = self.run(f"for i in $(seq {seconds * 5}); do grep -q '{text}' {path} 2>/dev/null "
                         f"&& break; sleep 0.2; done; grep -q '{text}' {path}", seconds + 10)
        if rc != 0:
            _, lines = self.run(f"cat {path}")
            show(lines)
            raise Failed(f"{path} did not say {text!r} within {seconds} s")

    def service(self, command, word, seconds=30):
        """A function of the guest's guest_services.sh, which says "@@WORD up" or not."""
        self.send(command)
        _, match = self.expect(rf"^@@{word} (\S+)", seconds)
        if match.group(1) != "up":
            _, said = self.run("tail -n 20 /tmp/*.log /tmp/*.out")
            show(said)
            raise Failed(f"{command}: {match.group(1)}")

    def json_lines(self, command):
        """A command's lines that are JSON objects, parsed: any other line is a fault."""
        rc, lines = self.run(command)
        if rc != 0:
            show(lines)
            raise Failed(f"{command}: exit {rc}")
        return [json.loads(line) for _, line in lines]

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
        self.process.wait()


def expect_equal(what, got, want):
    if got != want:
        raise Failed(f"{what}: {got!r}, expected {want!r}")


def show(lines):
    for _, line in lines:
        log(f"    {line}")


class Cables:
    """Radio cables with the cable's own chip: an emulated CH340 (ch340_redir) on a qemu
    usb-redir device, its serial line a virtual radio's pseudo-terminal. Plugged: qemu's
    device added and the emulator connected to it; pulled: the device deleted, as a cable
    pulled from its socket; cut: the emulator's connection broken while the device stays."""

    def __init__(self, guest, tool, workdir):
        self.guest = guest
        self.tool = tool
        self.workdir = workdir
        self.bridges = {}
        self.count = 0

    def plug(self, line, socket_path, stall=False):
        self.count += 1
        name = f"ch{self.count}"
        path = os.path.join(self.workdir, f"{name}.sock")
        port = socket_path.split("-", 1)[1]
        self.guest.hmp(f"chardev-add socket,id=c{name},path={path},server=on,wait=off")
        self.guest.hmp(f"device_add usb-redir,chardev=c{name},id={name},bus=xhci.0,port={port}")
        log_path = os.path.join(self.workdir, f"{name}.log")
        with open(log_path, "w") as said:
            bridge = subprocess.Popen([self.tool, path, line] + (["--stall-bulk-in"] if stall else []),
                                      stderr=said)
        self.bridges[name] = (bridge, log_path)
        return name

    def pull(self, name):
        self.guest.pull(name)

    def cut(self, name):
        self.bridges[name][0].kill()

    def release(self, name):
        bridge, _ = self.bridges[name]
        if bridge.poll() is None:
            bridge.terminate()
        bridge.wait(timeout=10)
        try:
            self.guest.pull(name)
        except Failed:
            pass  # already pulled
        self.guest.release(name)

    def said(self, name):
        with open(self.bridges[name][1]) as said:
            return [line.rstrip("\n") for line in said]

    def requests(self, name):
        """The control requests the guest's driver sent the chip, as the emulator wrote
        them, without the enumeration's descriptor reads ("request type=c0 request=5f ...")."""
        return [line.split("ch340: ", 1)[1] for line in self.said(name)
                if "request type=" in line and "request=06" not in line]


class Scenarios:
    def __init__(self, guest, radios_tool, workdir):
        self.guest = guest
        self.tool = radios_tool
        self.plugged = 0
        self.cables = Cables(guest, os.path.join(os.path.dirname(radios_tool), "ch340_redir"),
                             workdir)

    def adapters(self, sockets):
        """Fresh radios behind fresh adapters in `sockets`: (radios, names, nodes)."""
        radios = Radios(self.tool, len(sockets))
        names, nodes = [], []
        for pty, socket_path in zip(radios.ptys, sockets):
            self.plugged += 1
            name = f"a{self.plugged}"
            self.guest.plug(name, pty, socket_path)
            names.append(name)
        for socket_path in sockets:
            nodes.append(self.guest.wait_port(socket_path))
        return radios, names, nodes

    def unplug(self, names):
        for name in names:
            self.guest.pull(name)
        for name in names:
            self.guest.release(name)

    def check_exact(self, radios, numbers):
        for number in numbers:
            if not radios.exact(number):
                raise Failed(f"radio {number} did not get the image byte for byte: "
                             f"{radios.results.get(number)} {radios.problems.get(number)}")

    def hub(self):
        """A hub with two radios writing pulled (both adapters within a second): the
        station's hub line, not two radios' own."""
        self.guest.hmp("device_add usb-hub,id=hub3,bus=xhci.0,port=3")
        radios, names, nodes = self.adapters(["1-3.1", "1-3.2", "1-1"])
        ports = " ".join(f"--port {node}" for node in nodes)
        self.guest.start(f"tervik-cli {ports} --journal /tmp/hub.jsonl")
        radios.wait_block(1, 40, time.monotonic() + RUN_SECONDS)
        self.guest.pull(names[0])
        self.guest.pull(names[1])
        rc, lines = self.guest.finish()
        radios.stop()
        self.guest.release(names[0])
        self.guest.release(names[1])
        self.unplug(names[2:])
        radios.close()
        self.guest.hmp("device_del hub3")
        show(lines[-6:])
        self.check_exact(radios, [3])
        hub_line = next((line for _, line in lines if "Пропал весь хаб 1-3" in line), None)
        if hub_line is None:
            raise Failed("no line names the pulled hub 1-3")
        if rc == 0:
            raise Failed("a pulled hub ended as success")
        expect_equal("journal lines", len(self.guest.journal("/tmp/hub.jsonl")), 3)
        return f"the third radio byte-exact, exit {rc}; said: {hub_line}"

    def missing(self):
        """An adapter pulled before the program opens its port."""
        radios, names, nodes = self.adapters(["1-2"])
        self.unplug(names)
        self.guest.wait_gone(nodes[0])
        rc, lines = self.guest.run(f"tervik-cli --port {nodes[0]}")
        radios.close()
        show(lines)
        expect_equal("exit code", rc, 5)
        return f"exit 5: {lines[-1][1] if lines else ''}"

    def benches(self):
        """Two benches, four radios each, behind two hubs; each bench its own tervik-cli and
        its own mount of one Samba share (its own CIFS connection), one journal file on it
        written by both at once."""
        self.guest.service("start_samba", "samba")
        for bench in ("bench1", "bench2"):
            self.guest.service(f"mount_bench {bench}", bench)
        self.guest.service("start_journal", "journal")
        self.guest.hmp("device_add usb-hub,id=hub1,bus=xhci.0,port=1")
        self.guest.hmp("device_add usb-hub,id=hub2,bus=xhci.0,port=2")
        sockets = [f"1-{hub}.{port}" for hub in (1, 2) for port in (1, 2, 3, 4)]
        radios, names, nodes = self.adapters(sockets)
        bench = [" ".join(f"--port {node}" for node in nodes[i:i + 4]) for i in (0, 4)]
        started = time.monotonic()
        rc, lines = self.guest.run(
            f"tervik-cli {bench[0]} --journal /mnt/bench1/radios.jsonl >/tmp/bench1.out 2>&1 & "
            f"a=$!; tervik-cli {bench[1]} --journal /mnt/bench2/radios.jsonl "
            ">/tmp/bench2.out 2>&1; b=$?; wait $a; echo @@benches $? $b; "
            "tail -n 1 /tmp/bench1.out /tmp/bench2.out")
        took = time.monotonic() - started
        radios.stop()
        self.unplug(names)
        radios.close()
        self.guest.hmp("device_del hub1")
        self.guest.hmp("device_del hub2")
        show(lines)
        expect_equal("the benches' exit codes",
                     next(line for _, line in lines if line.startswith("@@benches")),
                     "@@benches 0 0")
        self.check_exact(radios, range(1, 9))
        # Read on the server's own disk: what the share holds, whole lines or not.
        _, size = self.guest.run("wc -c </srv/benches/radios.jsonl")
        _, raw = self.guest.run("cat /srv/benches/radios.jsonl")
        try:
            journal = [json.loads(line) for _, line in raw]
        except ValueError as error:
            show(raw)
            raise Failed(f"a line of the shared journal is not whole: {error}")
        expect_equal("the shared journal's lines", len(journal), 8)
        expect_equal("the shared journal's bytes", int(size[-1][1]),
                     sum(len(line.encode()) + 1 for _, line in raw))
        expect_equal("the radios in the shared journal",
                     sorted((line["socket"], line["result"]) for line in journal),
                     [(socket_path, "done") for socket_path in sorted(sockets)])
        self.benches_journal = journal
        return (f"eight images byte-exact in {took:.0f} s, both benches exit 0; the share's "
                f"journal: {len(journal)} whole lines, {size[-1][1]} bytes, every socket once; "
                + self.shared_reads())

    def shared_reads(self):
        """Bench 1 appends a line and holds the journal's append lock on the share, as in the
        middle of an append; meanwhile bench 2's --find and --summary read the whole journal
        over its own connection. Then the whole-file lock flock() makes on a CIFS share (a
        mandatory lock at the server): the same read fails, and --find says so rather than
        find nothing."""
        line = json.dumps({"start": "2027-01-04T10:00:00+00:00", "end": "2027-01-04T10:00:14+00:00",
                           "radio": "GUEST-7", "host": "bench1", "socket": "1-9",
                           "result": "done"}, separators=(",", ":"))
        find = "tervik-cli --find GUEST-7 --journal /mnt/bench2/radios.jsonl"
        rc, lines = self.guest.run(
            "rm -f /tmp/hold; mkfifo /tmp/hold; "
            f"journal_lock_holder /mnt/bench1/radios.jsonl '{line}' </tmp/hold >/tmp/holder.out 2>&1 & "
            "exec 3>/tmp/hold; "
            "for i in $(seq 300); do grep -q @@held /tmp/holder.out && break; sleep 0.1; done; "
            "cat /tmp/holder.out; "
            f"{find}; echo @@find $?; "
            "tervik-cli --summary --journal /mnt/bench2/radios.jsonl; echo @@summary $?; "
            "exec 3>&-; wait; cat /tmp/holder.out; "
            "journal_lock_holder --flock /mnt/bench1/radios.jsonl </tmp/hold >/tmp/flock.out 2>&1 & "
            "exec 3>/tmp/hold; "
            "for i in $(seq 300); do grep -q @@held /tmp/flock.out && break; sleep 0.1; done; "
            f"{find}; echo @@flocked $?; "
            "exec 3>&-; wait; cat /tmp/flock.out")
        show(lines)
        said = [text for _, text in lines]
        held = said.index("@@held") if "@@held" in said else -1
        if held < 0 or said.count("@@let go") != 2:
            raise Failed("bench 1 did not hold the journal's lock")
        expect_equal("--find during bench 1's lock",
                     next((t for t in said if t.startswith("@@find")), ""), "@@find 0")
        expect_equal("--summary during bench 1's lock",
                     next((t for t in said if t.startswith("@@summary")), ""), "@@summary 0")
        during = said[held:said.index("@@summary 0")]
        if any("не прочитан" in text for text in during) or not any("bench1" in t for t in during):
            raise Failed("bench 2 did not read the journal during bench 1's lock")
        expect_equal("--find under a whole-file flock",
                     next((t for t in said if t.startswith("@@flocked")), ""), "@@flocked 2")
        refused = next((t for t in said if "не прочитан" in t), "")
        if not refused:
            raise Failed("--find under a whole-file flock did not say the journal was unread")
        return (f"while bench 1 held the append lock bench 2's --find found GUEST-7 and --summary "
                f"read the whole journal; under a whole-file flock: {refused}")

    def system_log(self):
        """The benches' radios in the systemd journal, with the journal line's values; then
        uploaded to a journal-remote on the loopback and read back from its file."""
        if not hasattr(self, "benches_journal"):
            raise Failed("system_log reads the radios of benches: run that first")
        query = f"-o json --no-pager MESSAGE_ID={RADIO_ENDED}"
        local = self.guest.json_lines(f"journalctl {query}")
        self.match_journal("the systemd journal", local)
        self.guest.service("start_remote", "remote")
        rc, lines = self.guest.run("/usr/lib/systemd/systemd-journal-upload --follow=no "
                                   "--url=http://127.0.0.1:19532 --save-state=/tmp/upload.state")
        if rc != 0:
            show(lines)
            raise Failed(f"systemd-journal-upload: exit {rc}")
        remote = self.guest.json_lines(f"journalctl --file=/tmp/remote/benches.journal {query}")
        self.match_journal("the remote's journal", remote)
        example = {key: value for key, value in sorted(remote[0].items())
                   if key.startswith("TERVIK_") or key in ("MESSAGE", "PRIORITY",
                                                           "SYSLOG_IDENTIFIER")}
        return (f"{len(local)} entries in the guest's journal, {len(remote)} read back from "
                f"systemd-journal-remote's file, every field exact; one: "
                f"{json.dumps(example, ensure_ascii=False)}")

    def match_journal(self, where, entries):
        by_port = {line["port"]: line for line in self.benches_journal}
        expect_equal(f"{where}: entries", sorted(entry.get("TERVIK_PORT") for entry in entries),
                     sorted(by_port))
        for entry in entries:
            line = by_port[entry["TERVIK_PORT"]]
            for key, field in FIELDS.items():
                want = f"{line[key]:.1f}" if key == "seconds" else str(line[key])
                expect_equal(f"{where}: {entry['TERVIK_PORT']} {field}", entry.get(field), want)
            expect_equal(f"{where}: {entry['TERVIK_PORT']} PRIORITY", entry["PRIORITY"], "6")
            expect_equal(f"{where}: {entry['TERVIK_PORT']} SYSLOG_IDENTIFIER",
                         entry["SYSLOG_IDENTIFIER"], "tervik-cli")
            if not entry["MESSAGE"].startswith(f"{line['socket']} {line['port']}: [OK] "):
                raise Failed(f"{where}: the message {entry['MESSAGE']!r}")

    def check_journal(self, journal, want):
        """The journal's (socket, result) pairs in order, and the cable as udev names it."""
        expect_equal("the journal's radios", [(line["socket"], line["result"]) for line in journal],
                     want)
        for line in journal:
            expect_equal("the journal's adapter", f"{line['vid']}:{line['pid']}".upper(), CABLE_IDS)

    def cable_station(self):
        """The station with a hub: four radio cables plugged one after another while the
        first ones write; then one pulled at block 40, the station going on, and the next
        radio plugged into the same socket."""
        g = self.guest
        g.hmp("device_add usb-hub,id=hubc,bus=xhci.0,port=1")
        sockets = ["1-1.1", "1-1.2", "1-1.3", "1-1.4"]
        radios = Radios(self.tool, 6)
        g.run("(tervik-cli --station --journal /tmp/station.jsonl >/tmp/station.out 2>&1 & "
              "echo $! >/tmp/station.pid; wait $!; echo $? >/tmp/station.rc) >/dev/null 2>&1 & true")
        g.wait_said("/tmp/station.out", STATION_WAITING)
        started = time.monotonic()
        deadline = started + RUN_SECONDS
        cables = []
        for number, socket_path in enumerate(sockets, 1):
            cables.append(self.cables.plug(radios.ptys[number - 1], socket_path))
            if number < len(sockets):
                radios.wait_block(number, 20, deadline)  # the next one while this one writes
        g.wait_lines("/tmp/station.jsonl", 4)
        four = time.monotonic() - started
        self.cables.release(cables[0])
        pulled = self.cables.plug(radios.ptys[4], sockets[0])
        radios.wait_block(5, 40, time.monotonic() + RUN_SECONDS)
        self.cables.pull(pulled)
        g.wait_said("/tmp/station.out", LINK_LOST)
        g.wait_lines("/tmp/station.jsonl", 5)
        self.cables.release(pulled)
        back = self.cables.plug(radios.ptys[5], sockets[0])
        g.wait_lines("/tmp/station.jsonl", 6)
        g.run("kill -INT $(cat /tmp/station.pid)")
        g.wait_lines("/tmp/station.rc", 1)
        _, rc = g.run("cat /tmp/station.rc")
        _, said = g.run("cat /tmp/station.out")
        radios.stop()
        for name in cables[1:] + [back]:
            self.cables.release(name)
        radios.close()
        g.hmp("device_del hubc")
        show(said[-8:])
        self.check_exact(radios, [1, 2, 3, 4, 6])
        journal = g.journal("/tmp/station.jsonl")
        self.check_journal(journal[:4], [(socket_path, "done") for socket_path in sockets])
        self.check_journal(journal[4:], [(sockets[0], "link_lost"), (sockets[0], "done")])
        lost = next(line for _, line in said if LINK_LOST in line)
        return (f"four radios plugged one after another, byte-exact, four journal lines in "
                f"{four:.0f} s; the fifth pulled at block 40: \"{lost.strip()}\"; the sixth in the "
                f"same socket byte-exact; station exit {rc[-1][1]} after Ctrl-C, six journal lines")

    def cable_wait(self):
        """--wait takes the next radio plugged; --list shows its cable with the star."""
        g = self.guest
        radios = Radios(self.tool, 1)
        g.start("tervik-cli --wait --timeout 60 --journal /tmp/wait.jsonl")
        g.expect(re.escape(WAITING), 30)
        name = self.cables.plug(radios.ptys[0], "1-2")
        rc, lines = g.finish()
        radios.stop()
        _, listed = g.run("tervik-cli --list")
        self.cables.release(name)
        radios.close()
        show(lines[-2:])
        # What the guest's driver asked of the chip, from plugging to the program's close.
        for said in self.cables.requests(name) + [line for line in self.cables.said(name)
                                                  if "ch340: line " in line]:
            log(f"    ch341 -> {said}")
        expect_equal("exit code", rc, 0)
        self.check_exact(radios, [1])
        self.check_journal(g.journal("/tmp/wait.jsonl"), [("1-2", "done")])
        starred = [line for _, line in listed if line.lstrip().startswith("*")]
        if len(starred) != 1 or CABLE_IDS not in starred[0] or " 1-2 " not in starred[0]:
            show(listed)
            raise Failed(f"--list does not star the cable ({CABLE_IDS}) in 1-2")
        return f"exit 0, byte-exact; --list: \"{starred[0].strip()}\""

    def cable_window(self):
        """tervik-station on the offscreen platform takes two radios plugged; its journal
        says so."""
        g = self.guest
        radios = Radios(self.tool, 2)
        g.run(f"rm -f {WINDOW_JOURNAL}; QT_QPA_PLATFORM=offscreen tervik-station "
              ">/tmp/station-window.log 2>&1 & echo $! >/tmp/station-window.pid")
        # The window opens its journal, then looks at the ports there at its start: a cable
        # plugged after that is the next radio's. Qt starts slowly under emulation.
        g.run(f"for i in $(seq 300); do [ -e {WINDOW_JOURNAL} ] && break; sleep 0.2; done")
        time.sleep(5)  # its first look at the ports can take seconds on an emulated arm64
        names = [self.cables.plug(radios.ptys[0], "1-3"), self.cables.plug(radios.ptys[1], "1-4")]
        g.wait_lines(WINDOW_JOURNAL, 2)
        g.run("kill $(cat /tmp/station-window.pid)")
        radios.stop()
        for name in names:
            self.cables.release(name)
        radios.close()
        self.check_exact(radios, [1, 2])
        journal = g.journal(WINDOW_JOURNAL)
        self.check_journal(sorted(journal, key=lambda line: line["socket"]),
                           [("1-3", "done"), ("1-4", "done")])
        return "both radios byte-exact, two journal lines (1-3, 1-4, done)"

    def cable_cut(self):
        """The emulator's connection cut at block 40: the guest sees the cable go."""
        g = self.guest
        radios = Radios(self.tool, 1)
        name = self.cables.plug(radios.ptys[0], "1-2")
        node = g.wait_port("1-2")
        g.start(f"tervik-cli --port {node}")
        radios.wait_block(1, 40, time.monotonic() + RUN_SECONDS)
        self.cables.cut(name)
        rc, lines = g.finish()
        radios.stop()
        self.cables.release(name)
        radios.close()
        show(lines[-2:])
        expect_equal("exit code", rc, 4)
        if not any(LINK_LOST in line for _, line in lines):
            raise Failed("no link-lost line after the connection was cut")
        return f"exit 4: {lines[-1][1].strip()}"

    def cable_stall(self):
        """A chip whose bulk-in endpoint stalls: one clear line, nothing hangs."""
        g = self.guest
        radios = Radios(self.tool, 1)
        name = self.cables.plug(radios.ptys[0], "1-2", stall=True)
        node = g.wait_port("1-2")
        started = time.monotonic()
        rc, lines = g.run(f"tervik-cli --port {node}", 60)
        took = time.monotonic() - started
        radios.stop()
        self.cables.release(name)
        radios.close()
        show(lines)
        # The driver stops its reads at the stall and tells only the kernel's log: the
        # line stays silent, as if no radio answered.
        expect_equal("exit code", rc, 3)
        said = [line for _, line in lines if "[ОШИБКА]" in line]
        if len(said) != 1:
            raise Failed(f"{len(said)} error lines, not one")
        return f"exit {rc} in {took:.0f} s: {said[0].strip()}"

    def window(self):
        """Both windows on the offscreen platform, alive after five seconds, silent."""
        said = []
        for program in ("tervik", "tervik-station"):
            rc, lines = self.guest.run(
                f"QT_QPA_PLATFORM=offscreen {program} >/tmp/{program}.log 2>&1 & p=$!; "
                f"sleep 5; kill -0 $p && echo @@alive; kill $p; wait $p 2>/dev/null; "
                f"echo @@log; cat /tmp/{program}.log")
            said_lines = [line for _, line in lines]
            if "@@alive" not in said_lines:
                show(lines)
                raise Failed(f"{program} did not live five seconds")
            output = [line for line in said_lines[said_lines.index("@@log") + 1:]
                      if line not in OFFSCREEN_NOTES]
            if output:
                show(lines)
                raise Failed(f"{program} printed: {output[0]}")
            said.append(f"{program} alive after 5 s, nothing on its stdout or stderr")
        return "; ".join(said)


CABLE = ["cable_wait", "cable_station", "cable_window", "cable_cut", "cable_stall"]
SCENARIOS = {
    "arm64": CABLE + ["missing", "window"],
    "amd64": CABLE + ["hub", "benches", "system_log"],
}


def main():
    arch, guest_dir, tool = sys.argv[1:4]
    chosen = sys.argv[4:] or SCENARIOS[arch]
    started = time.monotonic()
    with tempfile.TemporaryDirectory() as workdir:
        guest = Guest(arch, guest_dir, workdir)
        scenarios = Scenarios(guest, tool, workdir)
        failed = False
        try:
            guest.boot()
            for name in chosen:
                began = time.monotonic()
                log(f"  {arch} {name}:")
                result = getattr(scenarios, name)()
                log(f"  {arch} {name}: ok ({time.monotonic() - began:.0f} s): {result}")
        except Failed as failure:
            failed = True
            log(f"  {arch}: FAILED: {failure}\n  the guest's console, last lines:\n"
                f"{guest.console_tail()}")
            for name in scenarios.cables.bridges:
                log(f"  cable {name}, its emulator's last words: {scenarios.cables.said(name)[-3:]}")
        finally:
            guest.stop()
    log(f"  {arch}: {'FAILED' if failed else 'passed'} in {time.monotonic() - started:.0f} s")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
