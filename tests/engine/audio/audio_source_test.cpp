// Sound sources on the dummy audio driver (real-time playback): Play starts from the beginning and
// restarts, Stop and deactivation halt, a clip ends by itself; without a device everything works in
// silence and plays are still counted.
#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <thread>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/run/engine_context.h"
#include "platform/sdl/sdl_audio_output.h"
#include "support/wav_bytes.h"

namespace jig {
namespace {

using namespace std::chrono_literals;

// A mono 16-bit 44.1 kHz tone as WAV bytes.
std::vector<uint8_t> Tone(double seconds) {
  std::vector<int16_t> samples(static_cast<size_t>(seconds * 44100));
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>(8000 * std::sin(i * 0.05));
  return MonoWav(samples);
}

// Waits (real time) until the source stops playing; false when it is still playing after `limit`.
bool WaitUntilSilent(const AudioSource& s, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (s.IsPlaying()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(10ms);
  }
  return true;
}

class AudioSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    device = std::make_unique<AudioDevice>(OpenSdlAudio());
    if (!device->IsOpen()) GTEST_SKIP() << "no dummy audio driver: " << device->OpenError();
    EngineContext::Of(world).audio = device.get();
    const std::vector<uint8_t> bytes = Tone(1.0);
    clip = device->LoadClip(bytes, "tone");
    ASSERT_TRUE(clip->IsLoaded());
    object = world.CreateObject("Controller");
    source = object->AddComponent<AudioSource>(clip);
  }
  void TearDown() override {
    if (object) world.Destroy(object);
  }

  std::unique_ptr<AudioDevice> device;  // outlives the world's sources
  World world{WorldOptions{.seed = 1}};
  AudioClipPtr clip;
  SceneObject* object = nullptr;
  AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, PlayStopAndTheClipsEnd) {
  EXPECT_FALSE(source->IsPlaying());
  source->Play();
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_TRUE(source->HasVoice());
  source->Stop();
  EXPECT_FALSE(source->IsPlaying());
  source->Play();
  EXPECT_TRUE(WaitUntilSilent(*source, 2500ms));  // a one-second clip ends by itself
  EXPECT_EQ(source->PlayCount(), 2);
}

TEST_F(AudioSourceTest, PlayRestartsFromTheStart) {
  // A three-second clip, restarted after two: it still plays at four seconds, which only a restart
  // explains. The margins leave a busy machine room for late wake-ups.
  const std::vector<uint8_t> bytes = Tone(3.0);
  source->clip = device->LoadClip(bytes, "long tone");
  ASSERT_TRUE(source->clip->IsLoaded());
  source->Play();
  std::this_thread::sleep_for(2000ms);
  ASSERT_TRUE(source->IsPlaying());
  source->Play();
  std::this_thread::sleep_for(2000ms);
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_TRUE(WaitUntilSilent(*source, 3000ms));
}

TEST_F(AudioSourceTest, DeactivationStopsAndPlayOnAwakeStarts) {
  source->Play();
  object->SetActive(false);
  EXPECT_FALSE(source->IsPlaying());

  source->playOnAwake = true;
  object->SetActive(true);
  EXPECT_TRUE(source->IsPlaying());

  // Two sources play side by side on voices of their own.
  AudioSource* other = object->AddComponent<AudioSource>(clip);
  other->Play();
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_TRUE(other->IsPlaying());
}

TEST(AudioSourceSilent, WorksWithoutADevice) {
  World world(WorldOptions{.seed = 1});
  SceneObject* o = world.CreateObject("Controller");
  AudioSource* s = o->AddComponent<AudioSource>();
  s->Play();
  s->Play();
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_FALSE(s->HasVoice());
  EXPECT_EQ(s->PlayCount(), 2);
  s->Stop();

  // A clip that failed to load plays as silence too.
  AudioDevice device;
  EngineContext::Of(world).audio = &device;
  AudioSource* t = o->AddComponent<AudioSource>(device.LoadClip(std::string("/no/such/sound.wav")));
  t->Play();
  EXPECT_FALSE(t->IsPlaying());
  EXPECT_EQ(t->PlayCount(), 1);
  world.Destroy(o);
}

}  // namespace
}  // namespace jig
