// SPDX-License-Identifier: GPL-2.0-or-later
// The show's spine: the scenes in their fixed order, and the one way the show ends.

#include "show/show.h"

#include <array>
#include <stdexcept>

#include "sound/host.h"

namespace turfo {

namespace {

struct SceneStep {
  std::string_view name;
  void (Show::*scene)();
};

constexpr std::array<SceneStep, 13> kScenes{{
    {"initGreetings", &Show::initGreetings},
    {"prerenderScene", &Show::prerenderScene},
    {"bootLoaderScene", &Show::bootLoaderScene},
    {"loadingFlashScene", &Show::loadingFlashScene},
    {"nightScene", &Show::nightScene},
    {"creditsScene", &Show::creditsScene},
    {"growAndMowScene", &Show::growAndMowScene},
    {"overgrowthScene", &Show::overgrowthScene},
    {"lighterScene", &Show::lighterScene},
    {"wildfireScene", &Show::wildfireScene},
    {"greetingsScene", &Show::greetingsScene},
    {"fireEngineScene", &Show::fireEngineScene},
    {"closingScene", &Show::closingScene},
}};

// Carries the ending from endShow, deep inside a scene, back to runShow.
struct ShowEnded {
  ShowEnding ending;
};

constexpr std::array<std::string_view, kScenes.size()> kSceneNames = [] {
  std::array<std::string_view, kScenes.size()> names{};
  for (std::size_t i = 0; i < kScenes.size(); ++i) names[i] = kScenes[i].name;
  return names;
}();

// The display tells `listener` what is printed for as long as this exists.
class ListeningDisplay {
 public:
  ListeningDisplay(Display& display, TextListener& listener) : display_(display) {
    display_.setTextListener(&listener);
  }
  ~ListeningDisplay() { display_.setTextListener(nullptr); }
  ListeningDisplay(const ListeningDisplay&) = delete;
  ListeningDisplay& operator=(const ListeningDisplay&) = delete;

 private:
  Display& display_;
};

}  // namespace

std::span<const std::string_view> Show::sceneNames() {
  return kSceneNames;
}

Show::Show(Display& display, KeyBuffer& keys, Host& host, ShowObserver* observer)
    : display_(display),
      keys_(keys),
      host_(host),
      observer_(observer),
      clock_(host, keys),
      music_(clock_) {}

ShowEnding Show::runShow() {
  // The host hears the show's words while it runs, and only then.
  const ListeningDisplay listening(display_, printedLines_);
  try {
    playScenes();
  } catch (const ShowEnded& ended) {
    return ended.ending;
  } catch (const ShowStopped&) {
    return {ShowEndReason::Stopped, clock_.now()};
  }
  // closingScene ends the show through endShow; getting here is a fault in the scene code.
  throw std::logic_error("the show ran out of scenes without ending");
}

void Show::playScenes() {
  int step = 1;
  for (const SceneStep& scene : kScenes) {
    (this->*scene.scene)();
    if (observer_ != nullptr) {
      observer_->sceneEnded(step, scene.name, *this);
    }
    ++step;
  }
}

void Show::endShow(ShowEndReason reason) {
  if (observer_ != nullptr) {
    observer_->showEnding(*this);
  }
  clock_.stopAllSound();
  throw ShowEnded{{reason, clock_.now()}};
}

void Show::keyClick(int frequency) {
  tone(40, 0.1f);
  tone(frequency, 0.1f);
}

}  // namespace turfo
