#!/usr/bin/env python3
"""Writes a module definition file (.def) for dlltool from a Linux Qt library's exports.

Qt's headers are the same for Windows, and MinGW's GCC mangles C++ names as Linux's
does, so the Linux library's dynamic symbols name what the Windows DLL exports, with one
difference: size_t is `unsigned long` on Linux ("m") and `unsigned long long` on 64-bit
Windows ("y"). A name whose types hold an "m" is written twice, as it is and with each
such "m" read as "y": the compiler, reading the Windows headers, refers to one of the two
and the other is never asked for. Data symbols are marked DATA, so that only their
`__imp_` pointer is made, as the DLL's import library has it.

Usage: qt_import_definitions.py LIBRARY.so DLL_NAME [EXTRA_SYMBOLS ...] > X.def
EXTRA_SYMBOLS: files of names Windows Qt exports and Linux Qt does not, one a line
("#" starts a comment; "DATA" after a name marks data). Their module is the first word
of the comment block above them: lines under "# Qt6Core" go to Qt6Core.dll only.
"""
import subprocess
import sys

BUILTIN = set("vwbcahstijlmxynofdegz")
TWO_LETTER_BUILTIN = {"Dd", "De", "Df", "Dh", "Di", "Ds", "Du", "Da", "Dc", "Dn"}
OPERATORS = {
    "nw", "na", "dl", "da", "ps", "ng", "ad", "de", "co", "pl", "mi", "ml", "dv", "rm",
    "an", "or", "eo", "aS", "pL", "mI", "mL", "dV", "rM", "aN", "oR", "eO", "ls", "rs",
    "lS", "rS", "eq", "ne", "lt", "gt", "le", "ge", "ss", "nt", "aa", "oo", "pp", "mm",
    "cm", "pm", "pt", "cl", "ix", "qu"}


class Unknown(Exception):
    """A part of the mangling this reader does not know: the name is kept as it is."""


class Reader:
    """Copies a mangled name, writing "y" for every builtin "m" it meets in a type."""

    def __init__(self, text):
        self.text = text
        self.at = 0
        self.out = []

    def peek(self, n=1):
        return self.text[self.at:self.at + n]

    def take(self, n=1):
        part = self.text[self.at:self.at + n]
        if len(part) < n:
            raise Unknown(self.text)
        self.at += n
        self.out.append(part)
        return part

    def number(self):
        start = self.at
        if self.peek() == "n":
            self.take()
        while self.peek().isdigit():
            self.take()
        return self.text[start:self.at]

    def seq_id(self):  # base 36, then "_"
        while self.peek() and self.peek() != "_":
            if not (self.peek().isdigit() or self.peek().isupper()):
                raise Unknown(self.text)
            self.take()
        self.take()  # "_"

    def source_name(self):
        length = int(self.number())
        self.take(length)

    def abi_tags(self):
        while self.peek() == "B":
            self.take()
            self.source_name()

    # names
    def encoding(self, until_end):
        if self.peek(2) in ("TV", "TT", "TI", "TS"):
            self.take(2)
            self.type()
            return
        if self.peek(2) == "Th":
            self.take(2)
            self.number()
            self.take()  # "_"
            self.encoding(until_end)
            return
        if self.peek(2) == "Tv":
            self.take(2)
            self.number(); self.take(); self.number(); self.take()
            self.encoding(until_end)
            return
        if self.peek(2) in ("GV", "TH", "TW"):
            self.take(2)
            self.name()
            return
        self.name()
        while self.at < len(self.text) and (until_end or self.peek() != "E"):
            if self.peek() == ".":  # a clone suffix
                self.out.append(self.text[self.at:])
                self.at = len(self.text)
                return
            self.type()

    def name(self):
        c = self.peek()
        if c == "N":
            self.nested_name()
        elif c == "Z":
            self.take()
            self.encoding(until_end=False)
            self.take()  # "E"
            if self.peek() == "s":
                self.take()
            else:
                self.name()
            if self.peek() == "_":
                self.take()
                self.number()
        else:
            if self.peek(2) == "St":
                self.take(2)
            elif c == "S":
                self.substitution()
            self.unqualified_name()
            if self.peek() == "I":
                self.template_args()

    def nested_name(self):
        self.take()  # "N"
        while self.peek() in ("K", "V", "r", "R", "O"):
            self.take()
        while self.peek() != "E":
            c = self.peek()
            if c == "I":
                self.template_args()
            elif c == "S":
                self.substitution()
            elif c == "T":
                self.template_param()
            elif c == "":
                raise Unknown(self.text)
            else:
                self.unqualified_name()
        self.take()  # "E"

    def unqualified_name(self):
        c = self.peek()
        two = self.peek(2)
        if c.isdigit():
            self.source_name()
        elif c in ("C", "D") and two[1:].isdigit():
            self.take(2)
        elif two in ("CI",):
            self.take(3)
            self.type()
        elif two == "cv":
            self.take(2)
            self.type()
        elif two == "li":
            self.take(2)
            self.source_name()
        elif two in OPERATORS:
            self.take(2)
        elif two == "Ut":
            self.take(2)
            self.number()
            self.take()  # "_"
        elif two == "Ul":
            self.take(2)
            while self.peek() != "E":
                self.type()
            self.take()
            self.number()
            self.take()
        elif c == "L":  # an internal name
            self.take()
            self.source_name()
        else:
            raise Unknown(self.text)
        self.abi_tags()

    def substitution(self):
        self.take()  # "S"
        c = self.peek()
        if c and c.islower():
            self.take()
        else:
            self.seq_id()

    def template_param(self):
        self.take()  # "T"
        self.seq_id()

    def template_args(self):
        self.take()  # "I"
        while self.peek() != "E":
            self.template_arg()
        self.take()

    def template_arg(self):
        c = self.peek()
        if c == "L":
            self.literal()
        elif c == "J":
            self.take()
            while self.peek() != "E":
                self.template_arg()
            self.take()
        elif c == "X":
            raise Unknown(self.text)
        else:
            self.type()

    def literal(self):
        self.take()  # "L"
        if self.peek(2) == "_Z":
            self.take(2)
            self.encoding(until_end=False)
        else:
            self.type()
            self.number()
        self.take()  # "E"

    # types
    def type(self):
        c = self.peek()
        two = self.peek(2)
        if c == "m":
            self.at += 1
            self.out.append("y")
        elif c in BUILTIN:
            self.take()
        elif two in TWO_LETTER_BUILTIN:
            self.take(2)
        elif two == "Dp":
            self.take(2)
            self.type()
        elif two == "Dv":
            self.take(2)
            self.number()
            self.take()
            self.type()
        elif c == "u":
            self.take()
            self.source_name()
        elif c in "KVrPROCG":
            self.take()
            self.type()
        elif c == "F":
            self.take()
            if self.peek() == "Y":
                self.take()
            while self.peek() != "E":
                if self.peek(2) in ("RE", "OE"):
                    self.take()
                    continue
                self.type()
            self.take()
        elif c == "A":
            self.take()
            self.number()
            self.take()  # "_"
            self.type()
        elif c == "M":
            self.take()
            self.type()
            self.type()
        elif c == "T":
            self.template_param()
            if self.peek() == "I":
                self.template_args()
        elif c == "S" and two != "St":
            self.substitution()
            if self.peek() == "I":
                self.template_args()
        elif c == "N" or c == "Z" or c.isdigit() or two == "St":
            self.name()
        else:
            raise Unknown(self.text)


def windows_spelling(name):
    """The name as 64-bit Windows spells it where size_t is in it, or None."""
    if not name.startswith("_Z") or "m" not in name:
        return None
    reader = Reader(name)
    reader.at = 2
    reader.out = ["_Z"]
    try:
        reader.encoding(until_end=True)
    except (Unknown, ValueError):
        return None
    spelled = "".join(reader.out)
    return spelled if spelled != name else None


def exported(library):
    """(name, is_data) for each symbol the library defines and exports."""
    listing = subprocess.run(
        ["nm", "-D", "--defined-only", library], check=True, capture_output=True,
        text=True).stdout
    for line in listing.splitlines():
        parts = line.split()
        if len(parts) != 3:
            continue
        kind, name = parts[1], parts[2].split("@")[0]
        if kind in "TtWiI":
            yield name, False
        elif kind in "DdBbRrVvGgSs":
            yield name, True


def extra_symbols(paths, module):
    for path in paths:
        current = None
        with open(path, encoding="utf-8") as listing:
            for line in listing:
                line = line.strip()
                if line.startswith("# Qt6"):
                    current = line[2:].split()[0]
                if not line or line.startswith("#"):
                    continue
                if current == module:
                    words = line.split()
                    yield words[0], "DATA" in words[1:]


def main():
    library, dll = sys.argv[1], sys.argv[2]
    module = dll.removesuffix(".dll")
    names = {}
    for name, data in exported(library):
        names[name] = data
        other = windows_spelling(name)
        if other:
            names.setdefault(other, data)
    for name, data in extra_symbols(sys.argv[3:], module):
        names[name] = data
    print(f"LIBRARY {dll}")
    print("EXPORTS")
    for name in sorted(names):
        print(f"    {name}{' DATA' if names[name] else ''}")


if __name__ == "__main__":
    main()
