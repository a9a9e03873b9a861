// ClassicTableSaver: keeps the classic puzzle in progress, on the object "Controller" beside
// ControlUI. After every drop that changed the table it hands a copy of it (with the time played and
// the helps used) to a worker that writes it to the puzzle saves (PhotoSaveStore, one row per picture,
// one transaction per write); a failed write is told as a toast and the next drop writes again. The
// controller asks it which pictures have a puzzle in progress, for the save of one, and ends a save
// when the puzzle is finished or abandoned.
//   saver->Track(picture, difficulty);  ...  saver->Leave();  or  saver->Abandon();
#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "jigsaw/photo/photo_save_store.h"
#include "jigsaw/photo/photo_save_trouble.h"

namespace jig {

class ControlUI;
class MovePieces;
class PhotoAutosaver;

// The helps a classic puzzle has used (ClassicSave::helpsUsed).
enum ClassicHelp : int { kHelpSort = 1, kHelpSortBorders = 2, kHelpGuide = 4, kHelpSpread = 8 };

class ClassicTableSaver final : public Component {
  JIG_COMPONENT_NO_CLONE(ClassicTableSaver)

 public:
  ClassicTableSaver();
  ~ClassicTableSaver() override;

  Ref<ControlUI> controlUI;
  Ref<MovePieces> movePieces;

  void OnStart() override;
  void OnUpdate() override;
  void OnDestroy() override;
  void Describe(Inspector& in) override;

  // The picture list the saves belong to ("" for the built-in pictures; a daily puzzle's own
  // "daily:YYYY-MM-DD", which no picture list address can be).
  std::string Source() const;
  static constexpr std::string_view kDailySourcePrefix = "daily:";
  static std::string DailySource(int day);
  // The day of a daily's source; none for any other source.
  static std::optional<int> DailyOfSource(std::string_view source);
  // The pictures with a puzzle in progress.
  std::vector<int> InProgress();
  bool HasSave(int picture);
  // The save of `picture` when it can be continued at a known difficulty.
  std::optional<ClassicSave> Load(int picture);

  // The puzzle now on the table is picture `picture` at `difficulty`: its table is saved from now on
  // (at once, then after every drop).
  void Track(int picture, int difficulty);
  // Leaving to continue later: the table as it is now is written before this returns.
  void Leave();
  // The puzzle is finished or abandoned: its save is removed.
  void Abandon();
  bool Tracking() const { return tracking; }
  // Waits for the tables handed to the worker to be written.
  void Flush();

 private:
  // Opens the saves once; after a failure only `retry` (a new puzzle) tries again.
  bool OpenStore(bool retry = false);
  void Submit();
  void ReportFailures();
  // The save notices in the language table's words.
  WordsFor TroubleWords();
  ClassicSave Capture() const;

  std::shared_ptr<PhotoSaveStore> store;
  std::filesystem::path folder;
  std::unique_ptr<PhotoAutosaver> autosaver;
  bool openFailed = false;
  bool tracking = false;
  int picture = 0;
  int difficulty = 0;
  bool wasHolding = false;
  int seenRevision = 0;  // the table history's, as last saved
  PhotoTableState lastSaved;
  // Read each frame in play, for the last write when the scene goes (the controller may go first).
  double elapsedNow = 0;
  int helpsNow = 0;
};

}  // namespace jig
