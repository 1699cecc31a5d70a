#!/usr/bin/env python3
"""Holds the Windows programs built here to what Windows needs of them, read with
`objdump -p`: 64-bit PE (PE32+, x86-64), the console or the GUI subsystem, and the DLLs
and functions they import: Qt's modules, the serial port through the Win32 communications
API, SetupAPI and the registry for the port list, the USB adapters and sockets, the Event
Log for the station's records, the device notifier's window messages, the execution state.
A name missing is a program that would not do its job on Windows; a DLL where none should
be (widgets in the terminal program, Qt Serial Port anywhere) a promise broken. Then the
ready folder: every Qt and MinGW DLL that a program or plugin there imports is in it.

Usage: check_executables.py BUILD_DIR READY_DIR
"""
import os
import re
import subprocess
import sys

OBJDUMP = "x86_64-w64-mingw32-objdump"

QT_CORE = ["Qt6Core.dll"]
QT_WINDOWS = ["Qt6Gui.dll", "Qt6Widgets.dll"]
EVERY_PROGRAM = [
    "SETUPAPI.dll!SetupDiGetClassDevsW",      # the radio cable's adapters, their sockets
    "USER32.dll!RegisterDeviceNotificationW",  # ports coming and going
    "KERNEL32.dll!SetCommState",               # the serial line itself
    "KERNEL32.dll!SetCommTimeouts",
    "KERNEL32.dll!PurgeComm",
    "KERNEL32.dll!ClearCommError",
    "ADVAPI32.dll!RegEnumValueW",              # SERIALCOMM: ports SetupAPI does not show
    "SETUPAPI.dll!SetupDiGetDevicePropertyW",  # a socket's location paths
]
NEVER = ["Qt6SerialPort.dll"]
WINDOW = [
    "KERNEL32.dll!SetThreadExecutionState",    # awake while writing (the windows only)
]
TERMINAL = [
    "SHELL32.dll!CommandLineToArgvW",          # the arguments as typed, not in the ANSI page
    "KERNEL32.dll!GetCommandLineW",
    "KERNEL32.dll!ReadConsoleW",               # a console's typing as its characters
    "KERNEL32.dll!GetConsoleOutputCP",         # the console's code page, put back at exit
]
STATION = [
    "ADVAPI32.dll!RegisterEventSourceW",       # each radio's record in the Event Log
    "ADVAPI32.dll!ReportEventW",
]

EXPECTED = {
    "tervik.exe": {"subsystem": "Windows GUI",
                   "imports": QT_CORE + QT_WINDOWS + EVERY_PROGRAM + WINDOW, "absent": NEVER},
    "tervik-station.exe": {"subsystem": "Windows GUI",
                           "imports": QT_CORE + QT_WINDOWS + EVERY_PROGRAM + WINDOW + STATION,
                           "absent": NEVER},
    "tervik-cli.exe": {"subsystem": "Windows CUI",
                       "imports": QT_CORE + EVERY_PROGRAM + STATION + TERMINAL,
                       "absent": QT_WINDOWS + NEVER},
}


def headers(path):
    return subprocess.run([OBJDUMP, "-p", path], check=True, capture_output=True,
                          text=True, timeout=60).stdout


def imports(listing):
    """{DLL name: set of imported function names} from objdump's import tables."""
    found = {}
    current = None
    for line in listing.splitlines():
        named = re.match(r"\s*DLL Name: (\S+)", line)
        if named:
            current = found.setdefault(named.group(1), set())
            continue
        if current is None:
            continue
        entry = re.match(r"\s*[0-9a-f]+\s+\d+\s+(\S+)$", line)
        if entry:
            current.add(entry.group(1))
        elif not line.strip():
            current = None
    return found


def problems(name, listing, expected):
    said = []
    if not re.search(r"^Magic\s+020b\s+\(PE32\+\)", listing, re.M):
        said.append("not PE32+")
    if "file format pei-x86-64" not in listing:
        said.append("not x86-64")
    subsystem = re.search(r"^Subsystem\s+\S+\s+\((.*)\)", listing, re.M)
    if not subsystem or subsystem.group(1) != expected["subsystem"]:
        said.append(f"subsystem {subsystem.group(1) if subsystem else '?'}, "
                    f"not {expected['subsystem']}")
    table = imports(listing)
    for wanted in expected["imports"]:
        dll, _, function = wanted.partition("!")
        if dll not in table:
            said.append(f"does not import {dll}")
        elif function and function not in table[dll]:
            said.append(f"does not import {function} from {dll}")
    for unwanted in expected["absent"]:
        if unwanted in table:
            said.append(f"imports {unwanted}")
    return [f"{name}: {p}" for p in said]


def shipped(name):
    """A DLL that comes with the program, not with Windows: Qt's and MinGW's."""
    return name.startswith(("Qt6", "lib")) or name == "zlib1.dll"


def missing_from_ready_folder(ready):
    """Each Qt or MinGW DLL that a PE file in the ready folder imports and the folder's
    top, where Windows looks for it, lacks."""
    present = set(os.listdir(ready))
    said = []
    for folder, _, files in os.walk(ready):
        for name in sorted(files):
            if not name.endswith((".exe", ".dll")):
                continue
            path = os.path.join(folder, name)
            for dll in imports(headers(path)):
                if shipped(dll) and dll not in present:
                    said.append(f"{os.path.relpath(path, ready)} imports {dll}, not in the folder")
    return said


def main():
    build, ready = sys.argv[1], sys.argv[2]
    failed = []
    for name, expected in EXPECTED.items():
        try:
            listing = headers(f"{build}/{name}")
        except (OSError, subprocess.SubprocessError) as error:
            failed.append(f"{name}: cannot be read ({error})")
            continue
        failed += problems(name, listing, expected)
        dlls = ", ".join(sorted(imports(listing)))
        print(f"windows programs: {name}: {expected['subsystem']}, imports {dlls}")
    failed += missing_from_ready_folder(ready)
    print(f"windows programs: the ready folder {ready} holds {len(os.listdir(ready))} entries")
    for line in failed:
        print(f"windows programs: FAILED: {line}", file=sys.stderr)
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
