#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""Counts the pixels of an X11 window that show a colour, as the screen shows them (the
window's contents read back with XGetImage). Usage: window_colour.py WINDOW_ID RRGGBB
[TOLERANCE] (uses $DISPLAY); prints the count."""

import ctypes
import ctypes.util
import sys

Z_PIXMAP = 2
ALL_PLANES = 0xFFFFFFFF
# Linear scaling blends edges; a pixel this close to the colour in every channel counts.
TOLERANCE = 24


class XWindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int),
                ("height", ctypes.c_int), ("pad", ctypes.c_long * 32)]


def main():
    window = int(sys.argv[1], 0)
    wanted = [int(sys.argv[2][i:i + 2], 16) for i in (0, 2, 4)]
    tolerance = int(sys.argv[3]) if len(sys.argv) > 3 else TOLERANCE
    xlib = ctypes.CDLL(ctypes.util.find_library("X11"))
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XGetImage.restype = ctypes.c_void_p
    xlib.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                               ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
    xlib.XGetPixel.restype = ctypes.c_ulong
    xlib.XGetPixel.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
    xlib.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong,
                                          ctypes.POINTER(XWindowAttributes)]
    display = xlib.XOpenDisplay(None)
    if not display:
        sys.exit("cannot open the display")
    attributes = XWindowAttributes()
    if not xlib.XGetWindowAttributes(display, window, ctypes.byref(attributes)):
        sys.exit("no such window")
    width, height = attributes.width, attributes.height
    image = xlib.XGetImage(display, window, 0, 0, width, height, ALL_PLANES, Z_PIXMAP)
    if not image:
        sys.exit("cannot read the window")
    count = 0
    # Every second pixel in each direction is plenty for counting a colour.
    for y in range(0, height, 2):
        for x in range(0, width, 2):
            pixel = xlib.XGetPixel(image, x, y)
            channels = [(pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF]
            if all(abs(c - w) <= tolerance for c, w in zip(channels, wanted)):
                count += 1
    print(count)


if __name__ == "__main__":
    main()
