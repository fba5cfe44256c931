// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <memory>
#include <string>
#include <variant>

namespace turfo {

// Why a device could not be opened, in the words of the system that refused.
struct OpenProblem {
  std::string reason;
};

// What opening a device gives: the device, or why there is none.
template <typename Device>
using Opened = std::variant<std::unique_ptr<Device>, OpenProblem>;

}  // namespace turfo
