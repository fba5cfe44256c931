#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""Waits until SDL's disk audio driver has written a sample that is heard into FILE (raw 32-bit
float), so that a check can time its keys from the moment the sound starts rather than from
the window's. Usage: wait_for_sound.py FILE SECONDS [--mute]; fails when no sound came in time.
With --mute (the player started muted) the first sample written counts, heard or not."""

import array
import sys
import time

# As compare_audio.py counts a sample as sound: 64 steps of 16-bit full scale.
AUDIBLE = 64 / 32767


def main():
    path, patience = sys.argv[1], float(sys.argv[2])
    audible = 0 if sys.argv[3:] == ["--mute"] else AUDIBLE
    deadline = time.monotonic() + patience
    read = 0
    while time.monotonic() < deadline:
        try:
            with open(path, "rb") as raw:
                raw.seek(read)
                data = raw.read()
        except FileNotFoundError:
            data = b""
        whole = len(data) - len(data) % 4
        samples = array.array("f")
        samples.frombytes(data[:whole])
        if samples and any(abs(value) >= audible for value in samples):
            return
        read += whole
        time.sleep(0.005)
    sys.exit(f"no sound in {path} within {patience} s")


if __name__ == "__main__":
    main()
