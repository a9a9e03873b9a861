/*
 * Passes the newest table to one worker thread through a single slot, pending. The mutex guards
 * that slot and the status fields; wake tells the worker of a job or of the end, and idle tells
 * Flush that a write has finished.
 */
#include "jigsaw/photo/photo_autosaver.h"

namespace jig {

PhotoAutosaver::PhotoAutosaver(PhotoSaveStore& store, int64_t saveId)
    : PhotoAutosaver([&store, saveId](const AutosaveJob& job) { return store.Update(saveId, job.table, job.elapsed); }) {}

// worker is the last member declared, so the thread starts only after the mutex, conditions and
// flags exist.
PhotoAutosaver::PhotoAutosaver(Write write) : write(std::move(write)), worker([this] { Work(); }) {}

PhotoAutosaver::~PhotoAutosaver() {
  {
    std::lock_guard lock(mutex);
    stopping = true;
  }
  wake.notify_all();
  worker.join();
}

void PhotoAutosaver::Submit(PhotoTableState table, double elapsed, int helpsUsed) {
  {
    std::lock_guard lock(mutex);
    pending = AutosaveJob{std::move(table), elapsed, helpsUsed};
  }
  wake.notify_all();
}

void PhotoAutosaver::Flush() {
  std::unique_lock lock(mutex);
  idle.wait(lock, [this] { return !pending && !writing; });
}

int PhotoAutosaver::WritesDone() const {
  std::lock_guard lock(mutex);
  return writesDone;
}

bool PhotoAutosaver::AllWritten() const {
  std::lock_guard lock(mutex);
  return !pending && !writing;
}

std::optional<std::string> PhotoAutosaver::TakeFailure() {
  std::lock_guard lock(mutex);
  std::optional<std::string> out;
  out.swap(failure);
  return out;
}

void PhotoAutosaver::Work() {
  std::unique_lock lock(mutex);
  for (;;) {
    wake.wait(lock, [this] { return pending.has_value() || stopping; });
    if (!pending) break;  // stopping with nothing left to write
    AutosaveJob job = std::move(*pending);
    pending.reset();
    // Set before unlocking: pending is already empty, so without this flag Flush would return
    // while the write still runs.
    writing = true;
    // Unlocked during the write, so Submit does not wait for the disk.
    lock.unlock();
    if (beforeWrite) beforeWrite();
    auto written = write(job);
    lock.lock();
    if (written) {
      failure.reset();
    } else {
      failure = written.Error();
    }
    writing = false;
    ++writesDone;
    idle.notify_all();
  }
  idle.notify_all();
}

}  // namespace jig
