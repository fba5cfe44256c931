// SPDX-License-Identifier: GPL-2.0-or-later
#include "sound/square_wave.h"

#include <algorithm>

namespace turfo {

// Renders the square wave piece by piece into one reused buffer and shapes each piece in order, so
// both stages continue across calls.
void SquareWaveSynth::render(std::span<float> out) {
  for (std::size_t done = 0; done < out.size(); done += piece_.size()) {
    const std::size_t count = std::min(piece_.size(), out.size() - done);
    const std::span wave = std::span(piece_).first(count);
    wave_.render(wave);
    sound_.shape(wave, out.subspan(done, count));
  }
}

}  // namespace turfo
