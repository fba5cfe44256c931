// SPDX-License-Identifier: GPL-2.0-or-later
// The show's text as the rest of the world writes it.
#pragma once

#include <string>
#include <string_view>

namespace turfo {

// `text` in the PC's character set (code page 437, as the display paints it) written as UTF-8.
std::string utf8FromCodePage437(std::string_view text);

}  // namespace turfo
