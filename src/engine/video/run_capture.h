// RunCapture: films a running game. Call AfterFrame(dt) after each frame is drawn: it reads the frame
// back from the render backend, hands it to a VideoRecorder (encoding runs on its worker thread) and
// mixes the sounds the game started during that frame (AudioMixdown, fed through the engine context's
// audio listener) into the sound track for the same stretch of game time. At 30 fps every second
// 1/60 s game frame is kept; the sound covers every frame. Finish() (or the destructor) completes it.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/audio/audio_mixdown.h"
#include "engine/video/video_recorder.h"
#include "engine/video/video_sink.h"

namespace jig {

class RenderBackend;
class World;

struct CaptureOptions {
  VideoFormat format;
  float gameFrameSeconds = 1.0f / 60.0f;  // the game's fixed frame time
  size_t queueFrames = 4;                 // frames that may wait for the encoder
};

class RunCapture {
 public:
  RunCapture(World& world, RenderBackend& backend, std::unique_ptr<VideoSink> sink, const CaptureOptions& options);
  ~RunCapture();
  RunCapture(const RunCapture&) = delete;
  RunCapture& operator=(const RunCapture&) = delete;

  void AfterFrame(float deltaSeconds);
  // Whether the coming frame goes into the video: at 30 fps every second one is dropped, so a run
  // that shows nothing else need not draw it.
  bool FilmsNextFrame() const { return gameFrames % frameStride == 0; }
  // Stops listening to the game and completes the file; the first error of the recording, if any.
  std::optional<std::string> Finish();

  int64_t GameFrames() const { return gameFrames; }
  const VideoRecorder& Recorder() const { return recorder; }
  const VideoFormat& Format() const { return options.format; }

 private:
  World& world;
  RenderBackend& backend;
  CaptureOptions options;
  VideoRecorder recorder;
  AudioMixdown mixdown;
  int frameStride = 1;
  int64_t gameFrames = 0;
  double gameSeconds = 0;
  int64_t samplesMixed = 0;
  bool listening = false;
  bool readFailedSaid = false;
  bool failureSaid = false;
  std::optional<std::optional<std::string>> finished;
};

}  // namespace jig
