// SPDX-License-Identifier: GPL-2.0-or-later
// Whether each option of a program's table is named where users look for it: its --help, its
// man page and the README.
#pragma once

#include <cctype>
#include <fstream>
#include <span>
#include <sstream>
#include <string>
#include <string_view>

#include "platform/options/long_options.h"

namespace turfo {

inline std::string sourceFile(std::string_view path) {
  std::ifstream file(std::string(TURFO_SOURCE_DIR) + "/" + std::string(path));
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// A man page's text without roff's escapes: "\-\-start\-at" is "--start-at".
inline std::string manPageText(std::string_view path) {
  const std::string source = sourceFile(path);
  std::string text;
  for (std::size_t at = 0; at < source.size(); ++at) {
    if (source[at] != '\\' || at + 1 == source.size()) {
      text += source[at];
    } else if (source[at + 1] == 'f') {
      at += 2;  // a font change: \fB, \fR ...
    } else if (source[at + 1] == '-') {
      text += '-';
      ++at;
    } else if (source[at + 1] == '&' || source[at + 1] == '%') {
      ++at;
    } else {
      text += source[at];
    }
  }
  return text;
}

// Whether `text` names `option` itself, not only a longer option that begins with it.
inline bool namesOption(std::string_view text, std::string_view option) {
  for (std::size_t at = text.find(option); at != std::string_view::npos;
       at = text.find(option, at + 1)) {
    const std::size_t end = at + option.size();
    if (end == text.size() ||
        (std::isalnum(static_cast<unsigned char>(text[end])) == 0 && text[end] != '-')) {
      return true;
    }
  }
  return false;
}

// One line for each option of `table` that --help (`usage`), the man page at `manPage` or the
// README leaves out, saying which; empty when all three name every option.
inline std::string undocumentedOptions(std::span<const LongOption> table, std::string_view usage,
                                       std::string_view manPage) {
  const std::string man = manPageText(manPage);
  const std::string readme = sourceFile("README.md");
  std::string missing;
  for (const std::string& option : longOptionNames(table)) {
    if (!namesOption(usage, option)) missing += option + " is not named in --help\n";
    if (!namesOption(man, option))
      missing += option + " is not named in " + std::string(manPage) + "\n";
    if (!namesOption(readme, option)) missing += option + " is not named in README.md\n";
  }
  return missing;
}

}  // namespace turfo
