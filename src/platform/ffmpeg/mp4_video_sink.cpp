#include "platform/ffmpeg/mp4_video_sink.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "platform/ffmpeg/mp4_writer_entry.h"
#include "platform/modules/program_module.h"

namespace jig {
namespace {

struct Mp4Module {
  JigswapOpenMp4Fn open = nullptr;
  std::string error;
};

const Mp4Module& LoadMp4Module() {
  static const Mp4Module module = [] {
    const ProgramModuleEntry entry = LoadProgramModule(kMp4ModuleFile, kMp4ModuleEntry, "the MP4 writer");
    return Mp4Module{reinterpret_cast<JigswapOpenMp4Fn>(entry.function), entry.error};
  }();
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
