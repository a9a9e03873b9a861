#include "jigsaw/photo/photo_autosaver.h"

namespace jig {

PhotoAutosaver::PhotoAutosaver(PhotoSaveStore& store, int64_t saveId)
    : store(store), saveId(saveId), worker([this] { Work(); }) {}

PhotoAutosaver::~PhotoAutosaver() {
  {
    std::lock_guard lock(mutex);
    stopping = true;
  }
  wake.notify_all();
  worker.join();
}

void PhotoAutosaver::Submit(PhotoTableState table, double elapsed) {
  {
    std::lock_guard lock(mutex);
    pending = Job{std::move(table), elapsed};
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
    Job job = std::move(*pending);
    pending.reset();
    writing = true;
    lock.unlock();
    if (beforeWrite) beforeWrite();
    auto written = store.Update(saveId, job.table, job.elapsed);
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
