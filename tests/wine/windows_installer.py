#!/usr/bin/env python3
"""The Windows installer as a user meets it, under Wine, in a prefix of this run's own.

Its first page; a silent install (/S) that puts every file of the zip, and nothing else but
the uninstaller, in Program Files\\Tervik, the two Start menu entries and the Apps key; the
installed tervik-cli.exe updating a virtual radio on COM7 byte for byte; each entry
bringing up its window; an install over it that replaces damaged programs and keeps the
user's settings and journal; the uninstaller's page; a silent uninstall, run as the key's
QuietUninstallString says, that leaves no program file, entry or key, and the user's data.
The steps run in their order, each on what the one before left. run_installer.sh starts
this with the machine's serial ports hidden, as for the programs' own stage.

Usage: windows_installer.py INSTALLER ZIP LINUX_BUILD_DIR OUT_DIR [TEST ...]
"""

import hashlib
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import unittest
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import windows_programs  # noqa: E402
from windows_programs import (BLOCKS, DONE, PORT, STATION_TITLE, WINDOW_TITLE,  # noqa: E402
                              WINE, Display, Radios, Wine, normalized)

INSTALL_DIR = r"C:\Program Files\Tervik"
START_MENU = r"C:\ProgramData\Microsoft\Windows\Start Menu\Programs"
ENTRIES = {"Tervik.lnk": "tervik.exe", "Tervik — станция.lnk": "tervik-station.exe"}
UNINSTALL_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tervik"
INSTALLER_TITLE = "Установка Tervik"
# NSIS's caption and the confirm page's subcaption, which is a space.
UNINSTALLER_TITLE = "Удаление Tervik "
PUBLISHER = "The Tervik developers"
UNINSTALLER = "Uninstall.exe"
RUN_SECONDS = 90

installer = zipped = linux_build = out = None


def digest(path):
    with open(path, "rb") as data:
        return hashlib.sha256(data.read()).hexdigest()


def files_under(top):
    """Every file under `top`, by its path there with Windows' separators."""
    found = {}
    for folder, _, names in os.walk(top):
        for name in names:
            path = os.path.join(folder, name)
            found[os.path.relpath(path, top).replace("/", "\\")] = digest(path)
    return found


def shortcut(path):
    """A shell link's target and working folder (the Shell Link format's LinkInfo local
    base path and its string data), as Windows follows it."""
    with open(path, "rb") as link:
        data = link.read()
    flags = struct.unpack_from("<I", data, 0x14)[0]
    at = 0x4C
    if flags & 0x01:  # a target ID list: its size, then the list
        at += 2 + struct.unpack_from("<H", data, at)[0]
    target = None
    if flags & 0x02:  # link info
        size, _, _, _, base = struct.unpack_from("<IIIII", data, at)
        target = data[at + base:data.index(b"\0", at + base)].decode("latin-1")
        at += size
    strings = {}
    for bit, name in ((0x04, "name"), (0x08, "relative"), (0x10, "folder"), (0x20, "arguments"),
                      (0x40, "icon")):
        if flags & bit:
            count = struct.unpack_from("<H", data, at)[0]
            wide = 2 if flags & 0x80 else 1
            strings[name] = data[at + 2:at + 2 + count * wide].decode(
                "utf-16-le" if wide == 2 else "latin-1").rstrip("\0")  # Wine counts the end
            at += 2 + count * wide
    return target, strings.get("folder")


class Machine(Wine):
    """Wine with a HOME of the run's own: the prefix's user folders and what Wine makes of
    Start menu entries (its menu builder is off) stay inside the run."""

    def __init__(self, prefix, display, home):
        self.env = dict(os.environ, WINEPREFIX=prefix, WINEDEBUG="-all", DISPLAY=display,
                        HOME=home, WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d")
        self.boot("-i")
        self.drive = os.path.join(prefix, "drive_c")

    def unix(self, path):
        """Where a C: path is in the prefix."""
        assert path[:3].upper() == "C:\\", path
        return os.path.join(self.drive, *path[3:].split("\\"))

    def variable(self, name):
        said = self.run("cmd", "/c", "echo", f"%{name}%").stdout.strip()
        assert said and "%" not in said, f"no %{name}% in the prefix: {said!r}"
        return said

    def key(self, key):
        """The values of a registry key by name, or None when there is no such key."""
        done = self.run("reg", "query", key)
        if done.returncode != 0:
            return None
        values = {}
        for line in done.stdout.splitlines():
            found = re.match(r"^    (\S+)    (REG_\w+)    ?(.*)$", line)
            if found:
                name, kind, value = found.groups()
                values[name] = int(value, 16) if kind == "REG_DWORD" else value
        return values

    def detached(self, *args):
        """A program whose own children outlive it (`start`, an uninstaller that reruns
        itself from a copy): no pipe of ours held open by them."""
        return subprocess.run([WINE, *args], env=self.env, cwd=self.drive,
                              stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL, timeout=RUN_SECONDS).returncode


class Installer(unittest.TestCase):
    maxDiff = None  # a list of what is missing or left behind, whole

    @classmethod
    def setUpClass(cls):
        cls.display = Display()
        cls.folder = tempfile.mkdtemp(prefix="tervik-installer.")
        home = os.path.join(cls.folder, "home")
        os.makedirs(home)
        cls.wine = Machine(os.path.join(cls.folder, "prefix"), cls.display.name, home)
        windows_programs.ready = cls.wine.drive  # where Wine.run starts programs
        cls.version = re.match(r"tervik-([0-9.]+)-win64\.exe$",
                               os.path.basename(installer)).group(1)
        cls.unpacked = os.path.join(cls.folder, "zip")
        with zipfile.ZipFile(zipped) as archive:
            archive.extractall(cls.unpacked)
        tops = os.listdir(cls.unpacked)
        assert len(tops) == 1, f"the zip holds one folder, not {tops}"
        cls.shipped = files_under(os.path.join(cls.unpacked, tops[0]))
        cls.installed = cls.wine.unix(INSTALL_DIR)
        cls.data = {cls.wine.unix(cls.wine.variable("APPDATA") + r"\Tervik\Tervik.ini"):
                    "[ports]\nchosen=COM7\n",
                    cls.wine.unix(cls.wine.variable("LOCALAPPDATA") + r"\Tervik\journal.jsonl"):
                    '{"port":"COM7","result":"done","blocks":154}\n'}

    @classmethod
    def tearDownClass(cls):
        cls.wine.end()
        cls.display.close()
        shutil.rmtree(cls.folder, ignore_errors=True)

    def install_silently(self):
        done = self.wine.run(installer, "/S")
        self.assertEqual(done.returncode, 0, f"the installer /S: {done.stdout}{done.stderr}")

    def assert_installed(self):
        """Every file the zip holds, the same bytes, and the uninstaller; nothing else."""
        found = files_under(self.installed) if os.path.isdir(self.installed) else {}
        self.assertIn(UNINSTALLER, found, f"no {UNINSTALLER} in {INSTALL_DIR}")
        del found[UNINSTALLER]
        missing = sorted(set(self.shipped) - set(found))
        extra = sorted(set(found) - set(self.shipped))
        other = sorted(name for name in set(found) & set(self.shipped)
                       if found[name] != self.shipped[name])
        self.assertEqual((missing, extra, other), ([], [], []),
                         f"{INSTALL_DIR} against the zip: missing, not in the zip, other bytes")

    def assert_entries(self):
        for entry, program in ENTRIES.items():
            path = self.wine.unix(START_MENU + "\\" + entry)
            self.assertTrue(os.path.exists(path), f"no Start menu entry «{entry}»")
            self.assertEqual(shortcut(path), (INSTALL_DIR + "\\" + program, INSTALL_DIR),
                             f"the Start menu entry «{entry}»: its target and folder")

    def window_through(self, entry, title):
        """The window the Start menu entry brings up, as Explorer starts it."""
        self.wine.detached("start", "/unix", self.wine.unix(START_MENU + "\\" + entry))
        try:
            return self.display.window(title)
        except AssertionError:
            self.fail(f"the Start menu entry «{entry}» brought up no window «{title}»")

    def test_1_the_installer_greets_in_russian(self):
        started = self.wine.start(installer)
        try:
            self.display.window(INSTALLER_TITLE)
        finally:
            time.sleep(2)  # the page's texts drawn
            self.display.screenshot(os.path.join(out, "installer-wine.png"))
            self.wine.stop()
            started.wait(timeout=30)
        self.assertFalse(os.path.exists(self.installed), "the first page installed something")

    def test_2_a_silent_install_puts_the_programs_entries_and_key_in_place(self):
        self.install_silently()
        self.assert_installed()
        self.assert_entries()
        key = self.wine.key(UNINSTALL_KEY)
        self.assertIsNotNone(key, f"no key {UNINSTALL_KEY}")
        uninstaller = f'"{INSTALL_DIR}\\{UNINSTALLER}"'
        size = sum(os.path.getsize(os.path.join(folder, name))
                   for folder, _, names in os.walk(self.installed) for name in names)
        self.assertEqual({k: v for k, v in key.items() if k != "EstimatedSize"},
                         {"DisplayName": "Tervik", "DisplayVersion": self.version,
                          "Publisher": PUBLISHER, "DisplayIcon": INSTALL_DIR + r"\tervik.exe",
                          "InstallLocation": INSTALL_DIR, "UninstallString": uninstaller,
                          "QuietUninstallString": uninstaller + " /S",
                          "NoModify": 1, "NoRepair": 1}, f"the key {UNINSTALL_KEY}")
        # In KiB, as Apps shows it: the folder's size, rounded.
        self.assertLessEqual(abs(key.get("EstimatedSize", 0) - size // 1024), 16,
                             f"EstimatedSize against the folder's {size} bytes")

    def test_3_the_installed_terminal_program_updates_a_radio_byte_for_byte(self):
        program = INSTALL_DIR + r"\tervik-cli.exe"
        version = self.wine.run(program, "--version")
        on_linux = subprocess.run([os.path.join(linux_build, "cli", "tervik-cli"), "--version"],
                                  capture_output=True, text=True, timeout=30)
        self.assertEqual((version.returncode, version.stdout), (0, on_linux.stdout))
        radios = Radios(os.path.join(linux_build, "tests", "guest_radios"), 1, [])
        self.addCleanup(radios.close)
        self.wine.map_port(PORT, radios.ptys[0])
        done = self.wine.run(program, "--port", PORT)
        results = radios.stop()
        self.assertEqual(results.get(1), {"blocks": str(BLOCKS), "exact": "yes",
                                          "bytes": "157696", "problems": "0"},
                         "what the radio saw: " + ", ".join(sorted(set(radios.problems[1]))))
        self.assertEqual((done.returncode, normalized(done.stdout, PORT)[-1:]), (0, [DONE]),
                         done.stdout + done.stderr)

    def test_4_each_start_menu_entry_brings_up_its_window(self):
        try:
            shown = self.window_through("Tervik.lnk", WINDOW_TITLE)
            time.sleep(2)
            self.display.screenshot(os.path.join(out, "installed-window-wine.png"), shown)
            self.window_through("Tervik — станция.lnk", STATION_TITLE)
        finally:
            self.wine.stop()

    def test_5_installing_over_it_replaces_the_programs_and_keeps_the_users_data(self):
        for path, text in self.data.items():
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as record:
                record.write(text)
        # A damaged program and a lost library: the install over it brings both back.
        with open(os.path.join(self.installed, "tervik.exe"), "wb") as damaged:
            damaged.write(b"MZ not a program")
        os.remove(os.path.join(self.installed, "Qt6Core.dll"))
        self.install_silently()
        self.assert_installed()
        self.assert_entries()
        self.assertIsNotNone(self.wine.key(UNINSTALL_KEY), f"no key {UNINSTALL_KEY}")
        self.assert_data_kept()

    def test_6_the_uninstaller_asks_first_saying_the_data_stays(self):
        self.wine.detached(INSTALL_DIR + "\\" + UNINSTALLER)
        try:
            self.display.window(UNINSTALLER_TITLE)
        finally:
            time.sleep(2)
            self.display.screenshot(os.path.join(out, "uninstaller-wine.png"))
            self.wine.stop()
        self.assert_installed()  # asked, not done

    def test_7_a_silent_uninstall_leaves_only_the_users_data(self):
        key = self.wine.key(UNINSTALL_KEY) or {}
        quiet = re.fullmatch(r'"([^"]+)" (/S)', key.get("QuietUninstallString", ""))
        self.assertIsNotNone(quiet, f"the key's QuietUninstallString: {key}")
        self.assertEqual(self.wine.detached(*quiet.groups()), 0)
        # It runs on from a copy of itself in the temporary folder: done once Wine's
        # last program has ended.
        self.wine.wait()
        self.wine.boot()
        left = sorted(files_under(self.installed)) if os.path.isdir(self.installed) else []
        self.assertEqual(left, [], f"program files the uninstaller left in {INSTALL_DIR}")
        self.assertFalse(os.path.exists(self.installed), f"{INSTALL_DIR} left behind")
        for entry in ENTRIES:
            self.assertFalse(os.path.exists(self.wine.unix(START_MENU + "\\" + entry)),
                             f"the Start menu entry «{entry}» left behind")
        self.assertIsNone(self.wine.key(UNINSTALL_KEY), f"the key {UNINSTALL_KEY} left behind")
        self.assert_data_kept()

    def assert_data_kept(self):
        for path, text in self.data.items():
            self.assertTrue(os.path.exists(path), f"the user's {os.path.basename(path)} is gone")
            with open(path, encoding="utf-8") as record:
                self.assertEqual(record.read(), text, f"the user's {os.path.basename(path)}")


def main():
    global installer, zipped, linux_build, out
    installer, zipped, linux_build, out = (os.path.abspath(a) for a in sys.argv[1:5])
    os.makedirs(out, exist_ok=True)
    unittest.main(argv=[sys.argv[0], "-v", *sys.argv[5:]], failfast=True)


if __name__ == "__main__":
    main()
