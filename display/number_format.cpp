// SPDX-License-Identifier: GPL-2.0-or-later
#include "display/private/number_format.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "support/show_error.h"

namespace turfo {

namespace {

constexpr int kSignificantDigits = 7;
// Enough digits for the exact decimal expansion of every single, so that rounding below works on
// the exact value rather than on an already rounded one.
constexpr int kExactDigits = 120;

// The value rounded to kSignificantDigits digits, trailing zeros dropped, as value =
// 0.digits x 10^point.
struct Decimal {
  std::array<char, kSignificantDigits> digits{};
  int count = 0;
  int point = 0;
};

Decimal roundedDecimal(double magnitude) {
  // printf gives the exact expansion in every C library the program is built with (floating
  // to_chars is missing from some): d.ddd...e+XX, mantissa digits in buffer[0] and buffer[2...].
  std::array<char, kExactDigits + 16> buffer{};
  const int length = std::snprintf(buffer.data(), buffer.size(), "%.*e", kExactDigits, magnitude);
  const std::string_view text(buffer.data(), static_cast<std::size_t>(length));
  int exponent = 0;
  const std::size_t e = text.find('e');
  std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(),
                  exponent);

  Decimal decimal;
  decimal.digits[0] = text[0];
  for (int i = 1; i < kSignificantDigits; ++i)
    decimal.digits[i] = text[static_cast<std::size_t>(i) + 1];
  decimal.point = exponent + 1;
  // Round half up on the eighth digit.
  if (text[kSignificantDigits + 1] >= '5') {
    int i = kSignificantDigits - 1;
    while (i >= 0 && decimal.digits[i] == '9') decimal.digits[i--] = '0';
    if (i >= 0) {
      ++decimal.digits[i];
    } else {
      decimal.digits[0] = '1';
      ++decimal.point;
    }
  }
  decimal.count = kSignificantDigits;
  while (decimal.count > 1 && decimal.digits[decimal.count - 1] == '0') --decimal.count;
  return decimal;
}

void appendExponentForm(std::string& out, const Decimal& decimal) {
  out += decimal.digits[0];
  if (decimal.count > 1) {
    out += '.';
    out.append(decimal.digits.data() + 1, static_cast<std::size_t>(decimal.count - 1));
  }
  const int exponent = decimal.point - 1;
  out += 'E';
  out += exponent < 0 ? '-' : '+';
  const int magnitude = std::abs(exponent);
  if (magnitude >= 100) out += static_cast<char>('0' + magnitude / 100);
  out += static_cast<char>('0' + magnitude / 10 % 10);
  out += static_cast<char>('0' + magnitude % 10);
}

void appendFixedForm(std::string& out, const Decimal& decimal) {
  const auto digits =
      std::string_view(decimal.digits.data(), static_cast<std::size_t>(decimal.count));
  if (decimal.point >= decimal.count) {
    out += digits;
    out.append(static_cast<std::size_t>(decimal.point - decimal.count), '0');
  } else if (decimal.point > 0) {
    out += digits.substr(0, static_cast<std::size_t>(decimal.point));
    out += '.';
    out += digits.substr(static_cast<std::size_t>(decimal.point));
  } else {
    out += '.';
    out.append(static_cast<std::size_t>(-decimal.point), '0');
    out += digits;
  }
}

}  // namespace

std::string formatNumber(float value) {
  if (!std::isfinite(value)) throw ShowError(ShowErrorKind::Overflow);
  std::string out(1, value < 0 ? '-' : ' ');
  if (value == 0) {
    out += '0';
  } else {
    const Decimal decimal = roundedDecimal(std::fabs(static_cast<double>(value)));
    const bool fixed =
        decimal.point <= kSignificantDigits && decimal.point - decimal.count >= -kSignificantDigits;
    if (fixed) {
      appendFixedForm(out, decimal);
    } else {
      appendExponentForm(out, decimal);
    }
  }
  out += ' ';
  return out;
}

}  // namespace turfo
