"""A child's output read on a thread of its own, so that every wait for what it says has a
time limit: a child that hangs, or never says what a test waits for, fails the test within
that limit instead of holding it for as long as the child runs."""

import queue
import threading
import time


class ChildOutput:
    """The lines of `stream` (a child's pipe, opened as text) as they come."""

    def __init__(self, stream):
        self.said = ""
        self._lines = queue.Queue()
        threading.Thread(target=self._read, args=(stream,), daemon=True).start()

    def _read(self, stream):
        for line in stream:
            self._lines.put(line)
        self._lines.put(None)

    def until(self, wanted, timeout):
        """All the child has said, once it has said `wanted`; AssertionError when it ends
        first or `timeout` seconds pass."""
        deadline = time.monotonic() + timeout
        while wanted not in self.said:
            try:
                line = self._lines.get(timeout=max(deadline - time.monotonic(), 0))
            except queue.Empty:
                raise AssertionError(f"«{wanted}» not said within {timeout} s; said: "
                                     f"{self.said!r}") from None
            if line is None:
                self._lines.put(None)  # the end stays the end for the next wait
                raise AssertionError(f"ended before it said «{wanted}»; said: {self.said!r}")
            self.said += line
        return self.said
