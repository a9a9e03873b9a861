/*
 * Opens MP4 recordings through a module loaded on demand: a path that passes the name check goes
 * to the module's entry function, and the sink or error text it fills in becomes the result.
 */
#include "platform/ffmpeg/mp4_video_sink.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "platform/ffmpeg/mp4_writer_entry.h"
#include "platform/modules/program_module.h"

namespace jig {
namespace {

// Loaded by the first recording and kept: sinks it made may outlive any one recording.
const ProgramFunction<JigswapOpenMp4Fn>& Mp4Writer() {
  static const auto writer = LoadProgramFunction<JigswapOpenMp4Fn>(kMp4ModuleFile, kMp4ModuleEntry, "the MP4 writer");
  return writer;
}

}  // namespace

// "clip.MP4" passes. A bare ".mp4" does not, since std::filesystem sees a name there without an
// extension.
bool IsMp4Path(const std::string& path) {
  std::string ext = std::filesystem::path(path).extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext == ".mp4";
}

Result<std::unique_ptr<VideoSink>> OpenMp4VideoSink(const std::string& path, const VideoFormat& format,
                                                    const Mp4Options& options) {
  if (!IsMp4Path(path)) return Failure{"the video file must end in .mp4: " + path};
  const auto& writer = Mp4Writer();
  if (!writer.call) return Failure{writer.error};
  std::unique_ptr<VideoSink> sink;
  std::string error;
  writer.call(path, format, options, sink, error);
  // The sink alone decides success, so a call that leaves both outputs empty still yields a
  // reason.
  if (!sink) return Failure{error.empty() ? std::string("the MP4 writer gave no file") : error};
  return sink;
}

}  // namespace jig
