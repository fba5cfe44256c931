#pragma once

#include <string>

namespace turfo {

// The text printNumber prints for a single: a leading "-" or blank, the value rounded half up
// to 7 significant digits in fixed or exponent notation, and a trailing blank. Never allocates:
// every result fits the string's inline buffer. A value that is not finite raises "Overflow".
std::string formatNumber(float value);

}  // namespace turfo
