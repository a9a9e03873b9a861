/*
 * Follows one puzzle at a time and passes snapshots of its table to a background writer. Track
 * starts the writer, OnUpdate submits again when a drop or a history step has changed the table,
 * and Leave or Abandon ends the tracking. Submit, Capture and lastSaved tie these together: the
 * last submitted table decides whether a new one is worth writing. Queries flush or check the
 * tracked state first, because the store can lag behind the writer.
 */
#include "jigsaw/panels/classic_table_saver.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/run/engine_context.h"
#include "jigsaw/packs/image_download_script.h"
#include "jigsaw/panels/control_ui.h"
#include "jigsaw/panels/language_text.h"
#include "jigsaw/photo/photo_autosaver.h"
#include "jigsaw/photo/photo_puzzle.h"
#include "jigsaw/photo/photo_save_trouble.h"
#include "jigsaw/table/attach_pieces.h"
#include "jigsaw/table/difficulty.h"
#include "jigsaw/table/move_pieces.h"
#include "jigsaw/table/table_history.h"
#include "shared/daily_play.h"
#include "shared/local_day.h"

namespace jig {

// Defined here, where PhotoAutosaver is a complete type; the header only declares it, and the
// unique_ptr member needs the full type to delete it.
ClassicTableSaver::ClassicTableSaver() = default;
ClassicTableSaver::~ClassicTableSaver() = default;

void ClassicTableSaver::OnStart() {
  if (!controlUI) controlUI = Object().GetComponent<ControlUI>();
  if (!movePieces) movePieces = Object().GetComponent<MovePieces>();
}

bool ClassicTableSaver::OpenStore(bool retry) {
  if (store) return true;
  if (openFailed && !retry) return false;
  // A world with no data folder (a test's) keeps nothing.
  const EngineContext& ctx = EngineContext::Of(GetWorld());
  if (ctx.dataDir.empty()) return false;
  folder = ctx.dataDir;
  auto opened = PhotoSaveStore::Open(folder / kPhotoSaveFile);
  // Remembered so that the queries, which call this often, neither reopen a failing file nor
  // report the same trouble each time.
  openFailed = !opened;
  if (!opened) {
    ReportSaveTrouble(GetWorld(), opened.Error(), folder, TroubleWords());
    return false;
  }
  store = std::move(*opened);
  return true;
}

std::string ClassicTableSaver::DailySource(int day) { return std::string(kDailySourcePrefix) + LocalDay::Format(day); }

std::optional<int> ClassicTableSaver::DailyOfSource(std::string_view source) {
  // A source shorter than the prefix just compares unequal, since substr clips its length.
  if (source.substr(0, kDailySourcePrefix.size()) != kDailySourcePrefix) return std::nullopt;
  return LocalDay::Parse(source.substr(kDailySourcePrefix.size()));
}

std::string ClassicTableSaver::Source() const {
  // A daily keeps its own save, apart from the same picture's classic puzzle.
  if (const DailyPlay* daily = GetWorld().FindService<DailyPlay>(); daily && daily->Playing(DailyGame::Jigsaw)) {
    return DailySource(daily->active->day);
  }
  const ImageDownloadScript* downloader = controlUI ? controlUI->imageDownloadScript.Get() : nullptr;
  return downloader ? downloader->textURL : std::string();
}

std::vector<int> ClassicTableSaver::InProgress() {
  if (!OpenStore()) return {};
  return store->ClassicInProgress(Source());
}

bool ClassicTableSaver::HasSave(int n) {
  // The tracked picture counts at once, even if its first row is still waiting to be written.
  if (tracking && n == picture) return true;
  for (int p : InProgress()) {
    if (p == n) return true;
  }
  return false;
}

std::optional<ClassicSave> ClassicTableSaver::Load(int n) {
  if (!OpenStore()) return std::nullopt;
  // Writes what is still queued, so the load reads the latest table and not an older row.
  if (autosaver) autosaver->Flush();
  auto save = store->LoadClassic(Source(), n);
  if (!save) {
    Log::Warning("Jigsaw: picture " + std::to_string(n) + "'s puzzle cannot be continued (" + save.Error() + ")");
    return std::nullopt;
  }
  // IsDifficulty comes first because the saved number then indexes kDifficulties. A save whose
  // grid differs from its difficulty's is refused.
  const bool fits = IsDifficulty(save->difficulty) &&
                    save->table.rows == kDifficulties[static_cast<size_t>(save->difficulty)].rows &&
                    save->table.columns == kDifficulties[static_cast<size_t>(save->difficulty)].columns;
  if (!fits) {
    Log::Warning("Jigsaw: picture " + std::to_string(n) + "'s save does not match its difficulty");
    return std::nullopt;
  }
  return std::move(*save);
}

// With no puzzle or no AttachPieces the table stays empty, which Submit takes as nothing to save.
// Elapsed time is world time less the start: 130 with a start at 100 gives 30.
ClassicSave ClassicTableSaver::Capture() const {
  ClassicSave save;
  save.source = Source();
  save.picture = picture;
  save.difficulty = difficulty;
  const SceneObject* root = controlUI ? controlUI->newPuzzle.Get() : nullptr;
  if (const AttachPieces* attach = root ? root->GetComponent<AttachPieces>() : nullptr) {
    save.table = CapturePhotoTable(*attach, Object().GetComponent<TableHistory>());
  }
  if (controlUI) {
    save.elapsed = static_cast<double>(GetWorld().GetTime().time - controlUI->startingTime);
    save.helpsUsed = controlUI->helpsUsed;
  }
  return save;
}

void ClassicTableSaver::Track(int n, int d) {
  if (autosaver) autosaver->Flush();
  picture = n;
  difficulty = d;
  // A new puzzle passes true, so an earlier failure to open does not stop saving for the rest of
  // the run.
  tracking = OpenStore(true);
  if (!tracking) return;
  // One worker per puzzle, which knows the puzzle's key; the last one's tables are written first.
  autosaver.reset();
  autosaver = std::make_unique<PhotoAutosaver>(
      [target = store, source = Source(), n, d](const AutosaveJob& job) {
        return target->SaveClassic({source, n, d, job.table, job.elapsed, job.helpsUsed});
      });
  // Starts from the present state, so the first update sees a drop only if a piece held now is let
  // go.
  wasHolding = movePieces && movePieces->isSelected;
  Submit();
}

void ClassicTableSaver::Submit() {
  if (!tracking || !autosaver) return;
  ClassicSave now = Capture();
  // An empty capture must not replace a good row.
  if (now.table.positions.empty()) return;
  // Copied before the move below empties the table; OnUpdate compares against it and OnDestroy
  // writes it again.
  lastSaved = now.table;
  autosaver->Submit(std::move(now.table), now.elapsed, now.helpsUsed);
}

WordsFor ClassicTableSaver::TroubleWords() {
  return [this](std::string_view key, std::string_view english) { return LanguageText(GetWorld(), key, english); };
}

// Write errors are collected here from the writer, so the notice is raised by the caller's thread
// and not by the worker.
void ClassicTableSaver::ReportFailures() {
  if (!autosaver) return;
  if (auto failure = autosaver->TakeFailure()) ReportSaveTrouble(GetWorld(), *failure, folder, TroubleWords());
}

void ClassicTableSaver::OnUpdate() {
  ReportFailures();
  if (tracking && controlUI) {
    elapsedNow = static_cast<double>(GetWorld().GetTime().time - controlUI->startingTime);
    helpsNow = controlUI->helpsUsed;
  }
  const bool holding = movePieces && movePieces->isSelected;
  // An undo or a redo changes the table as a drop does.
  const TableHistory* history = Object().GetComponent<TableHistory>();
  // Any difference in revision counts as a step. It is noted each frame, tracked or not, so old
  // steps do not trigger a save later.
  const bool stepped = history && history->revision != seenRevision;
  if (history) seenRevision = history->revision;
  if (tracking && ((wasHolding && !holding) || stepped)) {
    // The drop's attachment pass has run: the table is as it settled.
    const SceneObject* root = controlUI ? controlUI->newPuzzle.Get() : nullptr;
    const AttachPieces* attach = root ? root->GetComponent<AttachPieces>() : nullptr;
    // A completed puzzle is not saved again, and a piece put down with no change to the table
    // costs no write.
    if (attach && !attach->completed && !(CapturePhotoTable(*attach, history) == lastSaved)) Submit();
  }
  wasHolding = holding;
}

void ClassicTableSaver::Leave() {
  if (!tracking) return;
  // Must come before tracking is cleared, since Submit does nothing without it. The flush then
  // waits for the write, so its failure can be reported in this same call.
  Submit();
  tracking = false;
  if (autosaver) autosaver->Flush();
  ReportFailures();
}

void ClassicTableSaver::Flush() {
  if (autosaver) autosaver->Flush();
}

void ClassicTableSaver::Abandon() {
  const bool had = tracking;
  tracking = false;
  // Waits for queued writes before the removal; otherwise a late one could bring the row back.
  if (autosaver) autosaver->Flush();
  if (!had || !store) return;
  if (auto removed = store->RemoveClassic(Source(), picture); !removed) Log::Error("Jigsaw: " + removed.Error());
}

void ClassicTableSaver::OnDestroy() {
  // Every way out ends here (the window closed, the driver's quit, a stop signal): the time played
  // since the last drop counts too, with the table as last settled (a piece still held goes back).
  if (tracking && autosaver && !lastSaved.positions.empty()) autosaver->Submit(lastSaved, elapsedNow, helpsNow);
  autosaver.reset();  // writes what is waiting
  store.reset();
}

void ClassicTableSaver::Describe(Inspector& in) {
  in.Field("controlUI", controlUI);
  in.Field("movePieces", movePieces);
  in.Field("tracking", tracking);
  in.Field("picture", picture);
  in.Field("difficulty", difficulty);
  // With no writer there is nothing waiting, so this reads true.
  bool savesWritten = !autosaver || autosaver->AllWritten();
  in.Field("savesWritten", savesWritten);
}

}  // namespace jig
