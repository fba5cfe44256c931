#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""Watches one pixel of an X11 window as the screen shows it and counts its flashes: prints
the most general and the most red transitions (half flashes) it made in any one second.
Usage: pixel_flashes.py WINDOW_ID X_FRACTION Y_FRACTION SECONDS (uses $DISPLAY).

A general transition is a change of relative luminance of at least 0.1, from one turning
point to the next, where the darker state is below 0.8; a red transition a change of more
than 20 in (R - G - B) x 320 in linear light to or from a saturated red."""

import sys
import time

from window_pixels import WindowPixels

SAMPLE_SECONDS = 0.004


def linear(channel):
    c = channel / 255
    return c / 12.92 if c <= 0.03928 else ((c + 0.055) / 1.055) ** 2.4


def measures(rgb):
    r, g, b = (linear(c) for c in rgb)
    total = r + g + b
    return (0.2126 * r + 0.7152 * g + 0.0722 * b, max(0.0, (r - g - b) * 320),
            total > 0 and r >= 0.8 * total)


def transitions(samples, value, counts):
    """The times at which the swing of value(sample) completes a transition."""
    times = []
    low = high = samples[0][1]
    direction = 0
    for when, sample in samples[1:]:
        now = sample
        if direction >= 0 and value(now) < value(high) and counts(high, now):
            times.append(when)
            low = high = now
            direction = -1
        elif direction <= 0 and value(now) > value(low) and counts(low, now):
            times.append(when)
            low = high = now
            direction = 1
        else:
            low = now if value(now) < value(low) else low
            high = now if value(now) > value(high) else high
    return times


def most_in_a_second(times, resolution):
    """The most transitions that were surely shown within one second: each is seen up to
    `resolution` (the longest wait between two samples) after it was shown, so two seen less
    than a second apart may have been shown a full second apart, as the calm presentation
    allows."""
    most = 0
    first = 0
    for last, when in enumerate(times):
        while when - times[first] >= 1.0 - resolution:
            first += 1
        most = max(most, last - first + 1)
    return most


def main():
    window = WindowPixels(int(sys.argv[1], 0))
    x_fraction, y_fraction, seconds = (float(a) for a in sys.argv[2:5])
    x = int(window.width * x_fraction)
    y = int(window.height * y_fraction)
    samples = []
    resolution = 0.0
    start = previous = time.monotonic()
    while (now := time.monotonic()) - start < seconds:
        with window.image(x, y, 1, 1) as image:
            sample = measures(image.at(0, 0))
        if not samples or samples[-1][1] != sample:
            samples.append((now, sample))
        resolution = max(resolution, now - previous)
        previous = now
        time.sleep(SAMPLE_SECONDS)
    general = transitions(samples, lambda m: m[0],
                          lambda a, b: abs(a[0] - b[0]) >= 0.1 and min(a[0], b[0]) < 0.8)
    red = transitions(samples, lambda m: m[1],
                      lambda a, b: abs(a[1] - b[1]) > 20 and (a[2] or b[2]))
    print(most_in_a_second(general, resolution), most_in_a_second(red, resolution))


if __name__ == "__main__":
    main()
