// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/headless/video_settings.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace turfo {

namespace {

// Maps file name extensions to containers through one table, which serves both the lookup and the
// list shown in messages, so an entry added there reaches both.
struct ContainerName {
  VideoContainer container;
  const char* extension;
};

constexpr std::array kContainerNames = {
    ContainerName{VideoContainer::Mp4, ".mp4"},
    ContainerName{VideoContainer::Matroska, ".mkv"},
    ContainerName{VideoContainer::WebM, ".webm"},
};

}  // namespace

std::optional<VideoContainer> videoContainerFor(std::string_view path) {
  const std::size_t dot = path.rfind('.');
  const std::size_t slash = path.rfind('/');
  // A dot before the last slash belongs to a folder: "out.d/clip" has no extension.
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) {
    return std::nullopt;
  }
  std::string extension(path.substr(dot));
  // The unsigned char parameter matters, since std::tolower is undefined for negative values other
  // than EOF.
  std::ranges::transform(extension, extension.begin(),
                         [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const ContainerName& name : kContainerNames) {
    if (extension == name.extension) return name.container;
  }
  return std::nullopt;
}

std::string knownVideoExtensions() {
  std::string list;
  for (std::size_t i = 0; i < kContainerNames.size(); ++i) {
    // Of three entries, the second follows a comma and the last follows "or".
    if (i > 0) list += i + 1 == kContainerNames.size() ? " or " : ", ";
    list += kContainerNames[i].extension;
  }
  return list;
}

}  // namespace turfo
