// VideoSink: the file a recording is written to, one frame or block of sound at a time and in order:
// the MP4 writer of the platform layer (H.264 + AAC through FFmpeg) or a test's own. VideoRecorder
// drives it from its worker thread only, so an implementation needs no locks. Every call answers
// nullopt or the reason it failed; after a failure the recording is over and only Finish() follows.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace jig {

struct VideoFormat {
  Vec2i size{1080, 1920};  // pixels of the video (even numbers: H.264 halves the colour planes)
  int fps = 60;
  int audioRate = 44100;
  int audioChannels = 2;
};

// Packed RGBA rows as the frame was drawn; `bottomUp` when row 0 is the bottom one, as GL reads them.
struct VideoFrameView {
  const Rgba8* pixels = nullptr;
  Vec2i size;
  bool bottomUp = false;
};

class VideoSink {
 public:
  virtual ~VideoSink() = default;
  // Frame number `index` (0, 1, 2, …) at 1 / fps seconds each; a frame of another size is fitted.
  virtual std::optional<std::string> WriteVideo(const VideoFrameView& frame, int64_t index) = 0;
  // Interleaved signed 16-bit samples following on from the last block.
  virtual std::optional<std::string> WriteAudio(std::span<const int16_t> samples) = 0;
  // Flushes the encoders and completes the file so that players open it.
  virtual std::optional<std::string> Finish() = 0;
};

}  // namespace jig
