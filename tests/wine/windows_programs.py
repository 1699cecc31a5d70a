#!/usr/bin/env python3
"""The three Windows programs, from their ready folder, under Wine.

A Wine prefix of this run's own, whose COM7 is a pseudo-terminal with a virtual radio
behind it (guest_radios), mapped through Wine's HKLM\\Software\\Wine\\Ports key. Wine lists
such a port in SERIALCOMM only; the radio cable itself is a stand-in Ports-class device in
the prefix's registry (USB\\VID_1A86&PID_7523, PortName COM7), which SetupAPI lists as
Windows lists a plugged CH340, and which tervik-station.exe is told of by a device-change
message (device_arrival.exe), as Wine sends none. run_stage.sh starts this with every
/dev/ttyS* hidden behind /dev/null, so no COM port Wine makes of them reaches the console.

Everything is judged here: the image the radio received, byte for byte; the programs'
lines and exit codes, against tervik-cli on Linux over the same kind of radio; the
windows' log through the clipboard; the station's journal line.

Usage: windows_programs.py READY_DIR MINGW_TESTS_DIR LINUX_BUILD_DIR OUT_DIR [TEST ...]
"""

import glob
import json
import os
import pty
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from child_output import ChildOutput  # noqa: E402
from virtual_radios import Failed, Radios  # noqa: E402

WINE = "/usr/lib/wine/wine64"
WINESERVER = "/usr/lib/wine/wineserver"
PORT = "COM7"
CABLE = r"HKLM\System\CurrentControlSet\Enum\USB\VID_1A86&PID_7523\5&2a1d0f3&0&3"
PORTS_CLASS = "{4d36e978-e325-11ce-bfc1-08002be10318}"
WINDOW_TITLE = "Tervik - Прошивка рации"
STATION_TITLE = "Tervik — станция"
DONE = "[OK] Готово! Выключите и включите рацию обычно."
LINK_LOST = "Связь с рацией потеряна"
STAMP = re.compile(r"^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d  ")
BLOCKS = 154
RUN_SECONDS = 90
# From the cable's device-change message to the radio's first block, Wine's start aside:
# the station opens the port it was told of at once.
TAKEN_SECONDS = 20

ready = mingw_tests = linux_build = out = None


def normalized(text, port):
    """The lines without their time stamps, the port named PORT."""
    return [STAMP.sub("", line).replace(port, "PORT") for line in text.splitlines() if line]


class Wine:
    """A prefix of this run's own, its registry, and programs started in it."""

    def __init__(self, prefix, display):
        self.env = dict(os.environ, WINEPREFIX=prefix, WINEDEBUG="-all", DISPLAY=display,
                        WINEDLLOVERRIDES="mscoree,mshtml=")
        self.boot("-i")

    def run(self, *args, timeout=RUN_SECONDS, **kwargs):
        try:
            return subprocess.run([WINE, *args], env=self.env, cwd=ready, capture_output=True,
                                  text=True, timeout=timeout, **kwargs)
        except subprocess.TimeoutExpired as hung:
            said = (hung.stdout or b"").decode() + (hung.stderr or b"").decode()
            raise AssertionError(f"«{' '.join(args)}» did not end within {timeout} s "
                                 f"(ended now); it had said: {said!r}") from None

    def start(self, *args):
        return subprocess.Popen([WINE, *args], env=self.env, cwd=ready,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def wait(self):
        subprocess.run([WINESERVER, "-w"], env=self.env, timeout=120, check=True)

    def boot(self, *args):
        """The prefix's server and services, started apart from any program: a server a
        program started would write its diagnostics into that program's output, and the
        services would hold it open."""
        subprocess.run([WINE, "wineboot", *args], env=self.env, timeout=180, check=True,
                       stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)

    def stop(self):
        """Ends every program in the prefix and boots it again."""
        self.end()
        self.boot()

    def end(self):
        subprocess.run([WINESERVER, "-k"], env=self.env, timeout=60)
        self.wait()

    def reg(self, *args):
        done = self.run("reg", *args, "/f")
        if done.returncode != 0:
            raise RuntimeError(f"reg {' '.join(args)}: {done.stdout}{done.stderr}")

    def map_port(self, name, device):
        """COM port `name` on `device`: Wine reads its Ports key when it starts."""
        self.reg("add", r"HKLM\Software\Wine\Ports", "/v", name, "/t", "REG_SZ", "/d", device)
        self.stop()

    def plug_cable(self, name):
        """The radio cable's CH340 on port `name`, as SetupAPI finds a plugged one."""
        self.reg("add", CABLE, "/v", "ClassGUID", "/d", PORTS_CLASS)
        self.reg("add", CABLE, "/v", "HardwareID", "/t", "REG_MULTI_SZ", "/d",
                 r"USB\VID_1A86&PID_7523&REV_0264\0USB\VID_1A86&PID_7523")
        self.reg("add", CABLE, "/v", "FriendlyName", "/d", f"USB-SERIAL CH340 ({name})")
        self.reg("add", CABLE, "/v", "Mfg", "/d", "wch.cn")
        self.reg("add", CABLE + r"\Device Parameters", "/v", "PortName", "/d", name)

    def give_location_paths(self, *paths):
        """The cable's location paths (DEVPKEY_Device_LocationPaths), where Wine's SetupAPI
        reads a device's properties: its Properties key, the value's type the property's
        (DEVPROP_TYPE_STRING_LIST, 0x2012) above 0xffff0000, which reg.exe cannot write."""
        data = ("\0".join(paths) + "\0\0").encode("utf-16-le")
        key = CABLE + r"\Properties\{A45C254E-DF1C-4EFD-8020-67D146A850E0}\0025"
        with tempfile.NamedTemporaryFile("w", suffix=".reg", delete=False,
                                         encoding="utf-16") as reg:
            reg.write("Windows Registry Editor Version 5.00\r\n\r\n"
                      f"[{key.replace('HKLM', 'HKEY_LOCAL_MACHINE')}]\r\n"
                      f"@=hex(ffff2012):{','.join(f'{b:02x}' for b in data)}\r\n")
        try:
            done = self.run("regedit", "/s", reg.name)
            if done.returncode != 0:
                raise RuntimeError(f"regedit: {done.stdout}{done.stderr}")
        finally:
            os.remove(reg.name)

    def unplug_cable(self):
        self.run("reg", "delete", CABLE.rsplit("\\", 1)[0], "/f")


class Display:
    """Xvfb on a display nobody else has, for this run alone."""

    def __init__(self, timeout=30):
        read, write = os.pipe()
        self.server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
            pass_fds=(write,), stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as number:
            said = ChildOutput(number).until("\n", timeout)
        self.name = ":" + said.strip()

    def env(self):
        return dict(os.environ, DISPLAY=self.name)

    def tool(self, *args, timeout=30):
        return subprocess.run(list(args), env=self.env(), capture_output=True, text=True,
                              timeout=timeout)

    def window(self, title, timeout=60):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            found = self.tool("xdotool", "search", "--name", f"^{re.escape(title)}$")
            if found.returncode == 0 and found.stdout.strip():
                return found.stdout.split()[0]
            time.sleep(0.5)
        raise AssertionError(f"no window «{title}» within {timeout} s")

    def keys(self, *keys):
        self.tool("xdotool", "key", "--delay", "80", *keys)

    def clipboard(self):
        return self.tool("xclip", "-o", "-selection", "clipboard", timeout=10).stdout

    def screenshot(self, path, window="root"):
        self.tool("import", "-window", window, path)

    def close(self):
        self.server.terminate()
        self.server.wait(timeout=30)


class WindowsPrograms(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.display = Display()
        cls.folder = tempfile.mkdtemp(prefix="tervik-wine.")
        cls.wine = Wine(os.path.join(cls.folder, "prefix"), cls.display.name)

    @classmethod
    def tearDownClass(cls):
        cls.wine.end()
        cls.display.close()
        shutil.rmtree(cls.folder, ignore_errors=True)

    def setUp(self):
        self.wine.unplug_cable()

    def radio(self, *faults):
        radios = Radios(os.path.join(linux_build, "tests", "guest_radios"), 1, list(faults))
        self.addCleanup(radios.close)
        return radios

    def radio_on_com_port(self, *faults):
        radios = self.radio(*faults)
        self.wine.map_port(PORT, radios.ptys[0])
        self.wine.plug_cable(PORT)
        return radios

    def on_linux(self, *faults):
        """tervik-cli on Linux over the same kind of radio: its exit code and lines."""
        radios = self.radio(*faults, "--release-program-end")
        done = subprocess.run([os.path.join(linux_build, "cli", "tervik-cli"), "--port",
                               radios.ptys[0]], capture_output=True, text=True,
                              timeout=RUN_SECONDS)
        return done.returncode, normalized(done.stdout + done.stderr, radios.ptys[0])

    def assert_exact(self, radios):
        results = radios.stop()
        self.assertEqual(results[1], {"blocks": str(BLOCKS), "exact": "yes", "bytes": "157696",
                                      "problems": "0"},
                         "what the radio saw: " + ", ".join(sorted(set(radios.problems[1]))))

    def test_the_port_list_names_the_com_port_with_its_description(self):
        self.radio_on_com_port()
        # Wine's mount manager makes the console's COM1 some moments after the prefix boots
        # (slower on a busy machine): the list is asked again until it is there, or 30 s.
        console_port = re.compile(r"  COM1 +----:---- +-  \\Device\\Serial0$")
        deadline = time.monotonic() + 30
        while True:
            listed = self.wine.run("tervik-cli.exe", "--list")
            self.assertEqual(listed.returncode, 0, listed.stderr)
            lines = listed.stdout.splitlines()
            if any(console_port.match(line) for line in lines) or time.monotonic() > deadline:
                break
            time.sleep(1)
        self.assertIn(f"* {PORT}           1A86:7523  -  USB-SERIAL CH340", lines, listed.stdout)
        # A port only the registry names is described by its driver's device.
        self.assertTrue(any(console_port.match(line) for line in lines), listed.stdout)

    def test_a_socket_keeps_its_name_when_its_hub_is_plugged_again(self):
        """Windows numbers a hub by an enumeration counter in the location information
        ("Port_#0003.Hub_#0002"), which a re-plug, a reboot or a second controller
        changes; the location path stays, and names the socket."""
        self.radio_on_com_port()
        self.wine.give_location_paths("PCIROOT(0)#PCI(1400)#USBROOT(0)#USB(2)#USB(3)",
                                      "ACPI(_SB_)#ACPI(PCI0)#ACPI(XHC_)#ACPI(RHUB)#ACPI(HS02)")
        names = []
        for hub in ("0002", "0005"):  # as enumerated before the hub's re-plug, and after
            self.wine.reg("add", CABLE, "/v", "LocationInformation", "/d",
                          f"Port_#0003.Hub_#{hub}")
            listed = self.wine.run("tervik-cli.exe", "--list")
            self.assertEqual(listed.returncode, 0, listed.stderr)
            line = next((line for line in listed.stdout.splitlines()
                         if line[2:].startswith(PORT + " ")), "")
            names.append(line.split()[3] if len(line.split()) > 3 else line)
            print(f"Hub_#{hub}: {line.strip()}", flush=True)
        self.assertEqual(names, ["PCI1400-2.3", "PCI1400-2.3"])

    def test_the_terminal_program_updates_the_radio_byte_for_byte_as_on_linux(self):
        radios = self.radio_on_com_port()
        started = time.monotonic()
        done = self.wine.run("tervik-cli.exe", "--port", PORT)
        seconds = time.monotonic() - started
        self.assert_exact(radios)
        self.assertEqual((done.returncode, normalized(done.stdout + done.stderr, PORT)),
                         self.on_linux())
        print(f"tervik-cli.exe --port {PORT}: {seconds:.2f} s under Wine", flush=True)

    def test_what_the_line_held_before_is_discarded_as_on_linux(self):
        # An earlier session's answers, still in the driver's buffer, would read as this
        # one's: a bootloader found before any probe, erases acknowledged before they ran.
        radios = self.radio_on_com_port("--stale-acks", "3")
        done = self.wine.run("tervik-cli.exe", "--port", PORT)
        self.assert_exact(radios)
        self.assertEqual((done.returncode, normalized(done.stdout + done.stderr, PORT)),
                         self.on_linux("--stale-acks", "3"))

    def test_a_port_left_at_7e1_with_xon_xoff_still_updates_byte_for_byte(self):
        # Windows keeps a COM port's settings from one program to the next: 7 data bits
        # would strip the image's every byte, XON/XOFF swallow its 0x11 and 0x13. (A
        # pseudo-terminal holds no character size or parity: Linux keeps it at 8N1 whatever
        # Wine asks, so here only XON/XOFF stays as it was left.)
        radios = self.radio_on_com_port()
        tool = os.path.join(mingw_tests, "comm_state.exe")
        left = self.wine.run(tool, PORT, "leave")
        self.assertEqual(left.stdout.split()[1], "xon/xoff:1/1", left.stdout + left.stderr)
        done = self.wine.run("tervik-cli.exe", "--port", PORT)
        self.assert_exact(radios)
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        after = self.wine.run(tool, PORT, "show")
        self.assertEqual(after.stdout, "8N1 xon/xoff:0/0 cts:0 dsr:0 abort:0\n", after.stderr)
        print(f"{PORT} left as «{left.stdout.strip()}», read back after the update as "
              f"«{after.stdout.strip()}»", flush=True)

    def test_the_radio_gone_mid_write_is_the_link_lost_as_on_linux(self):
        self.radio_on_com_port("--hang-up-at-block", "40")
        done = self.wine.run("tervik-cli.exe", "--port", PORT)
        lines = normalized(done.stdout + done.stderr, PORT)
        self.assertEqual(done.returncode, 4, lines)
        self.assertTrue(lines[-1].startswith("[ОШИБКА] " + LINK_LOST), lines)
        self.assertEqual((done.returncode, lines), self.on_linux("--hang-up-at-block", "40"))

    def test_a_port_that_cannot_be_opened_says_the_systems_words_in_russian(self):
        done = self.wine.run("tervik-cli.exe", "--port", "COM42")
        self.assertEqual(done.returncode, 5, done.stderr)
        said = re.fullmatch(r"\[ОШИБКА\] Порт COM42 не найден\. .*\(([^()]+)\)\n", done.stderr)
        self.assertIsNotNone(said, done.stderr)
        # ERROR_FILE_NOT_FOUND in the program's own words, whatever language Wine speaks.
        self.assertEqual(said.group(1), "нет такого файла или папки")

    def window_log(self, last_line, timeout=RUN_SECONDS):
        """The window's log as the user copies it once the run is over: Tab from the button
        into the log, then Ctrl+A, Ctrl+C."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            self.display.keys("Tab", "ctrl+a", "ctrl+c")
            time.sleep(1)  # Wine hands the clipboard to the X server's selection
            lines = self.display.clipboard().splitlines()
            self.display.keys("shift+Tab")
            if lines and lines[-1] == last_line:
                return lines
            time.sleep(1)
        self.fail(f"the log never ended with «{last_line}»: {lines}")

    def test_the_window_updates_the_radio_when_return_presses_the_button(self):
        radios = self.radio_on_com_port()
        window = self.wine.start("tervik.exe")
        self.addCleanup(window.kill)
        shown = self.display.window(WINDOW_TITLE)
        time.sleep(2)  # the port list is read once the window shows
        self.display.screenshot(os.path.join(out, "window-wine-start.png"), shown)
        # The focus starts on the button when a port is chosen: Return presses it.
        self.display.keys("Return")
        radios.wait_block(1, BLOCKS, time.monotonic() + RUN_SECONDS)
        # A key pressed while the run still holds the focus in the log would send it
        # elsewhere: the last acknowledgement and line come within a second of the last block.
        time.sleep(2)
        self.display.screenshot(os.path.join(out, "window-wine.png"), shown)
        lines = self.window_log(DONE)
        self.assert_exact(radios)
        self.assertEqual(normalized("\n".join(lines), PORT), self.on_linux()[1])

    def test_the_station_takes_a_radio_plugged_in_and_keeps_its_line(self):
        radios = self.radio()
        self.wine.map_port(PORT, radios.ptys[0])
        station = self.wine.start("tervik-station.exe")
        self.addCleanup(station.kill)
        shown = self.display.window(STATION_TITLE)
        time.sleep(2)
        self.wine.plug_cable(PORT)
        told = self.wine.run(os.path.join(mingw_tests, "device_arrival.exe"))
        self.assertEqual(told.returncode, 0, "no port notifier in the station")
        radios.wait_block(1, BLOCKS, time.monotonic() + RUN_SECONDS)
        record = self.journal_line()
        self.display.screenshot(os.path.join(out, "station-wine.png"), shown)
        self.assert_exact(radios)
        self.assertEqual({k: record[k] for k in ("port", "result", "exit_code", "blocks", "vid",
                                                 "pid", "line")},
                         {"port": PORT, "result": "done", "exit_code": 0, "blocks": BLOCKS,
                          "vid": "1A86", "pid": "7523", "line": DONE})

    def test_the_terminal_station_runs_its_command_after_each_result(self):
        """--on-result as Windows runs it: the command's words split once by the program,
        its code kept in the journal and said once, the record in its environment. (What
        it reads on its input is tried on Linux: Wine's findstr reads no pipe.)"""
        radios = self.radio()
        self.wine.map_port(PORT, radios.ptys[0])
        public = os.path.join(self.wine.env["WINEPREFIX"], "drive_c", "users", "Public")
        for name in ("radios.jsonl", "seen.txt"):
            if os.path.exists(os.path.join(public, name)):
                os.remove(os.path.join(public, name))
        names = ("TERVIK_RESULT", "TERVIK_PORT", "TERVIK_EXIT_CODE", "TERVIK_FIRMWARE_SHA256")
        # Wine's cmd lists no variables by their prefix: each is echoed.
        echoes = " & ".join(rf"echo {name}=%{name}%>> C:\users\Public\seen.txt" for name in names)
        command = rf'cmd.exe /c "{echoes} & exit 3"'
        station = subprocess.Popen(
            [WINE, "tervik-cli.exe", "--station", "--journal", r"C:\users\Public\radios.jsonl",
             "--on-result", command],
            env=self.wine.env, cwd=ready, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
            stderr=subprocess.PIPE, text=True)
        self.addCleanup(station.kill)
        output = ChildOutput(station.stderr)
        output.until("Станция", RUN_SECONDS)
        self.wine.plug_cable(PORT)
        told = self.wine.run(os.path.join(mingw_tests, "device_arrival.exe"))
        self.assertEqual(told.returncode, 0, "no port notifier in the station")
        try:
            radios.wait_block(1, 1, time.monotonic() + TAKEN_SECONDS)
        except Failed as never:
            self.fail(f"{never}; the station said: {output.said!r}")
        said = output.until("завершилась с кодом 3", RUN_SECONDS)
        with open(os.path.join(public, "radios.jsonl"), encoding="utf-8") as journal:
            run, ended = (json.loads(line) for line in journal.read().splitlines())
        self.assert_exact(radios)
        self.assertEqual(run["result"], "done")
        self.assertEqual((ended["command_end"], ended["command_exit_code"], ended["port"]),
                         ("exited", 3, PORT))
        with open(os.path.join(public, "seen.txt"), encoding="utf-8", errors="replace") as seen:
            text = seen.read()
        variables = dict(line.strip().split("=", 1) for line in text.splitlines() if "=" in line)
        self.assertIn("TERVIK_RESULT", variables, "the command saw: " + repr(text))
        self.assertEqual({k: variables.get(k) for k in names},
                         {"TERVIK_RESULT": "done", "TERVIK_PORT": PORT, "TERVIK_EXIT_CODE": "0",
                          "TERVIK_FIRMWARE_SHA256": run["image_sha256"]})
        self.assertEqual(said.count("Команда после рации"), 1, said)

    def public(self, name):
        """`name` in C:\\users\\Public, as Linux sees it, removed if a run left it."""
        path = os.path.join(self.wine.env["WINEPREFIX"], "drive_c", "users", "Public", name)
        if os.path.isfile(path):
            os.remove(path)
        return path

    def test_russian_typed_at_the_console_is_refused_with_the_layout_line(self):
        """A Russian journal path on the command line opens that file by that name; a
        number typed at the console in the Russian layout arrives as its letters (through
        ReadConsoleW: Wine gives a program a console on a terminal), refused."""
        journal = self.public("Журнал.jsonl")
        console, typing = pty.openpty()
        station = subprocess.Popen(
            [WINE, "tervik-cli.exe", "--station", "--journal", r"C:\users\Public\Журнал.jsonl"],
            env=self.wine.env, cwd=ready, stdin=typing, stdout=subprocess.PIPE,
            stderr=subprocess.STDOUT, text=True)
        os.close(typing)
        self.addCleanup(os.close, console)
        self.addCleanup(station.stdout.close)
        self.addCleanup(station.wait)
        self.addCleanup(station.kill)
        output = ChildOutput(station.stdout)
        output.until("Станция", RUN_SECONDS)
        self.assertTrue(os.path.isfile(journal), os.listdir(os.path.dirname(journal)))
        os.write(console, "Р7\r".encode())
        said = output.until("раскладку", RUN_SECONDS)
        self.assertIn("Номер «Р7» не принят — в номере есть русские буквы (Р): переключите "
                      "раскладку на латинскую и введите номер ещё раз.", said)
        self.assertNotIn("?7", said)

    def test_the_console_is_left_in_its_own_code_page(self):
        """The console is the user's cmd.exe's too: tervik-cli prints UTF-8 while it runs
        and puts the code page back as it ends, or the next OEM tool there prints garbage.
        (Wine gives cmd a console of its own on a terminal.)"""
        console, terminal = pty.openpty()
        self.addCleanup(os.close, console)
        shown = os.path.join(mingw_tests, "console_code_page.exe")
        done = self.wine.run("cmd", "/c", f"{shown} & tervik-cli.exe --version & {shown}",
                             stdin=terminal)
        os.close(terminal)
        pages = [line for line in done.stdout.splitlines() if line.isdigit()]
        self.assertEqual(len(pages), 2, done.stdout + done.stderr)
        self.assertEqual(pages[0], pages[1], "the code page before and after tervik-cli")
        self.assertNotEqual(pages[1], "65001")

    def test_a_russian_journal_path_and_command_path_are_used_by_those_names(self):
        radios = self.radio()
        self.wine.map_port(PORT, radios.ptys[0])
        journal = self.public("Журнал.jsonl")
        seen = self.public("lamp.txt")
        folder = os.path.join(os.path.dirname(journal), "Программы")
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, "лампа.cmd"), "w", newline="\r\n") as command:
            command.write("@echo %TERVIK_RESULT%> C:\\users\\Public\\lamp.txt\nexit 3\n")
        station = subprocess.Popen(
            [WINE, "tervik-cli.exe", "--station", "--journal", r"C:\users\Public\Журнал.jsonl",
             "--on-result", r'"C:\users\Public\Программы\лампа.cmd"'],
            env=self.wine.env, cwd=ready, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
            stderr=subprocess.PIPE, text=True)
        self.addCleanup(station.stderr.close)
        self.addCleanup(station.wait)
        self.addCleanup(station.kill)
        output = ChildOutput(station.stderr)
        output.until("Станция", RUN_SECONDS)
        self.wine.plug_cable(PORT)
        told = self.wine.run(os.path.join(mingw_tests, "device_arrival.exe"))
        self.assertEqual(told.returncode, 0, "no port notifier in the station")
        output.until("завершилась с кодом 3", RUN_SECONDS)
        self.assert_exact(radios)
        with open(journal, encoding="utf-8") as lines:
            run, ended = (json.loads(line) for line in lines.read().splitlines())
        self.assertEqual((run["result"], ended["command_exit_code"]), ("done", 3))
        with open(seen, encoding="utf-8") as said:
            self.assertEqual(said.read().strip(), "done")
        summary = self.wine.run("tervik-cli.exe", "--summary", "--journal",
                                r"C:\users\Public\Журнал.jsonl")
        self.assertEqual(summary.returncode, 0, summary.stdout + summary.stderr)
        self.assertIn("Всего: обновлено 1, не обновлено 0", summary.stdout)
        print("tervik-cli.exe --summary --journal C:\\users\\Public\\Журнал.jsonl:\n"
              + summary.stdout, flush=True)

    def journal_line(self, timeout=30):
        """The last line of the station's journal, where it keeps it by default."""
        where = os.path.join(self.wine.env["WINEPREFIX"], "drive_c", "users", "*", "AppData",
                             "Local", "Tervik", "journal.jsonl")
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            for path in glob.glob(where):
                with open(path, encoding="utf-8") as journal:
                    lines = journal.read().splitlines()
                if lines:
                    return json.loads(lines[-1])
            time.sleep(0.5)
        self.fail(f"no journal line in {where}")


def main():
    global ready, mingw_tests, linux_build, out
    ready, mingw_tests, linux_build, out = (os.path.abspath(a) for a in sys.argv[1:5])
    os.makedirs(out, exist_ok=True)
    unittest.main(argv=[sys.argv[0], "-v", *sys.argv[5:]])


if __name__ == "__main__":
    main()
