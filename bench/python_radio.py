#!/usr/bin/python3
"""A radio's bootloader on a pseudo-terminal, written apart from the program and from its
tests' virtual radios, for the bench to set beside them: it takes the bytes in no faster
than a 115200 8N1 line carries them, answers as the bootloader does, checks every packet
and keeps the image it is sent.

Usage: python_radio.py IMAGE [--baud 115200] [--give-up SECONDS]

It prints the device the program is to open (its first line, once it is ready), and at the
end one line: the seconds from the first byte it received to the last byte it sent, the
moments of those two bytes on the system's monotonic clock (CLOCK_MONOTONIC, seconds), and
"same" or "differs" as the image it took compares with the file IMAGE. What went wrong on
the way, if anything, goes to the standard error stream. It ends when the program closes
its port after talking to it, or after --give-up seconds.
"""

import argparse
import fcntl
import os
import struct
import sys
import time
import tty

import serial

READY = 0xFF
ACK = 0x06
SEED = 0x48
ERASE = 0x39
BLOCK = 0x57
ERASE_SIZE = 5
BLOCK_SIZE = 1024
BLOCK_PACKET_SIZE = 3 + BLOCK_SIZE + 1
TRIGGERS = (0x10, 0x55)

# Linux's ioctls for a pseudo-terminal's master: its number, and the lock on its slave.
TIOCGPTN = 0x80045430
TIOCSPTLCK = 0x40045431


def checksum(data):
    return (sum(data) + SEED) & 0xFF


class Bootloader:
    """The bootloader's side of the exchange: bytes in, answers out."""

    def __init__(self):
        self.packet = bytearray()
        self.expected = 0  # the whole packet's length while one is coming in, else 0
        self.erases = 0
        self.image = bytearray()
        self.problems = []

    def feed(self, data):
        out = bytearray()
        at = 0
        while at < len(data):
            if self.expected == 0:
                byte = data[at]
                at += 1
                if byte == READY:  # a probe: the bootloader is here
                    out.append(READY)
                elif byte == ERASE:
                    self.begin(byte, ERASE_SIZE)
                elif byte == BLOCK:
                    self.begin(byte, BLOCK_PACKET_SIZE)
                continue  # any other byte between packets means nothing
            take = min(self.expected - len(self.packet), len(data) - at)
            self.packet += data[at:at + take]
            at += take
            if len(self.packet) == self.expected:
                self.expected = 0
                if self.packet_is_good():
                    out.append(ACK)
        return bytes(out)

    def begin(self, first, size):
        self.packet = bytearray([first])
        self.expected = size

    def packet_is_good(self):
        p = self.packet
        if checksum(p[:-1]) != p[-1]:
            return self.problem("packet %d: checksum %02X, sum gives %02X"
                                % (self.erases + self.blocks(), p[-1], checksum(p[:-1])))
        if p[0] == ERASE:
            return self.erase_is_good(p)
        return self.block_is_good(p)

    def erase_is_good(self, p):
        if self.erases >= len(TRIGGERS) or p[1:4] != bytes([0x33, 0x05, TRIGGERS[self.erases]]):
            return self.problem("erase command %d: %s" % (self.erases, p.hex(" ")))
        self.erases += 1
        return True

    def block_is_good(self, p):
        index = self.blocks()
        if self.erases != len(TRIGGERS):
            return self.problem("block %d before both erase commands" % index)
        if p[1] != (4 * index) & 0xFF or p[2] != 0:
            return self.problem("block %d: address %02X %02X" % (index, p[1], p[2]))
        self.image += p[3:-1]
        return True

    def blocks(self):
        return len(self.image) // BLOCK_SIZE

    def problem(self, text):
        self.problems.append(text)
        return False


class Line:
    """The radio's end of a pseudo-terminal, opened through pyserial, taking bytes in at
    the pace of a real wire of `baud`, 10 bits a byte."""

    def __init__(self, baud):
        self.port = serial.Serial("/dev/ptmx", baudrate=baud, timeout=0.02)
        fcntl.ioctl(self.port.fileno(), TIOCSPTLCK, struct.pack("i", 0))
        number = struct.unpack("I", fcntl.ioctl(self.port.fileno(), TIOCGPTN, b"\0" * 4))[0]
        self.device = "/dev/pts/%d" % number
        # The program's end raw from the start, so that nothing is echoed or translated
        # before the program sets it up; then let go of it, the program is its one holder.
        program_end = os.open(self.device, os.O_RDWR | os.O_NOCTTY)
        tty.setraw(program_end)
        os.close(program_end)
        self.byte_time = 10.0 / baud
        self.wire_free = 0.0
        self.sending = False  # the program's last write is still going over the wire

    def receive(self):
        """Bytes from the program, once the wire has carried them; None once it has
        closed its end (or before it has opened it)."""
        before = time.monotonic()
        try:
            data = self.port.read(1)
            if data:
                data += self.port.read(self.port.in_waiting)
        except serial.SerialException:
            return None
        if data:
            self.carry(len(data), before)
        return data

    def carry(self, count, before):
        now = time.monotonic()
        # The rest of a write that came while this peer was asleep went on the wire the
        # moment it was free, not when the peer woke up to read it.
        rest_of_write = self.sending and now - before < 0.001
        self.wire_free = (self.wire_free if rest_of_write else max(self.wire_free, now)) + \
            count * self.byte_time
        # A sleep overshoots by a scheduler tick, a UART does not: sleep short, spin the rest.
        if self.wire_free - 0.001 > now:
            time.sleep(self.wire_free - 0.001 - now)
        while time.monotonic() < self.wire_free:
            os.sched_yield()
        self.sending = True

    def send(self, data):
        self.port.write(data)
        self.sending = False


def serve(line, bootloader, give_up):
    """Returns the moments of the first byte received and of the last byte sent."""
    first = last = None
    deadline = time.monotonic() + give_up
    while time.monotonic() < deadline:
        data = line.receive()
        if data is None:
            if first is not None:
                break  # the program has closed its port: the update is over
            time.sleep(0.02)  # not opened yet: wait instead of spinning
            continue
        if data and first is None:
            first = time.monotonic()
        answer = bootloader.feed(data)
        if answer:
            line.send(answer)
            last = time.monotonic()
    return first, last


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("image")
    parser.add_argument("--baud", type=int, default=115200)
    parser.add_argument("--give-up", type=float, default=120.0)
    args = parser.parse_args()
    with open(args.image, "rb") as f:
        expected = f.read()
    expected += b"\xff" * (-len(expected) % BLOCK_SIZE)
    line = Line(args.baud)
    bootloader = Bootloader()
    print(line.device, flush=True)
    first, last = serve(line, bootloader, args.give_up)
    ended = first is not None and last is not None
    for text in bootloader.problems:
        print(text, file=sys.stderr)
    same = bytes(bootloader.image) == expected
    if not same:
        print("took %d bytes, expected %d" % (len(bootloader.image), len(expected)),
              file=sys.stderr)
    if ended:
        print("%.6f %.6f %.6f %s" % (last - first, first, last, "same" if same else "differs"),
              flush=True)
    else:
        print("-1 0 0 %s" % ("same" if same else "differs"), flush=True)
    return 0 if same and ended and not bootloader.problems else 1


if __name__ == "__main__":
    sys.exit(main())
