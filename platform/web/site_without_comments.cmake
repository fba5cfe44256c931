# SPDX-License-Identifier: GPL-2.0-or-later
# Copies one of the site's scripts or style sheets to SOURCE's place in the site without its
# whole-line comments, as emscripten serves the page's own script: the notes are for whoever
# reads the source, and the site stays small. The first line, the licence notice, stays.
# Usage: cmake -DSOURCE=file -DTARGET=file -P site_without_comments.cmake
file(READ ${SOURCE} text)
# A line that is a // comment (scripts).
string(REGEX REPLACE "\n[ \t]*//[^\n]*" "" text "${text}")
# A /* ... */ comment that begins a line, over as many lines as it takes (style sheets).
string(REGEX REPLACE "\n[ \t]*/\\*([^*]|\\*+[^*/])*\\*+/[ \t]*" "" text "${text}")
file(WRITE ${TARGET} "${text}")
