// Recording a run (--record) at 1080 x 1920. The main thread's share per frame is the read-back
// from GL plus the hand-off to the encoder thread (goal: under 3 ms); the encoder's throughput is
// H.264 + AAC into an MP4 file on whatever cores the process may use (goal: at least 30 frames a
// second on two, `taskset -c 0,1 build/release/jigswap_bench --benchmark_filter=Record`).
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "engine/io/image_codec.h"
#include "engine/render/draw_list.h"
#include "engine/video/video_recorder.h"
#include "platform/ffmpeg/mp4_video_sink.h"
#include "platform/gl/gl_backend.h"
#include "platform/desktop/sdl_screen.h"

namespace jig {
namespace {

constexpr Vec2i kSize{1080, 1920};

// Takes frames and forgets them: the hand-off is measured, not the encoder.
class DiscardSink final : public VideoSink {
 public:
  std::optional<std::string> WriteVideo(const VideoFrameView&, int64_t) override { return std::nullopt; }
  std::optional<std::string> WriteAudio(std::span<const int16_t>) override { return std::nullopt; }
  std::optional<std::string> Finish() override { return std::nullopt; }
};

void BM_RecordMainThreadPerFrame(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  WindowOptions wo;
  wo.width = kSize.x;
  wo.height = kSize.y;
  wo.offscreen = true;
  WindowResult window = SdlScreen::Create(wo);
  if (!window.Ok()) return state.SkipWithError(window.error.c_str());
  GlBackendOptions go;
  go.target = FrameTarget::Framebuffer;  // as the app draws when it records
  GlBackendResult gl = GlBackend::Create(*window.window, go);
  if (!gl.Ok()) return state.SkipWithError(gl.error.c_str());
  DrawList list;
  ViewCmd view;
  view.viewProjection = Mat4::Ortho(0, kSize.x, 0, kSize.y, -10, 10);
  list.commands.emplace_back(view);
  gl.backend->Execute(list);
  glFinish();  // the drawing is the game's cost, not the recorder's

  VideoRecorder recorder(std::make_unique<DiscardSink>());
  for (auto _ : state) {
    std::vector<Rgba8> pixels = recorder.TakeBuffer(static_cast<size_t>(kSize.x) * kSize.y);
    Vec2i size;
    gl.backend->ReadPixelsBottomUp(pixels, size);
    recorder.SubmitFrame(std::move(pixels), size, true);
  }
  recorder.Finish();
  state.counters["waits"] = static_cast<double>(recorder.Waits());
}
BENCHMARK(BM_RecordMainThreadPerFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// Present when recording off screen: the frame stays in the framebuffer object the recorder reads,
// with no copy into the unseen window surface.
void BM_RecordPresentOffscreen(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  WindowOptions wo;
  wo.width = kSize.x;
  wo.height = kSize.y;
  wo.offscreen = true;
  WindowResult window = SdlScreen::Create(wo);
  if (!window.Ok()) return state.SkipWithError(window.error.c_str());
  GlBackendOptions go;
  go.target = FrameTarget::Framebuffer;
  go.copyToOffscreenWindow = false;
  GlBackendResult gl = GlBackend::Create(*window.window, go);
  if (!gl.Ok()) return state.SkipWithError(gl.error.c_str());
  DrawList list;
  ViewCmd view;
  view.viewProjection = Mat4::Ortho(0, kSize.x, 0, kSize.y, -10, 10);
  list.commands.emplace_back(view);
  gl.backend->Execute(list);
  glFinish();
  for (auto _ : state) {
    gl.backend->Present();
    glFinish();
  }
}
BENCHMARK(BM_RecordPresentOffscreen)->Unit(benchmark::kMillisecond)->UseRealTime();

// A portrait frame of a real picture with a piece-sized square gliding over it, as in a solve.
std::vector<std::vector<Rgba8>> GameLikeFrames(int count) {
  Texture picture(kSize.x, kSize.y, {200, 180, 255, 255});
  std::ifstream in(std::filesystem::path(JIGSWAP_SOURCE_DIR) / "assets/PuzzleImages/Color/2.jpg", std::ios::binary);
  std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  if (auto decoded = DecodeImage(bytes)) {
    for (int y = 0; y < kSize.y; ++y)
      for (int x = 0; x < kSize.x; ++x)
        picture.SetPixel(x, y, decoded->Pixels()[(y % decoded->Height()) * decoded->Width() + x % decoded->Width()]);
  }
  std::vector<std::vector<Rgba8>> frames;
  for (int i = 0; i < count; ++i) {
    std::vector<Rgba8> f = picture.Pixels();
    const int ox = 100 + i * 9, oy = 300 + i * 13;
    for (int y = 0; y < 300; ++y)
      for (int x = 0; x < 300; ++x)
        f[static_cast<size_t>(oy + y) * kSize.x + ox + x] =
            picture.Pixels()[static_cast<size_t>(y + 900) * kSize.x + x + 500];
    frames.push_back(std::move(f));
  }
  return frames;
}

void BM_RecordEncodeFramesPerSecond(benchmark::State& state) {
  const auto frames = GameLikeFrames(60);
  const std::string path = (std::filesystem::temp_directory_path() / "jigswap_record_bench.mp4").string();
  const std::vector<int16_t> sound(735 * 2, 1000);  // one 1/60 s of stereo
  int64_t encoded = 0;
  for (auto _ : state) {
    VideoFormat format;
    format.size = kSize;
    auto sink = OpenMp4VideoSink(path, format);
    if (!sink) return state.SkipWithError(sink.Error().c_str());
    for (int i = 0; i < 120; ++i) {
      const auto& f = frames[i % frames.size()];
      (*sink)->WriteVideo({f.data(), kSize, false}, i);
      (*sink)->WriteAudio(sound);
    }
    (*sink)->Finish();
    encoded += 120;
  }
  std::filesystem::remove(path);
  state.counters["fps"] = benchmark::Counter(static_cast<double>(encoded), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RecordEncodeFramesPerSecond)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

}  // namespace
}  // namespace jig
