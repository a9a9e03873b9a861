/*
 * Turns drawn game frames into pictures and sound for the recorder. AfterFrame first checks
 * whether the encoder has failed, then reads the picture back on every frameStride-th call, then
 * mixes sound up to the accumulated game time. The constructor installs the mixdown as the
 * context's audio listener, and Finish takes it out again before closing the recorder.
 */
#include "engine/video/run_capture.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_device.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/render_backend.h"
#include "engine/run/engine_context.h"

namespace jig {

RunCapture::RunCapture(World& w, RenderBackend& b, std::unique_ptr<VideoSink> sink, const CaptureOptions& o)
    : world(w),
      backend(b),
      options(o),
      recorder(std::move(sink), o.queueFrames),
      mixdown(o.format.audioRate, o.format.audioChannels) {
  const double perVideoFrame = 1.0 / std::max(1, options.format.fps);
  // At 30 fps with 1/60 s game frames the ratio is 2. The floor of 1 keeps the modulo in
  // AfterFrame from dividing by zero.
  frameStride = std::max(1, static_cast<int>(std::lround(perVideoFrame / options.gameFrameSeconds)));
  EngineContext& context = EngineContext::Of(world);
  context.audioListener = &mixdown;
  listening = true;
}

RunCapture::~RunCapture() { Finish(); }

void RunCapture::AfterFrame(float dt) {
  if (finished || failureSaid) return;
  if (recorder.Failed()) {
    // The game plays on; the end of the run reports the failure again and exits non-zero.
    failureSaid = true;
    Log::Error("Recording stopped: " + recorder.Error().value_or("the encoder failed"));
    return;
  }
  const EngineContext& context = EngineContext::Of(world);
  mixdown.SetMuted(context.audio && context.audio->IsMuted());

  if (gameFrames++ % frameStride == 0) {
    const Vec2i screen = backend.ScreenSize();
    std::vector<Rgba8> pixels = recorder.TakeBuffer(static_cast<size_t>(std::max(0, screen.x * screen.y)));
    Vec2i size;
    if (backend.ReadPixelsBottomUp(pixels, size)) {
      recorder.SubmitFrame(std::move(pixels), size, true);
    } else if (!readFailedSaid) {
      readFailedSaid = true;
      Log::Error("Recording: the frame could not be read back from the " + std::string(backend.Name()) + " backend");
    }
  }

  // Sound follows game time, so the track and the frames cannot drift apart.
  gameSeconds += std::max(0.0f, dt);
  // Working from the running total keeps rounding errors from piling up: at 44100 Hz the first
  // 1/60 s frame makes 735 samples due and the second 1470, of which 735 are new.
  const auto due = static_cast<int64_t>(std::llround(gameSeconds * mixdown.Rate()));
  if (due > samplesMixed) {
    std::vector<int16_t> samples;
    mixdown.Render(static_cast<size_t>(due - samplesMixed), samples);
    samplesMixed = due;
    recorder.SubmitAudio(std::move(samples));
  }
}

std::optional<std::string> RunCapture::Finish() {
  if (finished) return *finished;
  if (listening) {
    EngineContext& context = EngineContext::Of(world);
    // Clears the slot only while it still holds this mixdown, so a listener installed later is
    // kept.
    if (context.audioListener == &mixdown) context.audioListener = nullptr;
    listening = false;
  }
  finished = recorder.Finish();
  return *finished;
}

}  // namespace jig
