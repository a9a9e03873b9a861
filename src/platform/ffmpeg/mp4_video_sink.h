// Mp4VideoSink: writes a recording as an MP4 file through FFmpeg's libraries: H.264 video (libx264,
// 4:2:0, constant quality) and an AAC sound track, finalised so that ordinary players and advert
// tools open it (the index moved to the front). OpenMp4VideoSink checks everything a recording needs
// (the name ends in .mp4, the encoders exist, the file can be created) before the first frame, so a
// bad request fails at once with a clear reason. Used through the engine's VideoSink interface. The
// writer itself is a module loaded on the first recording (see mp4_writer_entry.h).
#pragma once
#include <memory>
#include <string>

#include "engine/core/result.h"
#include "engine/video/video_sink.h"

namespace jig {

struct Mp4Options {
  std::string preset = "veryfast";  // x264 speed: real-time at 1080 x 1920 on two cores
  int crf = 18;                     // x264 constant quality (lower is better)
  int audioBitRate = 128000;
};

Result<std::unique_ptr<VideoSink>> OpenMp4VideoSink(const std::string& path, const VideoFormat& format,
                                                    const Mp4Options& options = {});

// Whether `path` names an MP4 file (by its extension, any case).
bool IsMp4Path(const std::string& path);

}  // namespace jig
