// Sound through the SDL mixer output on the dummy audio driver (which plays in real time): play, restart, stop,
// mute, many voices, and a device that cannot open.
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <set>
#include <thread>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/core/log.h"
#include "platform/sdl/sdl_audio_output.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace jig {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// WAV stores numbers low byte first, and writing byte by byte gives that order on any host: 44100
// is 0xAC44 and goes out as 44 AC.
void Put16(std::ofstream& out, uint16_t v) { out.put(static_cast<char>(v & 0xFF)).put(static_cast<char>(v >> 8)); }
// The low half goes first for the same reason, so 44100 becomes 44 AC 00 00.
void Put32(std::ofstream& out, uint32_t v) {
  Put16(out, static_cast<uint16_t>(v & 0xFFFF));
  Put16(out, static_cast<uint16_t>(v >> 16));
}

// A mono 16-bit 44.1 kHz sine tone of the given length.
std::string WriteTone(const test::TempDir& dir, const std::string& name, double seconds) {
  const std::string path = dir.File(name);
  // The fraction is dropped: 0.25 s gives 11025 samples, which is 22050 bytes of sound.
  const auto samples = static_cast<uint32_t>(seconds * 44100);
  std::ofstream out(path, std::ios::binary);
  out.write("RIFF", 4);
  // The RIFF size counts what follows this field: 4 bytes for WAVE, 24 for the format chunk, 8 for
  // the data header, then 2 per sample. A 0.25 s tone gives 36 + 22050 = 22086.
  Put32(out, 36 + samples * 2);
  out.write("WAVEfmt ", 8);
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, 1);  // mono
  Put32(out, 44100);
  Put32(out, 44100 * 2);
  Put16(out, 2);
  Put16(out, 16);
  out.write("data", 4);
  Put32(out, samples * 2);
  for (uint32_t i = 0; i < samples; ++i) {
    // The value passes through int16_t because converting a negative double straight to an
    // unsigned type is undefined. The second cast keeps the bit pattern. The peak of 16000 is a
    // little under half of full scale.
    Put16(out, static_cast<uint16_t>(static_cast<int16_t>(16000 * std::sin(i * 2 * 3.14159265 * 440 / 44100))));
  }
  // The stream is closed on return, so the file is complete before a caller loads it.
  return path;
}

// Waits (bounded) until the voice stops; returns how long that took.
std::optional<Clock::duration> WaitUntilSilent(const AudioChannel& voice, Clock::duration limit) {
  const auto start = Clock::now();
  while (voice.IsPlaying()) {
    // No value means the limit ran out with the voice still playing, so a stuck voice fails a test
    // instead of hanging it.
    if (Clock::now() - start > limit) return std::nullopt;
    std::this_thread::sleep_for(5ms);
  }
  return Clock::now() - start;
}

// Members are built before SetUp runs, so the driver variable is in place when the device opens.
// They are destroyed in reverse order, so the device goes before the temporary folder and the
// variable.
class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    device.emplace(OpenSdlAudio());
    if (!device->IsOpen()) GTEST_SKIP() << "No dummy audio here: " << device->OpenError();
  }
  ScopedEnv driver{"SDL_AUDIODRIVER", "dummy"};
  test::TempDir dir;
  std::optional<AudioDevice> device;
};

TEST_F(AudioTest, ClipPlaysThenStopsByItself) {
  const AudioClipPtr clip = device->LoadClip(WriteTone(dir, "short.wav", 0.25));
  ASSERT_TRUE(clip->IsLoaded());
  EXPECT_NEAR(clip->Seconds(), 0.25, 0.01);
  AudioChannel voice = device->NewChannel();
  EXPECT_FALSE(voice.IsPlaying());
  voice.Play(clip);
  EXPECT_TRUE(voice.IsPlaying());
  const auto took = WaitUntilSilent(voice, 5s);
  ASSERT_TRUE(took.has_value()) << "the clip never ended";
  // The bound sits well under the clip's 250 ms because sound is mixed in blocks and the polling
  // is coarse.
  EXPECT_GT(*took, 150ms);  // it really played, it did not just fail to start
}

TEST_F(AudioTest, PlayRestartsFromTheStart) {
  const AudioClipPtr clip = device->LoadClip(WriteTone(dir, "tone.wav", 1.2));
  AudioChannel voice = device->NewChannel();
  const auto start = Clock::now();
  voice.Play(clip);
  std::this_thread::sleep_for(400ms);
  ASSERT_TRUE(voice.IsPlaying());
  const auto restart = Clock::now();
  // Play without an argument uses the clip the voice already has.
  voice.Play();  // same clip again
  const auto took = WaitUntilSilent(voice, 8s);
  ASSERT_TRUE(took.has_value());
  // Without the restart it would have ended 1.2 s after the first start.
  EXPECT_GT(Clock::now() - start, 1450ms);
  // Restarted at about 0.4 s, the 1.2 s tone should end near 1.6 s. The 1450 ms bound lies between
  // that and the 1.2 s of an unrestarted tone, and this one checks that the whole clip ran again.
  EXPECT_GT(Clock::now() - restart, 1050ms);
}

TEST_F(AudioTest, StopAndVoicesAreIndependent) {
  const AudioClipPtr clip = device->LoadClip(WriteTone(dir, "tone.wav", 1.0));
  AudioChannel a = device->NewChannel(), b = device->NewChannel();
  // Two voices on one channel would make the independence checks below meaningless.
  ASSERT_NE(a.MixerChannel(), b.MixerChannel());
  a.Play(clip);
  b.Play(clip);
  a.Stop();
  EXPECT_FALSE(a.IsPlaying());
  EXPECT_TRUE(b.IsPlaying());
  b.Play(nullptr);  // nothing to play stops the voice
  EXPECT_FALSE(b.IsPlaying());
}

TEST_F(AudioTest, ManyVoicesGetChannelsOfTheirOwn) {
  const AudioClipPtr clip = device->LoadClip(WriteTone(dir, "tone.wav", 1.0));
  std::vector<AudioChannel> voices;
  // SDL_mixer starts with 8 channels, so 40 voices only work if more are allocated.
  for (int i = 0; i < 40; ++i) voices.push_back(device->NewChannel());
  std::set<int> numbers;
  for (AudioChannel& v : voices) {
    numbers.insert(v.MixerChannel());
    v.Play(clip);
  }
  // A set drops duplicates, so 40 entries prove that no channel was shared.
  EXPECT_EQ(numbers.size(), 40u);
  EXPECT_FALSE(numbers.contains(-1));
  for (const AudioChannel& v : voices) EXPECT_TRUE(v.IsPlaying());
  // A dropped voice goes quiet and its channel is handed out again.
  const int freed = voices.back().MixerChannel();
  voices.pop_back();
  EXPECT_EQ(Mix_Playing(freed), 0);
  AudioChannel again = device->NewChannel();
  EXPECT_EQ(again.MixerChannel(), freed);
  EXPECT_FALSE(again.IsPlaying());
}

// What the mixer sent to the (dummy) device: the loudest sample and how many blocks were mixed.
std::atomic<int> loudest{0};
// Both counters are atomic because the mixer calls MeasureOutput on its audio thread while the
// test thread reads them.
std::atomic<int> mixedBlocks{0};
void MeasureOutput(void*, Uint8* stream, int len) {
  const auto* samples = reinterpret_cast<const int16_t*>(stream);
  int peak = 0;
  // len is in bytes, two to a sample. Widening to int before abs keeps -32768 from overflowing.
  for (int i = 0; i < len / 2; ++i) peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
  if (peak > loudest.load()) loudest = peak;
  // Counted after the peak is stored, so a waiter that sees the new count also sees that block's
  // peak.
  ++mixedBlocks;
}

// Waits (bounded) until the mixer has produced `blocks` more blocks of output.
bool WaitForMixing(int blocks) {
  // Counts from now: at 7 blocks mixed, asking for 3 waits until the counter reaches 10.
  const int target = mixedBlocks.load() + blocks;
  const auto start = Clock::now();
  while (mixedBlocks.load() < target) {
    if (Clock::now() - start > 5s) return false;
    std::this_thread::sleep_for(2ms);
  }
  return true;
}

class AudioOutputTest : public AudioTest {
 protected:
  void SetUp() override {
    AudioTest::SetUp();
    // GTEST_SKIP in the base SetUp only returns from that function, so this one has to check for
    // itself before touching the mixer.
    if (!IsSkipped()) Mix_SetPostMix(MeasureOutput, nullptr);
  }
  void TearDown() override {
    // The hook is removed while the device is still open, since the fixture's members are
    // destroyed only after TearDown.
    if (device && device->IsOpen()) Mix_SetPostMix(nullptr, nullptr);
  }
};

TEST_F(AudioOutputTest, MuteSilencesTheOutputButSoundsStillPlay) {
  const AudioClipPtr clip = device->LoadClip(WriteTone(dir, "tone.wav", 2.0));
  AudioChannel voice = device->NewChannel();
  // The audible round goes first and shows that the measurement picks up the tone, which gives the
  // zero of the muted round its meaning.
  for (bool muted : {false, true}) {
    SCOPED_TRACE(muted);
    device->SetMuted(muted);
    EXPECT_EQ(device->IsMuted(), muted);
    voice.Play(clip);
    ASSERT_TRUE(WaitForMixing(1));  // a block that may have started before Play
    // Reset only after one block has passed, so the peak comes from blocks mixed with the current
    // settings.
    loudest = 0;
    ASSERT_TRUE(WaitForMixing(3));
    EXPECT_TRUE(voice.IsPlaying());
    voice.Stop();
    if (muted) {
      EXPECT_EQ(loudest.load(), 0);
    } else {
      EXPECT_GT(loudest.load(), 4000);
    }
  }
}

TEST_F(AudioOutputTest, VolumeScalesTheOutput) {
  const AudioClipPtr clip = device->LoadClip(WriteTone(dir, "tone.wav", 2.0));
  AudioChannel voice = device->NewChannel();
  int peaks[2] = {};
  for (int i = 0; i < 2; ++i) {
    voice.SetVolume(i == 0 ? 1.0f : 0.25f);
    voice.Play(clip);
    ASSERT_TRUE(WaitForMixing(1));
    loudest = 0;
    ASSERT_TRUE(WaitForMixing(3));
    voice.Stop();
    peaks[i] = loudest.load();
  }
  EXPECT_NEAR(voice.Volume(), 0.25f, 1e-6);
  EXPECT_GT(peaks[0], 4000);
  // Comparing the two peaks cancels any fixed gain in the output. A quarter of the volume should
  // give between 0.20 and 0.30 of the full peak.
  EXPECT_NEAR(static_cast<double>(peaks[1]) / peaks[0], 0.25, 0.05);
}

TEST_F(AudioTest, BadFilesGiveSilentClips) {
  LogCapture log;
  const std::string garbage = dir.File("garbage.wav");
  // The temporary stream closes at the end of the statement, so the text is on disk before
  // LoadClip reads it.
  std::ofstream(garbage) << "not a sound";
  for (const std::string& path : {dir.File("missing.wav"), garbage}) {
    SCOPED_TRACE(path);
    const AudioClipPtr clip = device->LoadClip(path);
    ASSERT_NE(clip, nullptr);
    EXPECT_FALSE(clip->IsLoaded());
    EXPECT_EQ(clip->Seconds(), 0);
    AudioChannel voice = device->NewChannel();
    voice.Play(clip);
    EXPECT_FALSE(voice.IsPlaying());
    EXPECT_TRUE(log.ContainsAny("Could not load sound " + path));
  }
}

TEST_F(AudioTest, ClipsAndVoicesMayOutliveTheDevice) {
  const AudioClipPtr clip = device->LoadClip(WriteTone(dir, "tone.wav", 0.3));
  AudioChannel voice = device->NewChannel();
  voice.Play(clip);
  // Only the device goes here; the clip and the voice are still held by the test.
  device.reset();
  EXPECT_TRUE(voice.IsPlaying());  // the mixer stays open while a voice needs it
  voice.Stop();
  EXPECT_FALSE(voice.IsPlaying());
}

TEST_F(AudioTest, ASecondDeviceStaysSilentInsteadOfStealingTheMixer) {
  LogCapture log;
  const AudioClipPtr clip = device->LoadClip(WriteTone(dir, "tone.wav", 1.0));
  AudioChannel voice = device->NewChannel();
  voice.Play(clip);
  {
    // SDL_mixer has one mixer per process, so a second output cannot have its own.
    AudioDevice second(OpenSdlAudio());
    EXPECT_FALSE(second.IsOpen());
    AudioChannel other = second.NewChannel();
    other.Play(second.LoadClip(WriteTone(dir, "other.wav", 1.0)));
    EXPECT_FALSE(other.IsPlaying());
  }
  // Checked after the second device is destroyed, so its cleanup must not close the mixer the
  // first one uses.
  EXPECT_TRUE(voice.IsPlaying());
  EXPECT_TRUE(log.ContainsAny("without sound"));
}

TEST(AudioDeviceTest, AFailedDeviceLeavesEverythingHarmless) {
  ScopedEnv driver("SDL_AUDIODRIVER", "nonexistent");
  // Capturing starts before the device opens, or the count at the end would miss the opening
  // warning.
  LogCapture log;
  AudioDevice device(OpenSdlAudio());
  EXPECT_FALSE(device.IsOpen());
  EXPECT_FALSE(device.OpenError().empty());
  test::TempDir dir;
  const AudioClipPtr clip = device.LoadClip(WriteTone(dir, "tone.wav", 0.2));
  ASSERT_NE(clip, nullptr);
  EXPECT_FALSE(clip->IsLoaded());
  AudioChannel voice = device.NewChannel();
  EXPECT_EQ(voice.MixerChannel(), -1);
  voice.Play(clip);
  voice.Play();
  voice.SetVolume(0.5f);
  device.SetMuted(true);
  EXPECT_FALSE(voice.IsPlaying());
  voice.Stop();
  // A channel that never came from a device must accept Play as well.
  AudioChannel unattached;
  unattached.Play(clip);
  EXPECT_FALSE(unattached.IsPlaying());
  // One warning for the device, none per clip or call.
  int warnings = 0;
  for (const LogLine& line : log.Lines()) warnings += line.level == LogLevel::Warning ? 1 : 0;
  EXPECT_EQ(warnings, 1);
  // Together with the count above, this shows that the single warning is the only line logged at
  // any level.
  EXPECT_EQ(log.Lines().size(), 1u);
}

}  // namespace
}  // namespace jig
