/*
 * Passes frames and sound through one mutex-guarded queue to a worker thread, which writes them in
 * the order they were submitted. Pixel buffers circulate: TakeBuffer hands one out, SubmitFrame
 * moves it into the queue, and Work puts it in spare afterwards. The first sink error is kept;
 * from then on submissions are dropped and Work empties the queue without writing.
 */
#include "engine/video/video_recorder.h"

#include <chrono>

namespace jig {

// The thread starts here and Work uses the mutex, queue and conditions at once, so worker must
// stay the last member declared. A queue size of 0 becomes 1, as SubmitFrame would otherwise wait
// for room that never comes.
VideoRecorder::VideoRecorder(std::unique_ptr<VideoSink> s, size_t q)
    : sink(std::move(s)), queueFrames(q < 1 ? 1 : q), worker([this] { Work(); }) {}

VideoRecorder::~VideoRecorder() { Finish(); }

std::vector<Rgba8> VideoRecorder::TakeBuffer(size_t pixels) {
  std::vector<Rgba8> buffer;
  {
    std::lock_guard lock(mutex);
    if (!spare.empty()) {
      buffer = std::move(spare.back());
      spare.pop_back();
    }
  }
  // The encoder's converter reads whole vectors and may run a little past the last row.
  buffer.reserve(pixels + 16);
  buffer.resize(pixels);
  return buffer;
}

void VideoRecorder::SubmitFrame(std::vector<Rgba8> pixels, Vec2i size, bool bottomUp) {
  std::unique_lock lock(mutex);
  if (error || ending) return;
  if (queuedFrames >= queueFrames) {
    ++waits;
    const auto start = std::chrono::steady_clock::now();
    // The error test releases the game if the encoder fails during the wait.
    hasRoom.wait(lock, [this] { return queuedFrames < queueFrames || error.has_value(); });
    waitSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (error) return;
  }
  queue.push_back(Item{std::move(pixels), size, bottomUp, framesSubmitted++, {}});
  ++queuedFrames;
  wake.notify_one();
}

void VideoRecorder::SubmitAudio(std::vector<int16_t> samples) {
  if (samples.empty()) return;
  std::lock_guard lock(mutex);
  if (error || ending) return;
  Item item;
  item.samples = std::move(samples);
  queue.push_back(std::move(item));
  wake.notify_one();
}

void VideoRecorder::Work() {
  std::unique_lock lock(mutex);
  for (;;) {
    wake.wait(lock, [this] { return !queue.empty() || ending; });
    // Ending alone does not stop the loop: items still queued are taken first.
    if (queue.empty()) break;
    Item item = std::move(queue.front());
    queue.pop_front();
    const bool failed = error.has_value();
    // The sink runs unlocked so that the game can go on queueing during a slow write.
    lock.unlock();
    std::optional<std::string> problem;
    if (!failed && !item.pixels.empty()) {
      problem = sink->WriteVideo({item.pixels.data(), item.size, item.bottomUp}, item.index);
    } else if (!failed) {
      problem = sink->WriteAudio(item.samples);
    }
    lock.lock();
    if (problem && !error) error = std::move(problem);
    if (!item.pixels.empty()) {
      --queuedFrames;
      if (spare.size() < queueFrames + 1) spare.push_back(std::move(item.pixels));
      hasRoom.notify_all();
    }
  }
}

std::optional<std::string> VideoRecorder::Finish() {
  {
    std::lock_guard lock(mutex);
    if (finished) return *finished;
    ending = true;
  }
  wake.notify_all();
  // The mutex is released before the join because Work needs it to drain the queue. Joining before
  // the sink's Finish keeps two threads from using the sink at once.
  if (worker.joinable()) worker.join();
  std::optional<std::string> closing = sink->Finish();
  std::lock_guard lock(mutex);
  if (closing && !error) error = std::move(closing);
  finished = error;
  return error;
}

bool VideoRecorder::Failed() const {
  std::lock_guard lock(mutex);
  return error.has_value();
}

std::optional<std::string> VideoRecorder::Error() const {
  std::lock_guard lock(mutex);
  return error;
}

}  // namespace jig
