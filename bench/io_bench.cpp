// Data layer costs: 1,000 integer writes to a file store, each its own committed transaction
// (goal under 0.5 s in all) and one integer read (goal under 5 us); the picture cache's write
// path for a 720 x 1080 picture, JPEG quality 75 then Base64 (goal under 5 ms), and its read path,
// Base64 then JPEG decode (goal under 4 ms); and the cache write including the store.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>

#include "engine/core/log.h"
#include "engine/io/assets.h"
#include "engine/io/base64.h"
#include "engine/io/image_codec.h"
#include "engine/io/key_value_store.h"
#include "support/temp_dir.h"

namespace jig {
namespace {

constexpr int kPictureWidth = 720;
constexpr int kPictureHeight = 1080;

// A real photo from the game's pictures scaled to the cache's size (photos compress unlike
// synthetic patterns); noise if the assets are not there.
Texture CachePicture() {
  Assets assets;
  TexturePtr source;
  for (const std::string& file : assets.ListFolder("PuzzleImages/Animals")) {
    if ((source = assets.LoadTexture(file))) break;
  }
  Texture picture(kPictureWidth, kPictureHeight);
  std::mt19937 random(5);
  for (int y = 0; y < kPictureHeight; ++y) {
    for (int x = 0; x < kPictureWidth; ++x) {
      if (source) {
        picture.SetPixel(x, y,
                         source->GetPixel(x * source->Width() / kPictureWidth, y * source->Height() / kPictureHeight));
      } else {
        picture.SetPixel(x, y, {static_cast<uint8_t>(random()), static_cast<uint8_t>(x), static_cast<uint8_t>(y), 255});
      }
    }
  }
  return picture;
}

KeyValueStore OpenBenchStore(const test::TempDir& dir) {
  auto store = KeyValueStore::Open(dir.File("bench/store.db"));
  if (!store) Log::Error(store.Error());
  return std::move(store).Value();
}

void BM_StoreThousandIntWrites(benchmark::State& state) {
  test::TempDir dir;
  KeyValueStore store = OpenBenchStore(dir);
  int round = 0;
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) store.SetInt("LevelInfo" + std::to_string(i), round + i);
    ++round;
  }
}
BENCHMARK(BM_StoreThousandIntWrites)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_StoreIntRead(benchmark::State& state) {
  test::TempDir dir;
  KeyValueStore store = OpenBenchStore(dir);
  for (int i = 0; i < 200; ++i) store.SetInt("LevelInfo" + std::to_string(i), i);
  for (auto _ : state) benchmark::DoNotOptimize(store.GetInt("LevelInfo117"));
}
BENCHMARK(BM_StoreIntRead)->Unit(benchmark::kMicrosecond);

void BM_PictureCacheEncode(benchmark::State& state) {
  const Texture picture = CachePicture();
  size_t textSize = 0;
  for (auto _ : state) {
    const auto jpeg = EncodeJpeg(picture, 75);
    const std::string text = Base64Encode(*jpeg);
    textSize = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.counters["base64_bytes"] = static_cast<double>(textSize);
}
BENCHMARK(BM_PictureCacheEncode)->Unit(benchmark::kMillisecond);

void BM_PictureCacheDecode(benchmark::State& state) {
  const std::string text = Base64Encode(*EncodeJpeg(CachePicture(), 75));
  for (auto _ : state) {
    const auto bytes = Base64Decode(text);
    const auto texture = DecodeImage(*bytes);
    benchmark::DoNotOptimize(texture->Pixels().data());
  }
}
BENCHMARK(BM_PictureCacheDecode)->Unit(benchmark::kMillisecond);

void BM_PictureCacheWriteToStore(benchmark::State& state) {
  const Texture picture = CachePicture();
  test::TempDir dir;
  KeyValueStore store = OpenBenchStore(dir);
  int n = 0;
  for (auto _ : state)
    store.SetString("puzzleGuardado" + std::to_string(n++ % 20), Base64Encode(*EncodeJpeg(picture, 75)));
}
BENCHMARK(BM_PictureCacheWriteToStore)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace jig
