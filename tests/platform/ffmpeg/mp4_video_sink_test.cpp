// The MP4 writer fits every frame it is given into the video: rows top-down or bottom-up (as GL
// reads them) come out the right way up, a frame one pixel larger (an odd window) is cropped and
// one of another size (a resized window) is scaled; a video size H.264 cannot take is refused, and a
// name is always a file name, never a URL.
#include "platform/ffmpeg/mp4_video_sink.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "support/temp_dir.h"
#include "support/video_file.h"

namespace jig {
namespace {

constexpr Rgba8 kRed{230, 30, 30, 255};
constexpr Rgba8 kBlue{30, 30, 230, 255};

// Red above, blue below, stored in the row order asked for.
std::vector<Rgba8> Halves(Vec2i size, bool bottomUp) {
  std::vector<Rgba8> pixels(static_cast<size_t>(size.x) * size.y);
  for (int y = 0; y < size.y; ++y) {
    const int stored = bottomUp ? size.y - 1 - y : y;
    for (int x = 0; x < size.x; ++x) pixels[static_cast<size_t>(stored) * size.x + x] = y < size.y / 2 ? kRed : kBlue;
  }
  return pixels;
}

bool Near(Rgba8 a, Rgba8 b) { return std::abs(a.r - b.r) < 24 && std::abs(a.g - b.g) < 24 && std::abs(a.b - b.b) < 24; }

TEST(Mp4VideoSink, EveryFrameIsFittedTheRightWayUp) {
  test::TempDir dir;
  const Vec2i video{96, 160};
  struct Case {
    const char* what;
    Vec2i frame;
    bool bottomUp;
  };
  const Case cases[] = {
      {"top-down", video, false},
      {"bottom-up", video, true},
      {"one pixel larger", {97, 161}, true},
      {"resized", {192, 320}, false},
  };
  for (const Case& c : cases) {
    const std::string path = dir.File(std::string(c.what) + ".mp4");
    VideoFormat format;
    format.size = video;
    format.fps = 30;
    auto sink = OpenMp4VideoSink(path, format);
    ASSERT_TRUE(sink) << sink.Error();
    const std::vector<Rgba8> pixels = Halves(c.frame, c.bottomUp);
    const std::vector<int16_t> sound(1470 * 2, 0);
    for (int i = 0; i < 10; ++i) {
      EXPECT_EQ((*sink)->WriteVideo({pixels.data(), c.frame, c.bottomUp}, i), std::nullopt) << c.what;
      EXPECT_EQ((*sink)->WriteAudio(sound), std::nullopt) << c.what;
    }
    EXPECT_EQ((*sink)->Finish(), std::nullopt) << c.what;

    const test::VideoFile v = test::ReadVideoFile(path);
    ASSERT_EQ(v.error, "") << c.what;
    EXPECT_EQ(v.videoFrames, 10) << c.what;
    EXPECT_EQ(v.width, video.x);
    EXPECT_EQ(v.height, video.y);
    EXPECT_TRUE(Near(v.lastFrame.Pixels()[10 * video.x + 10], kRed)) << c.what;
    EXPECT_TRUE(Near(v.lastFrame.Pixels()[(video.y - 10) * video.x + 10], kBlue)) << c.what;
  }
}

TEST(Mp4VideoSink, NamesAreFilesAndWhatCannotBeWrittenLeavesNoFile) {
  test::TempDir dir;
  VideoFormat odd;
  odd.size = {101, 200};
  auto refused = OpenMp4VideoSink(dir.File("odd.mp4"), odd);
  EXPECT_FALSE(refused);
  EXPECT_NE(refused.Error().find("even"), std::string::npos) << refused.Error();
  EXPECT_FALSE(std::filesystem::exists(dir.File("odd.mp4")));

  // A name FFmpeg would read as a URL is still a file in the folder it names.
  const std::filesystem::path cwd = std::filesystem::current_path();
  std::filesystem::current_path(dir.Path());
  auto urlLike = OpenMp4VideoSink("pipe:1.mp4", VideoFormat{});
  std::filesystem::current_path(cwd);
  ASSERT_TRUE(urlLike) << urlLike.Error();
  EXPECT_EQ((*urlLike)->Finish(), std::nullopt);
  EXPECT_TRUE(std::filesystem::exists(dir.Path() / "pipe:1.mp4"));

  auto wrongName = OpenMp4VideoSink(dir.File("clip.mov"), VideoFormat{});
  EXPECT_FALSE(wrongName);
  EXPECT_FALSE(std::filesystem::exists(dir.File("clip.mov")));
}

}  // namespace
}  // namespace jig
