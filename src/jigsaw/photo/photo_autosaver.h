// Writes a puzzle's table to its save off the main thread (an own-photo or a classic puzzle): the frame that ends a drop only
// hands over a copy of the table; a worker writes it in one transaction. Tables handed over while a
// write is running are never lost: the newest waits and is written next (older waiting ones are
// superseded, since a table is the whole state). Flush() waits for everything handed over.
// A write that fails (a full disk) leaves the table in memory; the next Submit writes the newer
// table, so freeing space loses nothing. Failures are handed to the main thread by TakeFailure().
//   PhotoAutosaver saver(store, id);  saver.Submit(CapturePhotoTable(attach), elapsed);
//   PhotoAutosaver classic([&](const AutosaveJob& job) { return store.SaveClassic(...); });
#pragma once
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "jigsaw/photo/photo_puzzle.h"
#include "jigsaw/photo/photo_save_store.h"

namespace jig {

// One table handed over: the whole state of the puzzle at that moment.
struct AutosaveJob {
  PhotoTableState table;
  double elapsed = 0;
  int helpsUsed = 0;  // classic puzzles only
};

class PhotoAutosaver {
 public:
  using Write = std::function<Result<bool>(const AutosaveJob&)>;
  // An own-photo puzzle: each table goes to save `saveId` of `store`.
  PhotoAutosaver(PhotoSaveStore& store, int64_t saveId);
  // Any save: `write` runs on the worker, one call per table.
  explicit PhotoAutosaver(Write write);
  ~PhotoAutosaver();  // writes what is still waiting
  PhotoAutosaver(const PhotoAutosaver&) = delete;
  PhotoAutosaver& operator=(const PhotoAutosaver&) = delete;

  void Submit(PhotoTableState table, double elapsed, int helpsUsed = 0);
  void Flush();
  int WritesDone() const;
  // Every table handed over is written (or its write failed): nothing waits and nothing runs.
  bool AllWritten() const;
  // The error of the newest failed write not yet taken; nothing once a later write succeeded.
  std::optional<std::string> TakeFailure();
  // Runs on the worker just before each write (tests hold a write open with it).
  std::function<void()> beforeWrite;

 private:
  void Work();

  const Write write;
  mutable std::mutex mutex;
  std::condition_variable wake, idle;
  std::optional<AutosaveJob> pending;
  bool writing = false;
  bool stopping = false;
  int writesDone = 0;
  std::optional<std::string> failure;
  std::thread worker;
};

}  // namespace jig
