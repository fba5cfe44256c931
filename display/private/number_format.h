// SPDX-License-Identifier: GPL-2.0-or-later
// How printNumber writes a single as text.
#pragma once

#include <string>

namespace turfo {

// The text printNumber prints for a single: a leading "-" or blank, the value rounded half up
// to 7 significant digits in fixed or exponent notation, and a trailing blank. At most 14
// characters, short enough for the string's inline storage. A value that is not finite raises
// "Overflow".
std::string formatNumber(float value);

}  // namespace turfo
