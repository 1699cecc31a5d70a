"""How the Windows import libraries' names are read from Linux Qt's exports."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "cmake", "windows_check"))
import qt_import_definitions as definitions  # noqa: E402


class WindowsSpelling(unittest.TestCase):
    CASES = [
        # (Linux name, the name 64-bit Windows gives it, or None: the same)
        ("_Z5qHashRK7QStringm", "_Z5qHashRK7QStringy"),            # size_t seed
        ("_ZN10QByteArray6numberEmi", "_ZN10QByteArray6numberEyi"),
        ("_ZN5QListImE6appendEm", "_ZN5QListIyE6appendEy"),        # in a template too
        ("_ZlsR6QDebugm", "_ZlsR6QDebugy"),                        # after an operator
        ("_ZNK7QString3midExx", None),                             # qsizetype: the same
        ("_ZN9QMimeData7setTextERK7QString", None),                # an "m" in a name
        ("_ZmlRK6QPointd", None),                                  # operator*, not a type
        ("_ZNK6QTimer8intervalEv", None),
        ("_ZTV6QTimer", None),
        ("_ZN7QObjectC2EPS_", None),
        ("_ZN4Demo1fIXadL_Z1gvEEEEvm", None),                      # unknown: kept as it is
    ]

    def test_names(self):
        for linux, windows in self.CASES:
            with self.subTest(linux=linux):
                self.assertEqual(definitions.windows_spelling(linux), windows)


class WindowsOnlyList(unittest.TestCase):
    def test_names_go_to_their_module_only(self):
        with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False) as listing:
            listing.write("# What Windows Qt exports\n"
                          "# Qt6Core\n"
                          "# QWinEventNotifier\n"
                          "_ZN17QWinEventNotifierC1EPvP7QObject\n"
                          "# Qt6Gui\n"
                          "_ZN4Demo4dataE DATA\n")
        self.addCleanup(os.unlink, listing.name)
        self.assertEqual(list(definitions.extra_symbols([listing.name], "Qt6Core")),
                         [("_ZN17QWinEventNotifierC1EPvP7QObject", False)])
        self.assertEqual(list(definitions.extra_symbols([listing.name], "Qt6Gui")),
                         [("_ZN4Demo4dataE", True)])


if __name__ == "__main__":
    unittest.main()
