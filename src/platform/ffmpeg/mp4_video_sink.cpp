#include "platform/ffmpeg/mp4_video_sink.h"

#include <dlfcn.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "platform/ffmpeg/mp4_writer_entry.h"

namespace jig {
namespace {

// The folder of the running program: the module is built and installed beside it. Never the
// working folder or a path from the environment, so no other library can be slipped in.
std::filesystem::path ProgramFolder() {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : self.parent_path();
}

struct Mp4Module {
  JigswapOpenMp4Fn open = nullptr;
  std::string error;
};

const Mp4Module& LoadMp4Module() {
  static Mp4Module module;
  static std::once_flag once;
  std::call_once(once, [] {
    const std::filesystem::path file = ProgramFolder() / kMp4ModuleFile;
    // Kept loaded for the rest of the process: sinks it made may outlive any one recording.
    void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      const char* why = dlerror();
      module.error = "the MP4 writer " + file.string() + " could not be loaded" + (why ? std::string(": ") + why : "");
      return;
    }
    module.open = reinterpret_cast<JigswapOpenMp4Fn>(dlsym(handle, kMp4ModuleEntry));
    if (!module.open) module.error = "the MP4 writer " + file.string() + " has no entry point";
  });
  return module;
}

}  // namespace

bool IsMp4Path(const std::string& path) {
  std::string ext = std::filesystem::path(path).extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext == ".mp4";
}

Result<std::unique_ptr<VideoSink>> OpenMp4VideoSink(const std::string& path, const VideoFormat& format,
                                                    const Mp4Options& options) {
  if (!IsMp4Path(path)) return Failure{"the video file must end in .mp4: " + path};
  const Mp4Module& module = LoadMp4Module();
  if (!module.open) return Failure{module.error};
  std::unique_ptr<VideoSink> sink;
  std::string error;
  module.open(path, format, options, sink, error);
  if (!sink) return Failure{error.empty() ? std::string("the MP4 writer gave no file") : error};
  return sink;
}

}  // namespace jig
