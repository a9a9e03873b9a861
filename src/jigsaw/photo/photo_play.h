// PhotoPlay: an own-photo jigsaw from start to finish, on the object "Controller" beside MovePieces,
// and the table's host there (its sounds, its completion). It opens the photo (or the save it resumes),
// cuts and builds the puzzle, scatters or restores the table, lets MovePieces play it, saves the table
// after every drop that changed it, and on completion removes the save and shows the time and count.
//   auto* play = controller->AddComponent<PhotoPlay>(); play->photoPath = path; play->pieces = 1000;
#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/material.h"
#include "jigsaw/table/photo_piece_index.h"
#include "jigsaw/table/table_host.h"
#include "jigsaw/photo/photo_puzzle.h"
#include "jigsaw/photo/photo_save_store.h"
#include "jigsaw/photo/photo_save_trouble.h"

namespace jig {

class AttachPieces;
class AudioSource;
class MovePieces;
class PhotoAutosaver;
class TableCamera;
class PhotoSaveStore;
class SceneObject;
class SpriteRenderer;
class Text;

class PhotoPlay final : public TableHost {
  JIG_COMPONENT(PhotoPlay)

 public:
  PhotoPlay();
  ~PhotoPlay() override;

  // What to play: a photo file, or (resume) the save `resumeId` (0: the latest).
  std::string photoPath;
  int pieces = 96;
  uint64_t seed = 0;  // 0: drawn at random (the save keeps it)
  bool resume = false;
  int64_t resumeId = 0;
  // The save trouble toast's words in the scene's language (English when unset).
  WordsFor wordsFor;

  // Scene references.
  Ref<MovePieces> movePieces;
  Ref<AudioSource> joinSound, placeSound, completeSound;
  Ref<TableCamera> cameraControl;
  Ref<SceneObject> board;          // the felt under the puzzle, sized to it here
  Ref<SceneObject> completePanel;  // shown on completion
  Ref<Text> completeInfo;
  Ref<SceneObject> messagePanel;  // shown when the photo or the save cannot be opened
  Ref<Text> messageText;
  Ref<Text> progressText;  // "placed / total"
  Ref<SceneObject> edgeTick;
  Ref<SpriteRenderer> preview;  // the photo behind the board
  Ref<SceneObject> previewTick;

  // State.
  Ref<SceneObject> puzzleRoot;
  Ref<AttachPieces> attachPieces;
  bool edgesOnly = false;
  bool completed = false;
  int helpsUsed = 0;  // the photo behind the board and the edge filter, each time they are turned on
  double elapsed = 0;
  int64_t saveId = 0;
  std::string message;

  void OnStart() override;
  void OnUpdate() override;
  void OnDestroy() override;
  void Describe(Inspector& in) override;

  // The table's host: own-photo puzzles keep no completion record.
  AudioSource* JoinSound() const override;
  AudioSource* PlaceSound() const override;
  AudioSource* CompleteSound() const override;
  std::optional<int> RecordedPicture() const override { return std::nullopt; }
  void PuzzleCompleted(AttachPieces& puzzle) override;

  // Buttons.
  void FitView();
  // FIND: pulses the loose pieces, brings hidden ones out, frames the last few.
  void FindPieces();
  void ToggleEdgeFilter();
  void TogglePreview();
  // Hides or shows every loose piece that is not on the picture's border.
  void SetEdgeFilter(bool on);
  // Re-reads where the loose pieces lie for picking (after moving pieces outside a drop).
  void RefreshPieceIndex();
  // Saves the table and the time played now and waits for the write (before leaving the scene).
  void FlushSave();

  PhotoCutPlan Plan() const { return plan; }
  // The loose piece under a screen point, through the table's index.
  std::optional<RaycastHit> PickAt(Vec2 screen);
  std::optional<RaycastHit> PickRay(const Ray& ray);

 private:
  bool Open();
  void Refuse(const std::string& text);
  void LayOut();
  void Completed();
  void UpdateProgress();
  // Hands the table to the autosaver, or makes the save first when making it failed before.
  void SaveTable(const PhotoTableState& table);
  bool CreateSave(const PhotoTableState& table);
  void ReportSaveFailures();

  enum class Stage { Opening, WaitingForSetUp, Playing, Done, Refused };
  Stage stage = Stage::Opening;
  PhotoCutPlan plan;
  PhotoTableState restoreTable;
  PhotoSave newSave;
  PhotoTableState lastSaved;
  MaterialPtr picture;
  std::shared_ptr<PhotoSaveStore> store;
  std::filesystem::path saveFolder;
  bool readOnlyData = false;  // another game holds the data folder: play, never write
  std::shared_ptr<PhotoAutosaver> autosaver;
  bool wasHolding = false;
  int seenRevision = 0;  // the table history's, as last saved
  std::shared_ptr<PhotoPieceIndex> index = std::make_shared<PhotoPieceIndex>();
  bool indexStale = true;
};

}  // namespace jig
