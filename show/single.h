// SPDX-License-Identifier: GPL-2.0-or-later
// The show's numbers: singles, their conversion to integers, and its counted loops.
#pragma once

#include "support/rounding.h"

namespace turfo {

// Every numeric variable of the show is a single. Expressions are combined in double (exact
// for every expression of the show) and rounded to single only where stored or passed.
using Single = float;

// Rounds an exact value to the nearest single, ties to even: a store or a single argument.
inline Single single(double exact) {
  return static_cast<Single>(exact);
}

// An integer argument (page, colour, frequency, index, row, column): the exact value rounded
// to the nearest integer, halves to even.
inline int integer(double exact) {
  return static_cast<int>(roundHalfEven(exact));
}

// A counted loop: the counter is tested before each iteration (<= limit for a step of 0 or
// more, >= limit for a negative step) and after each iteration becomes the single nearest to
// counter + step. Returns the counter's value after the loop, the one that failed the test.
template <typename Body>
Single countedLoop(Single start, Single limit, Single step, Body&& body) {
  Single counter = start;
  while (step >= 0 ? counter <= limit : counter >= limit) {
    body(counter);
    counter = single(static_cast<double>(counter) + static_cast<double>(step));
  }
  return counter;
}

// A counted loop whose counter nothing reads: the body runs `times` times.
template <typename Body>
void repeat(int times, Body&& body) {
  for (int i = 0; i < times; ++i) body();
}

}  // namespace turfo
