// VideoFile: a recorded MP4 read back and decoded in full with FFmpeg's libraries, as a player
// would: stream sizes and lengths, the number of frames decoded, how much each frame changes, the
// loudness of the sound track and the last frame as RGBA. For the recording tests:  auto v = test::ReadVideoFile(path);
#pragma once
#include <string>
#include <vector>

#include "engine/render/texture.h"

namespace jig::test {

struct VideoFile {
  std::string error;  // empty when the file opened and decoded
  int width = 0, height = 0;
  int videoFrames = 0;
  double videoSeconds = 0;
  bool hasAac = false;
  int audioRate = 0;
  double audioSeconds = 0;
  std::vector<float> loudness;  // RMS of the left channel per 1/10 s, 0..1
  // Per decoded frame after the first, how much it differs from the one before: the mean absolute
  // difference of a sparse grid of samples, 0..255 levels.
  std::vector<float> frameChange;
  Texture lastFrame;
};

VideoFile ReadVideoFile(const std::string& path);

}  // namespace jig::test
