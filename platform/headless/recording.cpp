// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/headless/recording.h"

#include <unistd.h>

#include <exception>
#include <memory>
#include <optional>

#include "platform/headless/audio_render.h"
#include "platform/headless/frame_sequence_recorder.h"
#include "platform/headless/progress_bar.h"
#include "platform/scripted/scene_log.h"
#include "platform/scripted/scripted_host.h"
#include "platform/headless/snapshot_recorder.h"
#include "platform/scripted/sound_log.h"
#include "platform/headless/staged_outputs.h"
#include "platform/headless/text_file.h"
#include "platform/headless/video_recorder.h"
#include "platform/headless/wav_writer.h"
#include "show/show.h"
#include "support/show_error.h"

namespace turfo {

namespace {

// Plays the show to its end and returns the unit at which it ended.
Unit playToEnd(Show& show) {
  return show.runShow().unit;
}

std::optional<std::string> stageIfAsked(StagedOutputs& outputs,
                                        const std::optional<std::string>& target) {
  if (!target) return std::nullopt;
  return outputs.stage(*target);
}

// One recording: every output staged before the show starts, so that a bad path fails at
// once, and moved into place only at the end.
class Recording {
 public:
  Recording(const RenderOptions& options, std::FILE* errors)
      : options_(options),
        errors_(errors),
        scenesPath_(stageIfAsked(outputs_, options.scenesPath)),
        soundPath_(stageIfAsked(outputs_, options.soundPath)),
        wavPath_(stageIfAsked(outputs_, options.wavPath)),
        host_(keys_, options.keys),
        show_(display_, keys_, host_, &sceneLog_) {
    attachRecorders();
  }

  void run() {
    const Unit endUnit = playToEnd(show_);
    if (snapshots_) snapshots_->finish();
    if (frames_) frames_->finish(endUnit);
    if (video_) video_->finish(endUnit);
    if (scenesPath_) writeTextFile(*scenesPath_, sceneLog_.text());
    if (soundPath_) writeTextFile(*soundPath_, soundLogText(host_.soundEvents()));
    if (wavPath_) {
      writeWav(*wavPath_, renderAudio(host_.soundEvents(), endUnit, kAudioSampleRate),
               kAudioSampleRate);
    }
    if (progress_) progress_->finish();
    outputs_.commit();
  }

  // Ends the progress bar's line so that a message starts on a line of its own.
  void abandon() {
    if (progress_) std::fputc('\n', errors_);
  }

 private:
  void attachRecorders() {
    if (!options_.snapshots.empty()) {
      std::vector<Snapshot> staged;
      for (const Snapshot& snapshot : options_.snapshots) {
        staged.push_back({snapshot.unit, outputs_.stage(snapshot.path)});
      }
      snapshots_.emplace(display_, std::move(staged), options_.scale);
      host_.attach(*snapshots_);
    }
    if (options_.framesDirectory) {
      outputs_.prepareDirectory(*options_.framesDirectory);
      frames_.emplace(display_, *options_.framesDirectory, options_.fps, options_.scale, outputs_);
      host_.attach(*frames_);
    }
    if (options_.videoPath) {
      VideoSettings settings;
      settings.fps = options_.fps;
      video_.emplace(display_, outputs_.stage(*options_.videoPath), settings);
      host_.attach(*video_);
    }
    const bool longOutput = options_.framesDirectory || options_.videoPath;
    if (longOutput && ::isatty(::fileno(errors_))) {
      progress_.emplace(errors_, endUnitWith(options_.keys));
      host_.attach(*progress_);
    }
  }

  const RenderOptions& options_;
  std::FILE* errors_;
  StagedOutputs outputs_;
  std::optional<std::string> scenesPath_;
  std::optional<std::string> soundPath_;
  std::optional<std::string> wavPath_;
  Display display_;
  KeyBuffer keys_;
  ScriptedHost host_;
  SceneLog sceneLog_;
  Show show_;
  std::optional<SnapshotRecorder> snapshots_;
  std::optional<FrameSequenceRecorder> frames_;
  std::optional<VideoRecorder> video_;
  std::optional<ProgressBar> progress_;
};

}  // namespace

Unit endUnitWith(const KeyScript& keys) {
  Display display;
  KeyBuffer buffer;
  ScriptedHost host(buffer, keys);
  Show show(display, buffer, host);
  return playToEnd(show);
}

int record(const RenderOptions& options, std::FILE* errors) {
  std::unique_ptr<Recording> recording;
  try {
    recording = std::make_unique<Recording>(options, errors);
    recording->run();
    return 0;
  } catch (const ShowError& error) {
    if (recording) recording->abandon();
    std::fprintf(errors, "%s\n", error.what());
  } catch (const std::exception& error) {
    if (recording) recording->abandon();
    std::fprintf(errors, "turfomaximatic-render: %s\n", error.what());
  }
  return 1;
}

}  // namespace turfo
