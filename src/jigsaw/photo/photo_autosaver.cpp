#include "jigsaw/photo/photo_autosaver.h"

#include "engine/core/log.h"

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
    if (!written) Log::Error("Autosave failed: " + written.Error());
    lock.lock();
    writing = false;
    ++writesDone;
    idle.notify_all();
  }
  idle.notify_all();
}

}  // namespace jig
