// Filming a run frame by frame: at 30 fps every second 1/60 s game frame becomes a video frame, the
// sound track is exactly as long as the game time played, and a sound started in game frame k
// begins at sample k × 735 of the track (44.1 kHz), which is what keeps sound and picture in step.
#include "engine/video/run_capture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_source.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/render/render_backend.h"
#include "engine/run/engine_context.h"
#include "platform/sdl/sdl_audio_output.h"
#include "support/wav_bytes.h"

namespace jig {
namespace {

// A backend whose frames are numbered: every pixel of frame n has red n.
class CountingBackend final : public RenderBackend {
 public:
  const char* Name() const override { return "counting"; }
  Vec2i ScreenSize() const override { return {4, 2}; }
  void Execute(const DrawList&) override { ++frame; }
  bool CanReadPixels() const override { return true; }
  bool ReadPixelsBottomUp(std::vector<Rgba8>& pixels, Vec2i& size) override {
    size = ScreenSize();
    pixels.assign(8, Rgba8{static_cast<uint8_t>(frame), 0, 0, 255});
    return true;
  }
  int frame = -1;
};

struct Track {
  std::mutex mutex;
  std::vector<int> frames;  // red of each video frame, in order
  std::vector<int64_t> indices;
  std::vector<int16_t> sound;
};

class TrackSink final : public VideoSink {
 public:
  explicit TrackSink(Track& t) : track(t) {}
  std::optional<std::string> WriteVideo(const VideoFrameView& f, int64_t index) override {
    std::lock_guard lock(track.mutex);
    track.frames.push_back(f.pixels[0].r);
    track.indices.push_back(index);
    return std::nullopt;
  }
  std::optional<std::string> WriteAudio(std::span<const int16_t> samples) override {
    std::lock_guard lock(track.mutex);
    track.sound.insert(track.sound.end(), samples.begin(), samples.end());
    return std::nullopt;
  }
  std::optional<std::string> Finish() override { return std::nullopt; }

 private:
  Track& track;
};

TEST(RunCapture, ThirtyFramesASecondWithSoundInStep) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  auto device = std::make_unique<AudioDevice>(OpenSdlAudio());
  if (!device->IsOpen()) GTEST_SKIP() << "no dummy audio driver: " << device->OpenError();
  World world{WorldOptions{.seed = 1}};
  EngineContext::Of(world).audio = device.get();
  AudioSource* sound =
      world.CreateObject("Sound")->AddComponent<AudioSource>(device->LoadClip(LevelWav(9000, 44100), "beep"));
  if (sound->clip->Pcm().rate != 44100) GTEST_SKIP() << "the mixer opened at another rate";

  Track track;
  CountingBackend backend;
  CaptureOptions options;
  options.format.size = {4, 2};
  options.format.fps = 30;
  {
    RunCapture capture(world, backend, std::make_unique<TrackSink>(track), options);
    DrawList list;
    for (int frame = 0; frame < 10; ++frame) {
      world.Step(1.0f / 60);
      if (frame == 4) sound->Play();  // as a component would during this frame's update
      backend.Execute(list);
      capture.AfterFrame(1.0f / 60);
    }
    EXPECT_EQ(capture.Finish(), std::nullopt);
    EXPECT_EQ(EngineContext::Of(world).audioListener, nullptr) << "the finished capture stops listening";
  }
  EXPECT_EQ(track.frames, (std::vector<int>{0, 2, 4, 6, 8}));
  EXPECT_EQ(track.indices, (std::vector<int64_t>{0, 1, 2, 3, 4}));
  ASSERT_EQ(track.sound.size(), 10u * 735 * 2);  // 1/6 s of stereo
  const size_t onset = 4 * 735 * 2;
  for (size_t i = 0; i < track.sound.size(); ++i) {
    ASSERT_EQ(track.sound[i], i < onset ? 0 : 9000) << "sample " << i / 2;
  }
}

}  // namespace
}  // namespace jig
