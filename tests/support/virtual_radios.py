"""guest_radios in a process of its own: virtual radios on pseudo-terminals for a program in
another world (a booted guest, Wine), their progress, and what each received."""

import collections
import subprocess
import threading
import time


class Failed(Exception):
    pass


class Radios:
    """guest_radios: COUNT virtual radios on pseudo-terminals, and their progress."""

    def __init__(self, tool, count, faults=(), timeout=30):
        self.process = subprocess.Popen([tool, str(count), *faults], stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, text=True)
        self.ptys = []
        self.blocks = [0] * count
        self.results = {}
        self.problems = collections.defaultdict(list)
        # Read on a thread of its own from the first line: a tool that never says it is
        # ready fails the test within `timeout`, not when the test's own time runs out.
        self.ready = threading.Event()
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()
        if not self.ready.wait(timeout):
            self.process.kill()
            self.process.wait(timeout=30)
            raise Failed(f"{tool} not ready within {timeout} s")

    def _read(self):
        for line in self.process.stdout:
            words = line.split()
            if not self.ready.is_set():
                if words[:1] == ["pty"]:
                    self.ptys.append(words[2])
                elif words == ["ready"]:
                    self.ready.set()
            elif words[:1] == ["block"]:
                self.blocks[int(words[1]) - 1] = int(words[2])
            elif words[:1] == ["result"]:
                self.results[int(words[1])] = dict(w.split("=") for w in words[2:])
            elif words[:1] == ["problem"]:
                self.problems[int(words[1])].append(" ".join(words[2:]))

    def wait_block(self, number, block, deadline):
        while self.blocks[number - 1] < block:
            if time.monotonic() > deadline:
                raise Failed(f"radio {number} never reached block {block} "
                             f"(at {self.blocks[number - 1]})")
            time.sleep(0.005)

    def stop(self):
        """The radios' results; their lines stay open (their adapters in) until close()."""
        self.process.stdin.write("report\n")
        self.process.stdin.flush()
        deadline = time.monotonic() + 30
        # A radio's problem lines come before its result: all read once the results are.
        while len(self.results) < len(self.ptys) and time.monotonic() < deadline:
            time.sleep(0.01)
        return self.results

    def close(self):
        self.process.stdin.close()
        self.process.wait(timeout=30)
        self.process.stdout.close()

    def exact(self, number):
        return self.results.get(number, {}).get("exact") == "yes"
