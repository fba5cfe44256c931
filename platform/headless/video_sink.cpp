// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/headless/video_sink.h"

#include <dlfcn.h>

#include <array>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

#include "platform/headless/staged_outputs.h"

namespace turfo {

namespace {

// The module's file name and its installed place relative to the installed program, both
// set by the build.
constexpr const char* kModuleName = TURFO_VIDEO_MODULE_NAME;
constexpr const char* kInstalledModuleFromProgram = TURFO_VIDEO_MODULE_FROM_PROGRAM;

// Where the module is: beside the program (the build tree), else at its installed place.
// The program's own path comes from the kernel, so neither the environment nor the current
// folder can point the tool at another module.
std::filesystem::path modulePath() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error)
    throw std::runtime_error("cannot find the video writer: /proc/self/exe: " + error.message());
  const std::filesystem::path folder = program.parent_path();
  std::filesystem::path beside = folder / kModuleName;
  if (std::filesystem::exists(beside, error)) return beside;
  return (folder / kInstalledModuleFromProgram).lexically_normal();
}

// The loader's message usually starts with the module's path, which the tool's own line names.
std::string withoutPrefix(std::string text, const std::string& prefix) {
  if (text.starts_with(prefix)) text.erase(0, prefix.size());
  return text;
}

}  // namespace

std::unique_ptr<VideoSink> openVideoSink(OutputFile& file, const VideoSettings& settings) {
  const std::string path = modulePath().string();
  // Loaded for the rest of the process: FFmpeg's threads and tables may outlive any one video.
  void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) {
    throw std::runtime_error("cannot load the video writer " + path + ": " +
                             withoutPrefix(::dlerror(), path + ": "));
  }
  void* entry = ::dlsym(module, kCreateVideoSinkName);
  if (entry == nullptr) {
    throw std::runtime_error("the video writer " + path + " is broken: no " + kCreateVideoSinkName);
  }
  // The encoders' threads, started as the video opens, leave the cleanup signals to this one.
  const CleanupSignalsHeld signalsHeld;
  return std::unique_ptr<VideoSink>(reinterpret_cast<CreateVideoSink*>(entry)(file, settings));
}

}  // namespace turfo
