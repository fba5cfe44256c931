#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""Checks that the live player's sound, as SDL's disk audio driver wrote it (raw 32-bit float
mono), is the render tool's WAV (16-bit mono PCM) sample for sample, shifted by one offset for
the whole file: the live file starts later (the device ran before the show's first sound), but
from there on it holds the whole reference with no drift and no gap, and after its end only
the speaker's last decay, then silence: the show ended where the reference did.

With --from-unit, the live run started at that unit of show time, so the reference is compared
from that unit's first sample on. With --pause, the live sound may hold one stretch of silence
inserted into the reference, lasting that many seconds (MIN:MAX): a pause of the player. With
--cut, the live sound is the reference up to where it lacks a stretch of the reference's
silence, that many seconds long: a key ended one of the show's pauses early. With --until-unit, only the reference before that
unit is compared, and the live run may go on after it. With --gain UNIT:GAIN (repeatable), the
listener turned the volume to GAIN of the full level at UNIT, which lies in a silence (so that
the moment need not be exact): the reference is scaled so from there on."""

import argparse
import array
import sys
import wave

TIMER_HZ = 1193180
CYCLES_PER_UNIT = 2048
# Samples compared to confirm where the sound goes on after a pause.
RESUME_CHECK = 2000

# 16-bit steps of full scale: the WAV rounds each sample to the nearest one.
FULL_SCALE = 32767
# A sample counts as sound, for finding where the sound starts, from this many steps on.
AUDIBLE_STEPS = 64
# Live and reference samples may differ by this many 16-bit steps: the WAV's rounding, and one
# more where the reference is scaled by --gain.
STEPS = 1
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


def first_sample_of_unit(unit, rate):
    return (2 * unit * CYCLES_PER_UNIT * rate + TIMER_HZ) // (2 * TIMER_HZ)


def matches(live, live_at, reference, reference_at, count):
    return all(abs(live[live_at + k] - reference[reference_at + k]) <= STEPS for k in range(count))


def inserted_silence(live, live_at, reference, reference_at):
    """The length of the silence inserted at live_at, after which the live sound goes on with
    the reference at reference_at; None when there is no such silence."""
    check = min(RESUME_CHECK, len(reference) - reference_at)
    length = 1
    while live_at + length + check <= len(live) and abs(live[live_at + length - 1]) <= 1:
        if matches(live, live_at + length, reference, reference_at, check):
            return length
        length += 1
    return None


def removed_silence(live, live_at, reference, reference_at):
    """How much sooner than in the reference the sound at live_at comes, when the reference is
    silent there: None when it is not."""
    if abs(live[live_at]) <= 1 or abs(reference[reference_at]) > 1:
        return None
    resumes = first_audible(reference[reference_at:])
    return resumes if resumes else None


def compare(live, reference, offset, rate, stretch):
    """Walks both sounds; returns the length of the silence found inserted (positive) or left out
    (negative), 0 for none, and the live index at which the reference ended. `stretch` is None,
    "pause" or "cut": which of the two may be found, once. After a cut the show goes on whole
    units earlier, which is not a whole number of samples: the walk ends there."""
    gap = 0
    live_at = offset
    for index in range(len(reference)):
        if live_at >= len(live):
            sys.exit(f"the live sound ends early, at reference sample {index}")
        if abs(live[live_at] - reference[index]) > STEPS:
            if stretch == "cut":
                cut = removed_silence(live, live_at, reference, index)
                if cut:
                    return -cut, len(live)
            silence = None if stretch != "pause" or gap else inserted_silence(live, live_at, reference, index)
            if silence is None:
                sys.exit(
                    f"sample {index} of the reference ({index / rate:.4f} s) differs: "
                    f"live {live[live_at]}, reference {reference[index]} (offset {live_at - index})"
                )
            gap = silence
            live_at += silence
        live_at += 1
    return gap, live_at


def main():
    global STEPS
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("live")
    parser.add_argument("reference")
    parser.add_argument("rate", type=int)
    parser.add_argument("--from-unit", type=int, default=0)
    parser.add_argument("--until-unit", type=int)
    parser.add_argument("--gain", action="append", default=[], help="UNIT:GAIN")
    stretch = parser.add_mutually_exclusive_group()
    stretch.add_argument("--pause", help="MIN:MAX seconds of one inserted silence")
    stretch.add_argument("--cut", help="MIN:MAX seconds of one silence left out")
    options = parser.parse_args()
    live = [to_steps(value) for value in read_raw_float(options.live)]
    rate, reference = read_wav(options.reference)
    if rate != options.rate:
        sys.exit(f"reference rate {rate} differs from the live rate {options.rate}")
    until = first_sample_of_unit(options.until_unit, rate) if options.until_unit else len(reference)
    first = first_sample_of_unit(options.from_unit, rate)
    reference = reference[first:until]
    if options.gain:
        STEPS = 2
    changes = sorted((int(unit), float(gain)) for unit, gain in (c.split(":") for c in options.gain))
    for at, (unit, gain) in enumerate(changes):
        start = max(0, first_sample_of_unit(unit, rate) - first)
        end = first_sample_of_unit(changes[at + 1][0], rate) - first if at + 1 < len(changes) else len(reference)
        for index in range(start, min(end, len(reference))):
            reference[index] = round(reference[index] * gain)
    bounds = options.pause or options.cut
    expected = tuple(float(value) for value in bounds.split(":")) if bounds else None
    stretch = "pause" if options.pause else "cut" if options.cut else None
    live_start = first_audible(live)
    reference_start = first_audible(reference)
    if live_start is None or reference_start is None:
        sys.exit(f"no sound found (live start {live_start}, reference start {reference_start})")
    offset = live_start - reference_start
    if offset < 0:
        sys.exit(f"the live sound starts {-offset} samples before the reference: no common start")
    gap, end = compare(live, reference, offset, rate, stretch)
    if expected and not expected[0] <= abs(gap) / rate <= expected[1]:
        sys.exit(f"the {stretch} lasted {abs(gap) / rate:.2f} s, expected {expected[0]} to {expected[1]} s")
    silent_from = len(live) if options.until_unit else end + int(LONGEST_DECAY * rate)
    for index in range(silent_from, len(live)):
        if abs(live[index]) > 1:
            sys.exit(f"the live sound goes on after the reference ended (live sample {index})")
    paused = f", {stretch} of {abs(gap) / rate:.2f} s" if gap else ""
    print(f"identical over {len(reference)} samples ({len(reference) / rate:.2f} s), "
          f"live offset {offset}{paused}")


if __name__ == "__main__":
    main()
