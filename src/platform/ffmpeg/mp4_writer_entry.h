// The one function the MP4 writer module (jigswap_mp4.so, built from mp4_writer/) exports. The game
// loads the module only when a run records, so that the FFmpeg libraries it links (and the many they
// bring) cost nothing to the start-up of every other run. OpenMp4VideoSink finds and calls it.
#pragma once
#include <memory>
#include <string>

#include "engine/video/video_sink.h"

namespace jig {
struct Mp4Options;
}

extern "C" {
// Opens `path` for writing; on failure `out` stays empty and `error` says why.
using JigswapOpenMp4Fn = void (*)(const std::string& path, const jig::VideoFormat& format,
                                  const jig::Mp4Options& options, std::unique_ptr<jig::VideoSink>& out,
                                  std::string& error);
void JigswapOpenMp4(const std::string& path, const jig::VideoFormat& format, const jig::Mp4Options& options,
                    std::unique_ptr<jig::VideoSink>& out, std::string& error);
}

namespace jig {
inline constexpr const char* kMp4ModuleFile = "jigswap_mp4.so";
inline constexpr const char* kMp4ModuleEntry = "JigswapOpenMp4";
}  // namespace jig
