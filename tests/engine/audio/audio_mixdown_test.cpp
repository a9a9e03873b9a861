// The recording's software mix: a clip started by a sound source is heard from the first sample of
// the frame it started in, at the source's volume, until it ends, is stopped or restarted; overlaps
// add up and clip; a muted game records silence; loops go round.
#include "engine/audio/audio_mixdown.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_source.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/run/engine_context.h"
#include "platform/sdl/sdl_audio_output.h"
#include "support/wav_bytes.h"

namespace jig {
namespace {

constexpr size_t kFrameSamples = 735;  // 1/60 s at 44.1 kHz

class AudioMixdownTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    device = std::make_unique<AudioDevice>(OpenSdlAudio());
    if (!device->IsOpen()) GTEST_SKIP() << "no dummy audio driver: " << device->OpenError();
    const AudioPcm pcm = Clip(1000, 10)->Pcm();
    if (pcm.rate != 44100 || pcm.channels != 2) GTEST_SKIP() << "the mixer opened at another format";
    EngineContext& context = EngineContext::Of(world);
    context.audio = device.get();
    context.audioListener = &mix;
  }

  AudioClipPtr Clip(int16_t value, uint32_t samples) {
    AudioClipPtr clip = device->LoadClip(LevelWav(value, samples), "level");
    EXPECT_TRUE(clip->IsLoaded());
    return clip;
  }

  AudioSource* Source(const AudioClipPtr& clip) { return world.CreateObject("Sound")->AddComponent<AudioSource>(clip); }

  // One frame's share of the mix, left channel only.
  std::vector<int16_t> Frame(size_t samples = kFrameSamples) {
    std::vector<int16_t> stereo;
    mix.Render(samples, stereo);
    EXPECT_EQ(stereo.size(), samples * 2);
    std::vector<int16_t> left;
    for (size_t i = 0; i < stereo.size(); i += 2) {
      EXPECT_EQ(stereo[i], stereo[i + 1]) << "a mono clip sounds the same on both sides";
      left.push_back(stereo[i]);
    }
    return left;
  }

  std::unique_ptr<AudioDevice> device;  // outlives the world's sources
  AudioMixdown mix{44100, 2};
  World world{WorldOptions{.seed = 1}};
};

bool All(const std::vector<int16_t>& samples, int16_t value) {
  for (int16_t s : samples)
    if (s != value) return false;
  return true;
}

TEST_F(AudioMixdownTest, ASoundStartsWithItsFrameAndLastsItsLength) {
  AudioSource* source = Source(Clip(8000, 1000));
  EXPECT_TRUE(All(Frame(), 0));  // nothing plays yet
  source->Play();                // during the second frame
  const std::vector<int16_t> second = Frame();
  EXPECT_TRUE(All({second.begin(), second.end()}, 8000));
  const std::vector<int16_t> third = Frame();
  // 1000 samples in all: 735 in the second frame, 265 in the third, then silence.
  EXPECT_TRUE(All({third.begin(), third.begin() + 265}, 8000));
  EXPECT_TRUE(All({third.begin() + 265, third.end()}, 0));
  EXPECT_EQ(mix.PlayingVoices(), 0u);
}

TEST_F(AudioMixdownTest, VolumeStopRestartAndOverlaps) {
  AudioSource* quiet = Source(Clip(8000, 44100));
  quiet->volume = 0.5f;
  quiet->Play();
  EXPECT_TRUE(All(Frame(), 4000));

  AudioSource* loud = Source(Clip(30000, 44100));
  loud->Play();
  EXPECT_TRUE(All(Frame(), 32767)) << "sounds add up and clip at the top";

  loud->Stop();
  EXPECT_TRUE(All(Frame(), 4000));

  // A restart on the same source cuts off the first play: one voice, not two.
  quiet->Play();
  quiet->Play();
  EXPECT_EQ(mix.PlayingVoices(), 1u);
  EXPECT_TRUE(All(Frame(), 4000));

  quiet->mute = true;
  quiet->Play();
  EXPECT_TRUE(All(Frame(), 0));

  // A source that goes away takes its sound with it.
  quiet->mute = false;
  quiet->Play();
  world.Destroy(&quiet->Object());
  world.Step(1.0f / 60);
  EXPECT_TRUE(All(Frame(), 0));
}

TEST_F(AudioMixdownTest, MutedGameRecordsSilenceAndLoopsGoRound) {
  AudioSource* source = Source(Clip(5000, 300));
  source->loop = true;
  source->Play();
  EXPECT_TRUE(All(Frame(2000), 5000)) << "a looping clip fills frame after frame";
  mix.SetMuted(true);
  EXPECT_TRUE(All(Frame(), 0));
  mix.SetMuted(false);
  EXPECT_TRUE(All(Frame(), 5000));
  EXPECT_EQ(mix.PlayingVoices(), 1u);
}

TEST(AudioMixdown, ClipsThatDidNotLoadAreSilent) {
  AudioMixdown mix(44100, 2);
  mix.OnClipStarted(&mix, nullptr, 1, false);
  mix.OnClipStarted(&mix, std::make_shared<AudioClip>(nullptr, nullptr, "missing"), 1, false);
  std::vector<int16_t> out;
  mix.Render(100, out);
  EXPECT_EQ(out.size(), 200u);
  EXPECT_TRUE(All(out, 0));
  EXPECT_EQ(mix.PlayingVoices(), 0u);
}

}  // namespace
}  // namespace jig
