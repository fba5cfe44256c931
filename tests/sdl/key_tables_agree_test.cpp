// SPDX-License-Identifier: GPL-2.0-or-later
// The live player and the web edition give the show the same press for the same key.
#include <SDL.h>
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/sdl/key_mapping.h"
#include "platform/web/browser_keys.h"

namespace turfo {
namespace {

// What the browser's KeyboardEvent.key is for the key on the standard layout with Num Lock on:
// its printable character, otherwise its name, which for these keys is the place's name
// except for the keypad's Enter.
std::string standardBrowserValue(std::string_view place, PcKey key) {
  const char character = pcKey(key).character;
  if (character >= ' ') return std::string(1, character);
  if (key == PcKey::KeypadEnter) return "Enter";
  return std::string(place);
}

// SDL's default key map (the standard layout) comes with its video subsystem.
class KeyTablesAgree : public ::testing::Test {
 protected:
  void SetUp() override {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  }
  void TearDown() override { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
};

TEST_F(KeyTablesAgree, EveryKeyBothKnowGivesTheSamePressAloneAndWithControl) {
  std::set<PcKey> compared;
  for (const HostKeyName<SDL_Scancode>& sdl : sdlKeyPlaces()) {
    for (const HostKeyName<std::string_view>& browser : browserKeyPlaces()) {
      if (browser.key != sdl.key) continue;
      for (const bool control : {false, true}) {
        SDL_Keysym keysym{};
        keysym.scancode = sdl.host;
        keysym.sym = SDL_GetKeyFromScancode(sdl.host);
        keysym.mod = static_cast<Uint16>(KMOD_NUM | (control ? KMOD_LCTRL : 0));
        const std::string value = standardBrowserValue(browser.host, browser.key);
        const BrowserKey event{browser.host, value, control, false};
        EXPECT_EQ(keyPressFor(keysym), keyPressFor(event))
            << SDL_GetScancodeName(sdl.host) << " / " << browser.host << (control ? " + Ctrl" : "");
        compared.insert(sdl.key);
      }
    }
  }
  // Both know every key of the PC keyboard but each host's own extra modifier.
  for (const PcKeyInfo& key : kPcKeys) {
    const bool hostsOwn = key.key == PcKey::ModeSwitch || key.key == PcKey::Function;
    EXPECT_EQ(compared.contains(key.key), !hostsOwn) << static_cast<int>(key.key);
  }
}

}  // namespace
}  // namespace turfo
