// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/headless/recording.h"

#include <unistd.h>

#include <charconv>
#include <sstream>
#include <string>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "platform/headless/calm_frames.h"
#include "platform/headless/clip.h"
#include "platform/headless/clip_sound.h"
#include "platform/headless/flash_report_recorder.h"
#include "platform/headless/frame_clock.h"
#include "platform/headless/frame_sequence_recorder.h"
#include "platform/headless/page_hashes.h"
#include "platform/headless/progress_bar.h"
#include "platform/headless/show_frames.h"
#include "platform/headless/snapshot_recorder.h"
#include "platform/headless/staged_outputs.h"
#include "platform/headless/video_contents.h"
#include "platform/headless/video_recorder.h"
#include "platform/headless/wav_recorder.h"
#include "platform/scripted/scene_log.h"
#include "platform/scripted/scene_table.h"
#include "platform/scripted/show_moment.h"
#include "platform/scripted/sound_log.h"
#include "platform/scripted/unattended_run.h"
#include "support/show_error.h"

namespace turfo {

namespace {

constexpr int kFailed = 1;
constexpr int kBadCommandLine = 2;

OutputFile* stageIfAsked(StagedOutputs& outputs, const std::optional<std::string>& target) {
  return target ? &outputs.stage(*target) : nullptr;
}

// The sequence folder is prepared first, so that any other output inside it is refused.
StagedOutputs& withSequenceFolder(StagedOutputs& outputs, const RenderOptions& options) {
  if (options.framesDirectory) outputs.prepareDirectory(*options.framesDirectory);
  return outputs;
}

// The lines of a log whose unit, in column `column`, the clip holds, after its heading.
std::string clipped(const std::string& log, std::size_t column, const Clip& clip) {
  if (clip.from == 0 && !clip.to) return log;
  std::string kept;
  std::istringstream lines(log);
  std::string line;
  for (bool heading = true; std::getline(lines, line); heading = false) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < column && start != std::string::npos; ++i) {
      start = line.find('\t', start);
      if (start != std::string::npos) ++start;
    }
    Unit unit = 0;
    const bool read =
        start != std::string::npos &&
        std::from_chars(line.data() + start, line.data() + line.size(), unit).ec == std::errc{};
    if (heading || (read && clip.holds(unit))) kept += line + '\n';
  }
  return kept;
}

constexpr std::size_t kSceneLogUnitColumn = 2;
constexpr std::size_t kSoundLogUnitColumn = 0;

// One recording: every output opened before the show starts, so that a bad path or two names
// for one file fail at once, and moved into place only at the end. `scenes` are those of the
// run, when the clip or a video needs them.
class Recording {
 public:
  Recording(const RenderOptions& options, KeyScript keys, const Clip& clip,
            const std::optional<SceneTable>& scenes, std::FILE* errors)
      : options_(options),
        clip_(clip),
        sceneTable_(scenes),
        errors_(errors),
        scenes_(stageIfAsked(withSequenceFolder(outputs_, options), options.scenesPath)),
        sound_(stageIfAsked(outputs_, options.soundPath)),
        wavFile_(stageIfAsked(outputs_, options.wavPath)),
        sceneLog_(std::ref(pageHashes_)),
        // The scene log's hashes are the costliest part of a short run: made only when asked.
        run_(std::move(keys), scenes_ != nullptr ? &sceneLog_ : nullptr),
        clipSound_(clip) {
    attachRecorders();
  }

  void run() {
    const ShowEnding ending = run_.play();
    // Whatever ended the show, its final picture stays long enough to be seen; a clip that
    // ends before the show stops at its last unit.
    const bool ended = clip_.holds(ending.unit);
    const Unit last = ended ? ending.unit : *clip_.to;
    if (snapshots_) snapshots_->finish();
    if (frames_) {
      const std::int64_t frameCount = frames_->finish(ending.unit);
      if (video_) video_->finish(last, frameCount, heldFrames(ended));
      if (flashReport_) flashReport_->finish(calm_ ? &calm_->held() : nullptr);
    }
    if (scenes_) scenes_->write(clipped(sceneLog_.text(), kSceneLogUnitColumn, clip_));
    if (sound_) {
      sound_->write(clipped(soundLogText(run_.soundEvents()), kSoundLogUnitColumn, clip_));
    }
    if (wav_) wav_->finish(last);
    if (progress_) progress_->finish();
    outputs_.commit();
  }

  // Ends the progress bar's line so that a message starts on a line of its own.
  void abandon() {
    if (progress_) std::fputc('\n', errors_);
  }

 private:
  std::int64_t heldFrames(bool ended) const {
    return ended ? finalPictureFrames(options_.fps, options_.holdSeconds) : 1;
  }

  // The video's tags, and its scenes as chapters: they go at the front of the file, before
  // the run that records it has played them.
  void describeVideo(VideoSettings& settings) const {
    std::string comment =
        std::string("The self-running Turfomaximatic show, recorded by turfomaximatic-render ") +
        kRenderVersion;
    const Unit end = sceneTable_->endUnit;
    if (clip_.from != 0 || clip_.to) {
      comment += ", from " + showTime(clip_.from) + " to " + showTime(clip_.to.value_or(end));
    }
    settings.tags = {"Turfomaximatic", kRenderVersion, comment};
    const std::int64_t frames =
        clipFrameCount(clip_, end, settings.fps) - 1 + heldFrames(clip_.holds(end));
    settings.chapters = sceneChapters(*sceneTable_, firstFrameFrom(clip_.from, settings.fps),
                                      settings.fps, nanosOfFrame(frames, settings.fps));
  }

  void attachRecorders() {
    if (!options_.snapshots.empty()) {
      std::vector<OpenSnapshot> staged;
      for (const Snapshot& snapshot : options_.snapshots) {
        staged.push_back({snapshot.unit, &outputs_.stage(snapshot.path)});
      }
      snapshots_.emplace(run_.display(), std::move(staged), options_.scale);
      run_.attach(*snapshots_);
    }
    if (options_.videoPath) {
      VideoSettings settings;
      settings.fps = options_.fps;
      settings.container = videoContainerFor(*options_.videoPath).value_or(VideoContainer::Mp4);
      describeVideo(settings);
      video_.emplace(outputs_.stage(*options_.videoPath), settings,
                     firstFrameFrom(clip_.from, settings.fps));
      clipSound_.add(*video_);
    }
    if (wavFile_ != nullptr) {
      wav_.emplace(*wavFile_, kAudioSampleRate);
      clipSound_.add(*wav_);
    }
    if (video_ || wav_) run_.attach(clipSound_);
    if (options_.framesDirectory) sequence_.emplace(options_.scale, outputs_);
    if (options_.flashReportPath) {
      flashReport_.emplace(options_.fps, &outputs_.stage(*options_.flashReportPath));
    }
    if (video_ || sequence_ || flashReport_) {
      // After the video's sound, so that the writer gets each stretch's sound first.
      frames_.emplace(run_.display(), options_.fps, clip_);
      if (options_.calm) frames_->add(calm_.emplace(options_.fps));
      const auto add = [this](FrameTarget& target) {
        if (calm_) {
          calm_->add(target);
        } else {
          frames_->add(target);
        }
      };
      if (video_) add(*video_);
      if (sequence_) add(*sequence_);
      if (flashReport_) add(*flashReport_);
      run_.attach(*frames_);
    }
    const bool longOutput = options_.framesDirectory || options_.videoPath;
    if (longOutput && ::isatty(::fileno(errors_))) {
      progress_.emplace(errors_,
                        plannedWork(run_.keys(), options_.fps, options_.videoPath.has_value(),
                                    options_.framesDirectory.has_value()),
                        clip_);
      run_.attach(*progress_);
    }
  }

  const RenderOptions& options_;
  Clip clip_;
  const std::optional<SceneTable>& sceneTable_;
  std::FILE* errors_;
  StagedOutputs outputs_;
  OutputFile* scenes_;
  OutputFile* sound_;
  OutputFile* wavFile_;
  PageHashes pageHashes_;
  SceneLog sceneLog_;
  UnattendedRun run_;
  ClipSound clipSound_;
  std::optional<SnapshotRecorder> snapshots_;
  std::optional<VideoRecorder> video_;
  std::optional<FrameSequenceRecorder> sequence_;
  std::optional<FlashReportRecorder> flashReport_;
  std::optional<CalmFrames> calm_;
  std::optional<ShowFrames> frames_;
  std::optional<WavRecorder> wav_;
  std::optional<ProgressBar> progress_;
};

}  // namespace

Unit endUnitWith(const KeyScript& keys) {
  return UnattendedRun(keys).play().unit;
}

int record(KeyScript keys, const RenderOptions& options, std::FILE* errors) {
  std::unique_ptr<Recording> recording;
  try {
    std::optional<SceneTable> scenes;
    if (options.from || options.to || options.videoPath) scenes = playedSceneTable(keys);
    Clip clip;
    if (options.from || options.to) {
      const Outcome<Clip> asked = clipOf(options.from, options.to, *scenes);
      if (!asked) {
        std::fprintf(errors, "turfomaximatic-render: %s (see --help)\n", asked.reason().c_str());
        return kBadCommandLine;
      }
      clip = *asked;
    }
    recording = std::make_unique<Recording>(options, std::move(keys), clip, scenes, errors);
    recording->run();
    return 0;
  } catch (const OutputConflict& conflict) {
    std::fprintf(errors, "turfomaximatic-render: %s (see --help)\n", conflict.what());
    return kBadCommandLine;
  } catch (const ShowError& error) {
    if (recording) recording->abandon();
    std::fprintf(errors, "%s\n", error.what());
  } catch (const std::exception& error) {
    if (recording) recording->abandon();
    std::fprintf(errors, "turfomaximatic-render: %s\n", error.what());
  }
  return kFailed;
}

}  // namespace turfo
