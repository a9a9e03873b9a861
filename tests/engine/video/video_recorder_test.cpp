// The recorder's worker thread: a slow encoder makes the game wait instead of losing frames, frames
// and sound reach the file in the order they were made, pixel buffers are reused, and an encoder
// error ends the recording without ever blocking the game, reported once at the end.
#include "engine/video/video_recorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace jig {
namespace {

// Writes nothing; notes what it was given, slowly if asked, failing at a given frame if asked.
class NoteSink final : public VideoSink {
 public:
  struct Notes {
    std::mutex mutex;
    std::vector<std::string> calls;  // "v<index>:<first pixel's red>" or "a<first sample>"
    bool finished = false;
  };
  NoteSink(Notes& n, std::chrono::milliseconds delay, int failAt = -1) : notes(n), delay(delay), failAt(failAt) {}

  std::optional<std::string> WriteVideo(const VideoFrameView& frame, int64_t index) override {
    std::this_thread::sleep_for(delay);
    std::lock_guard lock(notes.mutex);
    notes.calls.push_back("v" + std::to_string(index) + ":" + std::to_string(frame.pixels[0].r));
    if (index == failAt) return "disk full";
    return std::nullopt;
  }
  std::optional<std::string> WriteAudio(std::span<const int16_t> samples) override {
    std::lock_guard lock(notes.mutex);
    notes.calls.push_back("a" + std::to_string(samples[0]));
    return std::nullopt;
  }
  std::optional<std::string> Finish() override {
    std::lock_guard lock(notes.mutex);
    notes.finished = true;
    return std::nullopt;
  }

 private:
  Notes& notes;
  std::chrono::milliseconds delay;
  int failAt;
};

void Submit(VideoRecorder& recorder, int frame) {
  std::vector<Rgba8> pixels = recorder.TakeBuffer(16);
  pixels[0].r = static_cast<uint8_t>(frame);
  recorder.SubmitFrame(std::move(pixels), {4, 4}, false);
  recorder.SubmitAudio({static_cast<int16_t>(frame)});
}

TEST(VideoRecorder, ASlowEncoderMakesTheGameWaitAndLosesNothing) {
  NoteSink::Notes notes;
  VideoRecorder recorder(std::make_unique<NoteSink>(notes, std::chrono::milliseconds(5)), 2);
  for (int i = 0; i < 20; ++i) Submit(recorder, i);
  EXPECT_GT(recorder.Waits(), 0);  // 20 frames at 5 ms each cannot queue in 2 places
  EXPECT_EQ(recorder.Finish(), std::nullopt);
  std::vector<std::string> expected;
  for (int i = 0; i < 20; ++i) {
    expected.push_back("v" + std::to_string(i) + ":" + std::to_string(i));
    expected.push_back("a" + std::to_string(i));
  }
  EXPECT_EQ(notes.calls, expected);
  EXPECT_TRUE(notes.finished);
  EXPECT_EQ(recorder.FramesSubmitted(), 20);
}

TEST(VideoRecorder, BuffersComeBackForTheNextFrames) {
  NoteSink::Notes notes;
  VideoRecorder recorder(std::make_unique<NoteSink>(notes, std::chrono::milliseconds(0)), 2);
  std::vector<Rgba8> first = recorder.TakeBuffer(1000);
  const Rgba8* memory = first.data();
  recorder.SubmitFrame(std::move(first), {10, 100}, true);
  // Once the worker is done with it, the same memory is handed out again.
  bool reused = false;
  for (int i = 0; i < 200 && !reused; ++i) {
    std::vector<Rgba8> next = recorder.TakeBuffer(1000);
    reused = next.data() == memory;
    if (!reused) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_TRUE(reused);
}

TEST(VideoRecorder, AnEncoderErrorEndsTheRecordingWithoutBlocking) {
  NoteSink::Notes notes;
  VideoRecorder recorder(std::make_unique<NoteSink>(notes, std::chrono::milliseconds(1), 3), 1);
  // After the failure nothing more is encoded and submitting never waits for room again.
  for (int i = 0; i < 50; ++i) Submit(recorder, i);
  EXPECT_EQ(recorder.Finish(), std::optional<std::string>("disk full"));
  EXPECT_EQ(recorder.Finish(), std::optional<std::string>("disk full"));  // the same answer later
  EXPECT_TRUE(recorder.Failed());
  std::lock_guard lock(notes.mutex);
  EXPECT_NE(std::find(notes.calls.begin(), notes.calls.end(), "v3:3"), notes.calls.end());
  for (const std::string& call : notes.calls) EXPECT_NE(call, "v4:4") << "nothing is encoded after the error";
  EXPECT_TRUE(notes.finished) << "the file is still completed as far as it got";
}

}  // namespace
}  // namespace jig
