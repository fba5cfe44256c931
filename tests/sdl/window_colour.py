#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""Counts the pixels of an X11 window that show a colour, as the screen shows them (the
window's contents read back with XGetImage). Usage: window_colour.py WINDOW_ID RRGGBB
[TOLERANCE] (uses $DISPLAY); prints the count."""

import sys

from window_pixels import WindowPixels

# Linear scaling blends edges; a pixel this close to the colour in every channel counts.
TOLERANCE = 24


def main():
    window = WindowPixels(int(sys.argv[1], 0))
    wanted = [int(sys.argv[2][i:i + 2], 16) for i in (0, 2, 4)]
    tolerance = int(sys.argv[3]) if len(sys.argv) > 3 else TOLERANCE
    count = 0
    with window.image() as image:
        # Every second pixel in each direction is plenty for counting a colour.
        for y in range(0, window.height, 2):
            for x in range(0, window.width, 2):
                if all(abs(c - w) <= tolerance for c, w in zip(image.at(x, y), wanted)):
                    count += 1
    print(count)


if __name__ == "__main__":
    main()
