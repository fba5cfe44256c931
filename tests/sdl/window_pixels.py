# SPDX-License-Identifier: GPL-2.0-or-later
"""Reading an X11 window's pixels as the screen shows them (XGetImage), for the live checks'
scripts (uses $DISPLAY)."""

import ctypes
import ctypes.util
import sys

Z_PIXMAP = 2
ALL_PLANES = 0xFFFFFFFF


class XWindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int),
                ("height", ctypes.c_int), ("pad", ctypes.c_long * 32)]


class WindowPixels:
    """The window `window_id` on the display; exits with a message when there is none."""

    def __init__(self, window_id):
        xlib = ctypes.CDLL(ctypes.util.find_library("X11"))
        xlib.XOpenDisplay.restype = ctypes.c_void_p
        xlib.XGetImage.restype = ctypes.c_void_p
        xlib.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                   ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        xlib.XGetPixel.restype = ctypes.c_ulong
        xlib.XGetPixel.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
        xlib.XDestroyImage.argtypes = [ctypes.c_void_p]
        xlib.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong,
                                              ctypes.POINTER(XWindowAttributes)]
        self.xlib = xlib
        self.window = window_id
        self.display = xlib.XOpenDisplay(None)
        if not self.display:
            sys.exit("cannot open the display")
        attributes = XWindowAttributes()
        if not xlib.XGetWindowAttributes(self.display, window_id, ctypes.byref(attributes)):
            sys.exit("no such window")
        self.width, self.height = attributes.width, attributes.height

    def image(self, x=0, y=0, width=None, height=None):
        """A rectangle of the window as shown now (all of it by default), to use in a `with`."""
        handle = self.xlib.XGetImage(self.display, self.window, x, y, width or self.width,
                                     height or self.height, ALL_PLANES, Z_PIXMAP)
        if not handle:
            sys.exit("cannot read the window")
        return Image(self.xlib, handle)


class Image:
    def __init__(self, xlib, handle):
        self.xlib = xlib
        self.handle = handle

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.xlib.XDestroyImage(self.handle)

    def at(self, x, y):
        """The (r, g, b) of a pixel, from the rectangle's top left corner."""
        pixel = self.xlib.XGetPixel(self.handle, x, y)
        return (pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF
