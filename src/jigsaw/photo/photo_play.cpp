#include "jigsaw/photo/photo_play.h"

#include <filesystem>
#include <random>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/io/image_codec.h"
#include "engine/io/picture_fit.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/run/engine_context.h"
#include "engine/run/translations.h"
#include "engine/ui/text.h"
#include "jigsaw/table/attach_pieces.h"
#include "jigsaw/table/completion_card.h"
#include "jigsaw/table/jigsaw_names.h"
#include "jigsaw/table/find_pieces.h"
#include "jigsaw/table/move_pieces.h"
#include "jigsaw/table/table_history.h"
#include "jigsaw/photo/photo_autosaver.h"
#include "jigsaw/table/play_time.h"
#include "jigsaw/table/table_camera.h"
#include "jigsaw/photo/photo_save_store.h"
#include "jigsaw/photo/photo_resume.h"
#include "jigsaw/photo/photo_save_trouble.h"
#include "jigsaw/photo/photo_source.h"
#include "shared/local_day.h"
#include "shared/play_stats.h"

namespace jig {
namespace {

constexpr int kThumbnailSide = 256;
constexpr int kPictureQuality = 88;

}  // namespace

PhotoPlay::PhotoPlay() = default;
PhotoPlay::~PhotoPlay() = default;

void PhotoPlay::Refuse(const std::string& text) {
  message = text;
  stage = Stage::Refused;
  Log::Error("Photo puzzle: " + text);
  // Refusals are made in English; shown in the player's language when the table has the text.
  const Translations& tr = Translations::Of(GetWorld());
  const std::string key = tr.KeyOfEnglish(text);
  if (messageText) messageText->text = key.empty() ? text : tr.Get(key);
  if (messagePanel) messagePanel->SetActive(true);
}

bool PhotoPlay::Open() {
  World& world = GetWorld();
  const EngineContext& ctx = EngineContext::Of(world);
  saveFolder = ctx.dataDir.empty() ? std::filesystem::path(".") : std::filesystem::path(ctx.dataDir);
  readOnlyData = ctx.dataReadOnly;
  // Another game's folder: a new puzzle never touches its saves; a resumed one only reads them.
  auto opened = readOnlyData && !resume ? Result<std::unique_ptr<PhotoSaveStore>>(Failure{"read-only run"})
                                        : PhotoSaveStore::Open(saveFolder / kPhotoSaveFile);
  if (opened) {
    store = std::move(*opened);
  } else if (!resume && !readOnlyData) {
    // Play on without saving rather than refuse the photo; the next drop tries the store again.
    ReportSaveTrouble(world, opened.Error(), saveFolder, wordsFor);
  } else {
    Log::Error(opened.Error());
  }

  Texture photo;
  PhotoSave save;
  if (resume) {
    if (!store) {
      Refuse(ResumeStoreRefusal(opened.Error()));
      return false;
    }
    auto resumed = LoadResumableSave(*store, resumeId);
    if (!resumed) {
      Refuse(resumed.Error());
      return false;
    }
    save = std::move(resumed->save);
    photo = std::move(resumed->picture);
    saveId = save.id;
    photoPath = save.photoPath;
    pieces = save.pieces;
    seed = save.seed;
    elapsed = save.elapsed;
    restoreTable = save.table;
  } else {
    auto loaded = LoadPhotoFile(photoPath);
    if (!loaded) {
      Refuse(loaded.Error());
      return false;
    }
    photo = std::move(*loaded);
    if (seed == 0) seed = std::random_device{}() | 1u;
  }

  pieces = NearestPhotoPieceCount(pieces);
  const int asked = pieces;
  // A fresh cut of a small photo gets fewer, larger pieces; a saved one keeps the cut it was played with.
  if (!resume) pieces = FittingPhotoPieceCount(photo.Width(), photo.Height(), pieces);
  plan = MakePhotoCutPlan(photo.Width(), photo.Height(), pieces, seed);
  if (!PhotoGridFits(plan.grid, photo.Width(), photo.Height())) {
    Refuse(ThinPhotoRefusal(pieces));
    return false;
  }
  if (resume && (plan.grid.columns != restoreTable.columns || plan.grid.rows != restoreTable.rows)) {
    Refuse("The saved puzzle does not match its picture.");
    return false;
  }

  if (!resume) {
    save.photoPath = std::filesystem::absolute(photoPath).string();
    if (auto jpeg = EncodeJpeg(photo, kPictureQuality)) save.picture = std::move(*jpeg);
    if (auto thumb = EncodeJpeg(ScaleToFit(photo, kThumbnailSide), 80)) save.thumbnail = std::move(*thumb);
    save.pieces = pieces;
    save.seed = seed;
  }

  auto texture = std::make_shared<Texture>(std::move(photo));
  texture->name = "Photo";
  // GL keeps the photo, so the CPU copy can go; a re-upload or a reader decodes it again. A resumed
  // game's pixels are its saved picture's.
  texture->SetPixelSource(PhotoPixelSource(resume ? std::filesystem::path{} : std::filesystem::path{photoPath},
                                           save.picture, texture->Width(), texture->Height()));
  picture = std::make_shared<Material>();
  picture->name = "PhotoPicture";
  picture->mainTexture = texture;
  SceneObject* root = BuildPhotoPuzzle(world, plan, picture);
  puzzleRoot = root;
  attachPieces = root->GetComponent<AttachPieces>();

  if (!resume) newSave = std::move(save);
  if (board) {
    const Vec2 size = plan.BoardSize();
    for (Transform* child : board->GetTransform().Children()) {
      if (auto* r = child->Object().GetComponent<SpriteRenderer>()) {
        const float rim = child->Object().Name() == "Frame" ? 0.12f : 0;
        r->SetSize({size.x + rim, size.y + rim});
      }
    }
    if (preview) {
      preview->sprite = Sprite::Create(texture);
      preview->SetSize(size);
    }
  }
  Log::Info("Photo puzzle: " + std::to_string(plan.grid.Pieces()) + " pieces (" + std::to_string(plan.grid.columns) +
            " x " + std::to_string(plan.grid.rows) + ") for the " + std::to_string(asked) + " asked, seed " +
            std::to_string(seed));
  return true;
}

void PhotoPlay::OnStart() {
  if (!movePieces) movePieces = Object().GetComponent<MovePieces>();
  if (completePanel) completePanel->SetActive(false);
  if (messagePanel) messagePanel->SetActive(false);
  if (Open()) stage = Stage::WaitingForSetUp;
}

void PhotoPlay::LayOut() {
  AttachPieces& attach = *attachPieces;
  if (resume) {
    if (!ApplyPhotoTable(attach, restoreTable)) {
      Refuse("The saved puzzle does not match its picture.");
      return;
    }
    lastSaved = restoreTable;
  } else {
    ScatterAroundBoard(attach, plan.BoardSize(), seed);
  }
  if (movePieces) {
    movePieces->attachPieces = attachPieces;
    movePieces->zPos = 0;
    movePieces->isPuzzlePlaying = true;
    Ref<PhotoPlay> self(this);
    movePieces->pick = [self](const Ray& ray) -> std::optional<RaycastHit> {
      return self ? self->PickRay(ray) : std::nullopt;
    };
  }
  if (!resume && store && !readOnlyData) {
    // The first save holds the picture and the scattered table; each drop then rewrites the table.
    lastSaved = CapturePhotoTable(attach);
    CreateSave(lastSaved);
  }
  if (store && saveId && !readOnlyData) autosaver = std::make_shared<PhotoAutosaver>(*store, saveId);
  // A resumed table takes up the history saved with it (none in older saves).
  if (auto* history = Object().GetComponent<TableHistory>()) {
    history->Clear();
    if (resume) history->Resume(restoreTable.history);
  }
  index->Rebuild(attach);
  indexStale = false;
  if (cameraControl) {
    Ref<PhotoPlay> self(this);
    cameraControl->pieceUnder = [self](Vec2 screen) { return self && self->PickAt(screen).has_value(); };
  }
  FitView();
  UpdateProgress();
  stage = Stage::Playing;
  if (attach.unplacedPieces.empty()) Completed();
}

void PhotoPlay::OnUpdate() {
  if (stage == Stage::WaitingForSetUp) {
    // AttachPieces records the solved layout on the root's first frame; scatter only after that.
    if (attachPieces && attachPieces->puzzleWidth > 0) LayOut();
    return;
  }
  if (stage != Stage::Playing) return;
  ReportSaveFailures();
  elapsed += GetWorld().GetTime().deltaTime;
  const bool holding = movePieces && movePieces->isSelected;
  // An undo or a redo changes the table as a drop does: saved, counted and indexed alike.
  const TableHistory* history = Object().GetComponent<TableHistory>();
  const bool stepped = history && history->revision != seenRevision;
  if (history) seenRevision = history->revision;
  if (stepped && edgesOnly) SetEdgeFilter(true);  // an unplaced inner piece steps aside again
  if (((wasHolding && !holding) || stepped) && attachPieces) {
    PhotoTableState now = CapturePhotoTable(*attachPieces, history);
    if (!(now == lastSaved)) {
      SaveTable(now);
      lastSaved = std::move(now);
    }
    UpdateProgress();
  }
  if (((wasHolding && !holding) || stepped) && attachPieces) {
    // After the drop's attachment pass, so the next press finds every piece where it now lies.
    index->Rebuild(*attachPieces);
    indexStale = false;
  } else if (holding) {
    indexStale = true;  // the held pieces move; a press during the hold rebuilds first
  }
  wasHolding = holding;
}

bool PhotoPlay::CreateSave(const PhotoTableState& table) {
  newSave.table = table;
  newSave.elapsed = elapsed;
  auto id = store->Create(newSave);
  if (!id) {
    // Kept with its picture: the next drop tries again, so freeing space still saves this puzzle.
    ReportSaveTrouble(GetWorld(), id.Error(), saveFolder, wordsFor);
    return false;
  }
  saveId = *id;
  newSave = {};
  return true;
}

void PhotoPlay::SaveTable(const PhotoTableState& table) {
  if (readOnlyData) return;  // another game holds the folder and its saves
  if (autosaver) {
    autosaver->Submit(table, elapsed);
    return;
  }
  if (saveId || newSave.picture.empty()) return;
  if (!store) {
    auto opened = PhotoSaveStore::Open(saveFolder / kPhotoSaveFile);
    if (!opened) return ReportSaveTrouble(GetWorld(), opened.Error(), saveFolder, wordsFor);
    store = std::move(*opened);
  }
  if (CreateSave(table)) autosaver = std::make_shared<PhotoAutosaver>(*store, saveId);
}

void PhotoPlay::ReportSaveFailures() {
  if (!autosaver) return;
  if (auto failure = autosaver->TakeFailure()) ReportSaveTrouble(GetWorld(), *failure, saveFolder, wordsFor);
}

void PhotoPlay::UpdateProgress() {
  if (!progressText || !attachPieces) return;
  const int total = plan.grid.Pieces();
  const int placed = total - static_cast<int>(attachPieces->unplacedPieces.size());
  progressText->text = Translations::Of(GetWorld()).Format("progressOf", {std::to_string(placed), std::to_string(total)});
}

AudioSource* PhotoPlay::JoinSound() const { return joinSound; }
AudioSource* PhotoPlay::PlaceSound() const { return placeSound; }
AudioSource* PhotoPlay::CompleteSound() const { return completeSound; }
void PhotoPlay::PuzzleCompleted(AttachPieces& /*puzzle*/) { Completed(); }

void PhotoPlay::Completed() {
  // The pass runs once per moved piece, so the last drop of a group reaches here several times.
  if (completed) return;
  completed = true;
  stage = Stage::Done;
  if (movePieces) movePieces->isPuzzlePlaying = false;
  if (autosaver) {
    autosaver->Flush();
    autosaver.reset();
  }
  if (store && saveId && !readOnlyData) {
    if (auto removed = store->Remove(saveId); !removed) Log::Error("Photo puzzle: " + removed.Error());
  }
  saveId = 0;
  SetEdgeFilter(false);
  UpdateProgress();
  const int t = RoundSeconds(elapsed);
  const int total = plan.grid.Pieces();
  const EngineContext* ctx = GetWorld().FindService<EngineContext>();
  PlayStats stats(readOnlyData || !ctx ? nullptr : ctx->store);
  const PlayResult result = stats.RecordSolve(PlayStats::PhotoLine(total), t, movePieces ? movePieces->drops : 0,
                                              helpsUsed, LocalDay::Today());
  if (completeInfo) {
    const Translations& tr = Translations::Of(GetWorld());
    const CompletionCardTexts texts{tr.FormatCount("photoPieces", total), tr.Get("timerString"), tr.Get("bestTime"),
                                    tr.Get("newBest")};
    completeInfo->text = CompletionCardText(texts, t, readOnlyData ? nullptr : &result);
  }
  if (completePanel) completePanel->SetActive(true);
  Log::Info("Photo puzzle complete: " + std::to_string(plan.grid.Pieces()) + " pieces in " +
            FormatPlayTime(t));
}

void PhotoPlay::FitView() {
  if (!cameraControl) return;
  const Vec3 c = puzzleRoot ? puzzleRoot->GetTransform().Position() : Vec3{};
  cameraControl->Fit({c.x, c.y}, ScatterExtent(plan.BoardSize(), plan.grid.Pieces(), plan.pieceAspect));
}

void PhotoPlay::RefreshPieceIndex() {
  if (!attachPieces) return;
  index->Rebuild(*attachPieces);
  indexStale = false;
}

std::optional<RaycastHit> PhotoPlay::PickRay(const Ray& ray) {
  if (indexStale && attachPieces) {
    index->Rebuild(*attachPieces);
    indexStale = false;
  }
  return index->Pick(ray);
}

std::optional<RaycastHit> PhotoPlay::PickAt(Vec2 screen) {
  Camera* cam = Camera::Main(GetWorld());
  return cam ? PickRay(cam->ScreenPointToRay(screen)) : std::nullopt;
}

void PhotoPlay::TogglePreview() {
  if (!preview || !picture) return;
  const bool on = !preview->Enabled();
  preview->SetEnabled(on);
  if (on) ++helpsUsed;
  if (previewTick) previewTick->SetActive(on);
}

void PhotoPlay::ToggleEdgeFilter() {
  if (movePieces) movePieces->PutBackLifted();  // a lifted inner piece would step aside in the air
  if (!edgesOnly) ++helpsUsed;
  SetEdgeFilter(!edgesOnly);
}

void PhotoPlay::FindPieces() {
  if (movePieces) movePieces->PutBackLifted();  // a help moves the table as it lies
  if (stage != Stage::Playing || !attachPieces || (movePieces && movePieces->isSelected)) return;
  auto* history = Object().GetComponent<TableHistory>();
  if (history) history->BeginStep();
  FindLoosePieces(*this, *attachPieces, cameraControl.Get());
  if (history) history->EndStep();
  RefreshPieceIndex();
}

void PhotoPlay::SetEdgeFilter(bool on) {
  edgesOnly = on;
  if (edgeTick) edgeTick->SetActive(on);
  if (!attachPieces) return;
  AttachPieces& a = *attachPieces;
  for (int k = 0; k < a.puzzleWidth; ++k) {
    for (int i = 0; i < a.puzzleHeight; ++i) {
      SceneObject* piece = a.piecesArray[k][i].Get();
      if (!piece || IsEdgeCell(i, k, a.puzzleHeight, a.puzzleWidth)) continue;
      // Placed pieces are part of the picture on the board; only loose inner ones step aside.
      piece->SetActive(!on || piece->CompareTag(kTagPlacedPiece));
    }
  }
  index->Rebuild(a);
  indexStale = false;
}

void PhotoPlay::FlushSave() {
  // Leaving mid-puzzle: the time played since the last drop counts too.
  if (stage == Stage::Playing && attachPieces) {
    SaveTable(CapturePhotoTable(*attachPieces, Object().GetComponent<TableHistory>()));
  }
  if (!autosaver) return;
  autosaver->Flush();
  ReportSaveFailures();
}

void PhotoPlay::OnDestroy() {
  // Every way out ends here (the window closed, the driver's quit, a stop signal): the time played
  // since the last drop counts too. The table as last settled; a piece still held goes back there.
  if (stage == Stage::Playing && autosaver) autosaver->Submit(lastSaved, elapsed);
  autosaver.reset();  // writes what is waiting
  store.reset();
}

void PhotoPlay::Describe(Inspector& in) {
  in.Field("photoPath", photoPath);
  in.Field("pieces", pieces);
  in.Field("resume", resume);
  in.Field("movePieces", movePieces);
  in.Field("joinSound", joinSound);
  in.Field("placeSound", placeSound);
  in.Field("completeSound", completeSound);
  in.Field("cameraControl", cameraControl);
  in.Field("puzzleRoot", puzzleRoot);
  in.Field("attachPieces", attachPieces);
  in.Field("edgesOnly", edgesOnly);
  in.Field("completed", completed);
  in.Field("columns", plan.grid.columns);
  in.Field("rows", plan.grid.rows);
  in.Field("message", message);
  bool savesWritten = !autosaver || autosaver->AllWritten();
  in.Field("savesWritten", savesWritten);
  float e = static_cast<float>(elapsed);
  in.Field("elapsed", e);
  int id = static_cast<int>(saveId);
  in.Field("saveId", id);
}

}  // namespace jig
