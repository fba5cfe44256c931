// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/scripted/scripted_run.h"

#include <string>
#include <string_view>
#include <utility>

#include "platform/scripted/code_page_437.h"
#include "platform/scripted/scene_log.h"
#include "platform/scripted/sound_log.h"
#include "platform/scripted/unattended_run.h"

namespace turfo {

namespace {

// Keeps each line the show prints as the text log's line.
class TextLog final : public Recorder {
 public:
  // Time passing adds nothing here, as each printed line brings its own unit.
  void advanceTo(Unit) override {}
  void linePrinted(Unit unit, std::string_view line) override {
    text_ += std::to_string(unit);
    text_ += '\t';
    text_ += utf8FromCodePage437(line);
    text_ += '\n';
  }
  std::string& text() { return text_; }

 private:
  std::string text_;
};

}  // namespace

ScriptedRun runScripted(const KeyScript& keys, std::optional<Unit> stopAt) {
  SceneLog sceneLog;
  TextLog textLog;
  // Both logs are declared before the run, which keeps pointers to them, so they outlive it. The
  // text log is attached before play so that it misses no line.
  UnattendedRun unattended(keys, &sceneLog);
  unattended.attach(textLog);
  const ShowEnding ending = unattended.play(stopAt);

  ScriptedRun run;
  // Every reason other than Stopped counts as an end, whether or not stopAt was given.
  run.ended = ending.reason != ShowEndReason::Stopped;
  run.unit = ending.unit;
  run.sceneLog = sceneLog.text();
  run.soundLog = soundLogText(unattended.soundEvents());
  // The text can be moved out because play has returned and nothing more is logged.
  run.textLog = std::move(textLog.text());
  run.picture = screenImage(unattended.display());
  return run;
}

}  // namespace turfo
