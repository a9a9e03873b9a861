// The WAVE reader of outputs without a decoder (the browser's): samples come out at the output's rate
// and channel count, whatever the file's encoding; a damaged file is refused, never read past its end.
#include "engine/audio/wav_decoder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "support/wav_bytes.h"

namespace jig {
namespace {

// A WAVE file of `frames` frames, each sample `value` (a raw little-endian pattern of bits/8 bytes).
std::vector<uint8_t> Wav(uint16_t format, int channels, int rate, int bits, uint32_t value, int frames) {
  std::vector<uint8_t> out;
  const auto put = [&](uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  const auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
  const uint32_t dataBytes = static_cast<uint32_t>(frames * channels * bits / 8);
  tag("RIFF");
  put(36 + dataBytes, 4);
  tag("WAVE");
  tag("LIST");  // a chunk the reader passes over
  put(3, 4);
  put(0, 4);    // three bytes, padded to four
  tag("fmt ");
  put(16, 4);
  put(format, 2);
  put(static_cast<uint32_t>(channels), 2);
  put(static_cast<uint32_t>(rate), 4);
  put(static_cast<uint32_t>(rate * channels * bits / 8), 4);
  put(static_cast<uint32_t>(channels * bits / 8), 2);
  put(static_cast<uint32_t>(bits), 2);
  tag("data");
  put(dataBytes, 4);
  for (int i = 0; i < frames * channels; ++i) put(value, bits / 8);
  return out;
}

TEST(WavDecoderTest, EveryEncodingComesOutAsSixteenBitsAtTheOutputsFormat) {
  struct Case {
    const char* name;
    uint16_t format;
    int bits;
    uint32_t raw;
    int16_t expected;
  };
  const Case cases[] = {
      {"8-bit unsigned", 1, 8, 0xC0, 16383},            // +0.5
      {"16-bit", 1, 16, 0xC000, -16384},                // -0.5
      {"24-bit", 1, 24, 0x400000, 16384},               // +0.5
      {"32-bit integer", 1, 32, 0xC0000000u, -16384},   // -0.5
      {"32-bit float", 3, 32, 0x3F000000u, 16384},      // 0.5f
      {"float beyond full scale is clipped", 3, 32, 0x40000000u, 32767},  // 2.0f
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto pcm = DecodeWav(Wav(c.format, 1, 44100, c.bits, c.raw, 10), 44100, 2);
    ASSERT_TRUE(pcm) << pcm.Error();
    ASSERT_EQ(pcm->size(), 20u);  // mono spread to both sides
    EXPECT_NEAR((*pcm)[0], c.expected, 1);
    EXPECT_NEAR((*pcm)[19], c.expected, 1);
  }
}

TEST(WavDecoderTest, ConvertsTheRateAndTheChannels) {
  // 22050 Hz stereo to 44100 Hz mono: twice the frames, the sides averaged.
  std::vector<uint8_t> file = Wav(1, 2, 22050, 16, 0, 4);
  const size_t samplesAt = file.size() - 16;
  const int16_t left[] = {0, 1000, 2000, 3000}, right[] = {1000, 2000, 3000, 4000};
  for (int i = 0; i < 4; ++i) {
    file[samplesAt + i * 4 + 0] = static_cast<uint8_t>(left[i] & 0xFF);
    file[samplesAt + i * 4 + 1] = static_cast<uint8_t>(left[i] >> 8);
    file[samplesAt + i * 4 + 2] = static_cast<uint8_t>(right[i] & 0xFF);
    file[samplesAt + i * 4 + 3] = static_cast<uint8_t>(right[i] >> 8);
  }
  auto pcm = DecodeWav(file, 44100, 1);
  ASSERT_TRUE(pcm) << pcm.Error();
  ASSERT_EQ(pcm->size(), 8u);
  const int16_t expected[] = {500, 1000, 1500, 2000, 2500, 3000, 3500, 3500};
  for (size_t i = 0; i < 8; ++i) EXPECT_NEAR((*pcm)[i], expected[i], 1) << "sample " << i;
}

TEST(WavDecoderTest, RefusesWhatIsNotAPlayableWave) {
  const std::vector<uint8_t> good = MonoWav(std::vector<int16_t>(100, 5));
  std::vector<uint8_t> noFormat = good;
  noFormat[12] = 'x';  // "fmt " renamed: skipped as an unknown chunk
  std::vector<uint8_t> adpcm = Wav(2, 1, 44100, 4, 0, 10);
  std::vector<uint8_t> cutInFormat(good.begin(), good.begin() + 30);
  std::vector<uint8_t> noData(good.begin(), good.begin() + 36);
  std::vector<uint8_t> zeroChannels = Wav(1, 1, 44100, 16, 0, 10);
  zeroChannels[12 + 12 + 8 + 2] = 0;
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  const Case cases[] = {
      {"empty", {}},
      {"not RIFF", std::vector<uint8_t>(64, 'A')},
      {"no format chunk", noFormat},
      {"compressed encoding", adpcm},
      {"format chunk cut short", cutInFormat},
      {"no data chunk", noData},
      {"no channels", zeroChannels},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(DecodeWav(c.bytes, 44100, 2)) << c.name;
  }
}

TEST(WavDecoderTest, ADataSizeBeyondTheFileReadsOnlyWhatIsThere) {
  std::vector<uint8_t> file = MonoWav(std::vector<int16_t>(100, 7));
  file.resize(file.size() - 50);  // 75 samples left, the header still says 100
  auto pcm = DecodeWav(file, 44100, 1);
  ASSERT_TRUE(pcm) << pcm.Error();
  EXPECT_EQ(pcm->size(), 75u);
  EXPECT_EQ(pcm->back(), 7);
}

}  // namespace
}  // namespace jig
