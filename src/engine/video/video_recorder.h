// VideoRecorder: hands frames and sound to a VideoSink on a worker thread of its own, so encoding runs
// beside the game instead of inside its frame. The queue is bounded: when the encoder falls behind,
// SubmitFrame waits for room rather than dropping a frame, so the video stays smooth. Pixel buffers
// come back for reuse (TakeBuffer), which keeps 8 MB allocations out of the frame. Finish() (also run
// by the destructor) drains the queue and completes the file; a sink error ends the recording quietly
// for the game and is reported once by Finish() and Error().
#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/video/video_sink.h"

namespace jig {

class VideoRecorder {
 public:
  explicit VideoRecorder(std::unique_ptr<VideoSink> sink, size_t queueFrames = 4);
  ~VideoRecorder();
  VideoRecorder(const VideoRecorder&) = delete;
  VideoRecorder& operator=(const VideoRecorder&) = delete;

  // A buffer of `pixels` entries to read a frame into (contents undefined).
  std::vector<Rgba8> TakeBuffer(size_t pixels);
  // Queues the next frame; waits while `queueFrames` frames are already waiting.
  void SubmitFrame(std::vector<Rgba8> pixels, Vec2i size, bool bottomUp);
  // Queues the sound that goes with the frames submitted so far.
  void SubmitAudio(std::vector<int16_t> samples);
  // Encodes everything queued and completes the file; the first error of the recording, if any.
  // Later calls give the same answer.
  std::optional<std::string> Finish();

  bool Failed() const;
  std::optional<std::string> Error() const;
  int64_t FramesSubmitted() const { return framesSubmitted; }
  // How often, and how long in all, the game waited for the encoder.
  int64_t Waits() const { return waits; }
  double WaitSeconds() const { return waitSeconds; }

 private:
  struct Item {
    std::vector<Rgba8> pixels;  // empty for sound
    Vec2i size;
    bool bottomUp = false;
    int64_t index = 0;
    std::vector<int16_t> samples;
  };
  void Work();

  std::unique_ptr<VideoSink> sink;
  const size_t queueFrames;
  mutable std::mutex mutex;
  std::condition_variable wake;     // the worker: items or the end
  std::condition_variable hasRoom;  // the game: a queued frame was taken
  std::deque<Item> queue;
  size_t queuedFrames = 0;
  std::vector<std::vector<Rgba8>> spare;
  bool ending = false;
  std::optional<std::string> error;
  std::optional<std::optional<std::string>> finished;
  int64_t framesSubmitted = 0;
  int64_t waits = 0;
  double waitSeconds = 0;
  std::thread worker;
};

}  // namespace jig
