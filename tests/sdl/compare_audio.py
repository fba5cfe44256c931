#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""Checks that the live player's sound, as SDL's disk audio driver wrote it (raw 32-bit float
mono), is the render tool's WAV (16-bit mono PCM) sample for sample, shifted by one offset for
the whole file: the live file starts later (the device ran before the show's first sound), but
from there on it holds the whole reference with no drift and no gap, and after its end only
the speaker's last decay, then silence: the show ended where the reference did."""

import array
import sys
import wave

# 16-bit steps of full scale: the WAV rounds each sample to the nearest one.
FULL_SCALE = 32767
# A sample counts as sound, for finding where the sound starts, from this many steps on.
AUDIBLE_STEPS = 64
# After the reference ends, the live sound may still decay for this long (seconds).
LONGEST_DECAY = 0.1


def read_wav(path):
    with wave.open(path, "rb") as wav:
        if wav.getnchannels() != 1 or wav.getsampwidth() != 2:
            sys.exit(f"{path}: expected 16-bit mono PCM")
        frames = wav.readframes(wav.getnframes())
        rate = wav.getframerate()
    samples = array.array("h")
    samples.frombytes(frames)
    if sys.byteorder != "little":
        samples.byteswap()
    return rate, samples


def read_raw_float(path):
    samples = array.array("f")
    with open(path, "rb") as raw:
        data = raw.read()
    samples.frombytes(data[: len(data) - len(data) % 4])
    if sys.byteorder != "little":
        samples.byteswap()
    return samples


def first_audible(steps):
    for index, value in enumerate(steps):
        if abs(value) >= AUDIBLE_STEPS:
            return index
    return None


def to_steps(value):
    clipped = max(-1.0, min(1.0, value))
    # Half away from zero, as the WAV writer rounds.
    scaled = clipped * FULL_SCALE
    return int(scaled + 0.5) if scaled >= 0 else -int(-scaled + 0.5)


def main():
    if len(sys.argv) != 4:
        sys.exit("usage: compare_audio.py LIVE.raw REFERENCE.wav RATE")
    live = [to_steps(value) for value in read_raw_float(sys.argv[1])]
    rate, reference = read_wav(sys.argv[2])
    if rate != int(sys.argv[3]):
        sys.exit(f"reference rate {rate} differs from the live rate {sys.argv[3]}")
    live_start = first_audible(live)
    reference_start = first_audible(reference)
    if live_start is None or reference_start is None:
        sys.exit(f"no sound found (live start {live_start}, reference start {reference_start})")
    offset = live_start - reference_start
    if offset < 0:
        sys.exit(f"the live sound starts {-offset} samples before the reference: no common start")
    if len(live) - offset < len(reference):
        sys.exit(f"the live sound ends {len(reference) - len(live) + offset} samples early")
    overlap = len(reference)
    for index in range(overlap):
        if abs(live[index + offset] - reference[index]) > 1:
            sys.exit(
                f"sample {index} of the reference ({index / rate:.4f} s) differs: "
                f"live {live[index + offset]}, reference {reference[index]} (offset {offset})"
            )
    silent_from = offset + overlap + int(LONGEST_DECAY * rate)
    for index in range(silent_from, len(live)):
        if abs(live[index]) > 1:
            sys.exit(f"the live sound goes on after the reference ended (live sample {index})")
    print(f"identical over {overlap} samples ({overlap / rate:.2f} s), live offset {offset}")


if __name__ == "__main__":
    main()
