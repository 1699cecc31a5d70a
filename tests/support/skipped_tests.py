#!/usr/bin/env python3
"""Prints one line for each test that ctest's JUnit reports name as skipped: the test and
what the system refused, taken from the line of its output that starts "skipped: " (or
says "skipped:" after the test's own name). Usage: skipped_tests.py REPORT.xml..."""
import re
import sys
import xml.etree.ElementTree as ET

for report in sys.argv[1:]:
    try:
        cases = ET.parse(report).getroot().iter("testcase")
    except (OSError, ET.ParseError):
        continue
    for case in cases:
        if case.find("skipped") is None and case.get("status") not in ("notrun", "disabled"):
            continue
        out = case.findtext("system-out") or ""
        found = re.search(r"skipped: (.*)", out)
        why = found.group(1).strip() if found else "no reason given"
        print(f"{case.get('name')} ({why})")
