/*
 * Adds the photo button to the main panel and builds the hidden panel it opens, with a
 * PhotoLibrary component behind both. Opening refills the grid: saved puzzles first, their
 * pictures decoded on the spot, then the folder's files, whose thumbnails are requested and set on
 * later frames as they finish. A tapped cell or a dropped file writes the choice into
 * LaunchRequest and loads the jigsaw scene, which is how it reaches the table. The builder lends
 * the component makeCell, which keeps a cell's layout apart from its content.
 */
#include "scenes/jigsaw_photo_library.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/input/file_drop.h"
#include "engine/io/image_codec.h"
#include "engine/platform/device.h"
#include "engine/render/sprite.h"
#include "engine/run/engine_context.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "engine/run/translations.h"
#include "engine/ui/localized_text.h"
#include "engine/ui/ui_rect.h"
#include "jigsaw/photo/photo_grid.h"
#include "jigsaw/photo/photo_library.h"
#include "jigsaw/photo/photo_save_store.h"
#include "scenes/ui_kit.h"
#include "services/banner_inset.h"
#include "services/banner_slot.h"
#include "shared/launch_request.h"
#include "shared/scene_numbers.h"

namespace jig {
namespace {

constexpr float kGridTop = 420;      // reference pixels from the top
constexpr float kGridBottom = 1760;  // with the banner's slot open; the grid reaches down as far above none
// The gap between the grid's lower edge and the banner's slot: 160 reference pixels less the
// slot's height.
constexpr float kGridAboveBanner = 1920 - kGridBottom - BannerSlot::kHeight;
constexpr float kCell = 320;
constexpr float kPitch = 345;
constexpr int kColumns = 3;
constexpr float kCountButtonWidth = 122;

std::filesystem::path DataDir(World& world) {
  const EngineContext& ctx = EngineContext::Of(world);
  return ctx.dataDir.empty() ? std::filesystem::path(".") : std::filesystem::path(ctx.dataDir);
}

std::filesystem::path ThumbnailsDir(World& world) {
  const EngineContext& ctx = EngineContext::Of(world);
  return ctx.thumbnailsDir.empty() ? DataDir(world) / "photo_thumbnails" : std::filesystem::path(ctx.thumbnailsDir);
}

// Fills the grid when the panel opens, sets thumbnails as they arrive, starts a dropped picture.
class PhotoLibrary final : public Component {
  JIG_COMPONENT(PhotoLibrary)

 public:
  Ref<SceneObject> panel, mainPanel;
  Ref<UiRect> content;
  Ref<Text> emptyText;
  // Entry i belongs to kPhotoPieceCounts[i]; ChooseCount pairs them by index alone.
  std::vector<Ref<Image>> countMarks;
  // Applies to new puzzles only; a saved one is resumed by its id.
  int pieces = 96;
  std::string folder;
  // Makes one grid cell at a slot: its thumbnail image, a caption, and an optional badge.
  std::function<SceneObject*(int slot, const std::string& caption, const std::string& badge)> makeCell;

  void Describe(Inspector& in) override {
    in.Field("panel", panel);
    in.Field("mainPanel", mainPanel);
    in.Field("content", content);
    in.Field("pieces", pieces);
    in.Field("folder", folder);
  }

  // Refills on every opening, so puzzles saved and files added since the last time appear.
  void Open() {
    if (mainPanel) mainPanel->SetActive(false);
    if (panel) panel->SetActive(true);
    Fill();
  }
  void Close() {
    if (panel) panel->SetActive(false);
    if (mainPanel) mainPanel->SetActive(true);
  }
  // Turns on the mark of the matching count and turns the others off; a count not in
  // kPhotoPieceCounts would leave none marked.
  void ChooseCount(int n) {
    pieces = n;
    for (size_t i = 0; i < countMarks.size(); ++i) {
      if (countMarks[i]) countMarks[i]->SetEnabled(kPhotoPieceCounts[i] == n);
    }
  }
  // Clears the request first, so a resume left from an earlier choice cannot mix with this file,
  // and sets every field before asking for the scene.
  void StartPhoto(const std::string& path) {
    LaunchRequest& launch = LaunchRequest::Of(GetWorld());
    launch.ClearPhoto();
    launch.photoFile = path;
    launch.photoPieces = pieces;
    GetWorld().LoadScene(kJigsawScene);
  }
  void Continue(int64_t id) {
    LaunchRequest& launch = LaunchRequest::Of(GetWorld());
    launch.ClearPhoto();
    launch.photoResume = true;
    launch.photoResumeId = id;
    GetWorld().LoadScene(kJigsawScene);
  }

  void OnUpdate() override {
    // The first dropped file wins: the return leaves the rest, because a scene load has already
    // been asked for.
    for (const std::string& path : FileDrop::Of(GetWorld()).DroppedThisFrame()) {
      Log::Info("Photo dropped on the window: " + std::filesystem::path(path).filename().string());
      StartPhoto(path);
      return;
    }
    if (!thumbnails) return;
    for (PhotoThumbnail& t : thumbnails->TakeFinished()) {
      // A thumbnail whose path no longer waits, such as one requested for an earlier fill and
      // already served, is dropped.
      auto it = waiting.find(t.path.string());
      if (it == waiting.end()) continue;
      // The cell may be gone or the thumbnail may have no texture. Either way the entry is erased
      // below, so it is not waited for again, and a cell that still exists keeps its grey box.
      if (Image* image = it->second.Get(); image && t.texture) {
        t.texture->name = "PhotoThumbnail";
        image->sprite = Sprite::Create(t.texture);
        image->color = Color::White();
      }
      waiting.erase(it);
    }
  }

 private:
  // Rebuilds the grid from nothing: old cells out, then saved puzzles, then folder pictures, all
  // numbered by one running slot so the second group follows the first without a gap. Without
  // content or makeCell it does nothing.
  void Fill() {
    if (!content || !makeCell) return;
    while (content->GetTransform().ChildCount() > 0) {
      SceneObject& child = content->GetTransform().Child(0)->Object();
      // Detaching lowers ChildCount at once; the loop would not end if it relied on Destroy and
      // that took effect later.
      child.GetTransform().SetParent(nullptr, false);
      GetWorld().Destroy(&child);
    }
    waiting.clear();
    if (!thumbnails) thumbnails = std::make_shared<PhotoThumbnailer>(ThumbnailsDir(GetWorld()));
    int slot = 0;
    // If the store does not open, the grid simply starts with the folder's pictures.
    if (auto store = PhotoSaveStore::Open(DataDir(GetWorld()) / kPhotoSaveFile)) {
      for (const PhotoSaveSummary& s : (*store)->List()) {
        const Translations& tr = Translations::Of(GetWorld());
        SceneObject* cell =
            makeCell(slot++, std::to_string(s.Percent()) + "%  " + tr.Get("continue"), tr.FormatCount("photoPieces", s.pieces));
        // The save carries its own picture, so it needs no request; if that fails to decode, the
        // cell keeps its grey box and can still be tapped.
        if (auto decoded = DecodeImage(s.thumbnail); decoded && cell) {
          if (auto* image = cell->GetTransform().Find("Thumbnail")->Object().GetComponent<Image>()) {
            auto texture = std::make_shared<Texture>(std::move(*decoded));
            texture->name = "PhotoThumbnail";
            image->sprite = Sprite::Create(texture);
            image->color = Color::White();
          }
        }
        const int64_t id = s.id;
        if (cell)
          OnTap(cell, [self = Ref<PhotoLibrary>(this), id] {
            if (self) self->Continue(id);
          });
      }
    }
    const std::vector<std::filesystem::path> photos = ListPhotos(folder);
    for (const std::filesystem::path& p : photos) {
      // The name without its extension: every file here is a picture, and the cell is narrow.
      const std::string name = p.stem().empty() ? p.filename().string() : p.stem().string();
      SceneObject* cell = makeCell(slot++, name, {});
      if (!cell) continue;
      const std::string path = p.string();
      OnTap(cell, [self = Ref<PhotoLibrary>(this), path] {
        if (self) self->StartPhoto(path);
      });
      if (Transform* thumb = cell->GetTransform().Find("Thumbnail")) {
        // The key must be the same string OnUpdate makes from the finished thumbnail's path, or
        // the picture never reaches its cell.
        waiting[path] = thumb->Object().GetComponent<Image>();
        thumbnails->Request(p);
      }
    }
    // Rounds up: 7 cells give (7 + 2) / 3 = 3 rows.
    const int rows = (slot + kColumns - 1) / kColumns;
    // At least the 1340 of the view with the banner open: three rows need 3 * 345 + 40 = 1075 and
    // get 1340, four need 1420 and scroll.
    content->SetSizeWithCurrentAnchors(1, std::max(rows * kPitch + 40, kGridBottom - kGridTop));
    if (emptyText) {
      emptyText->Object().SetActive(photos.empty());
      const Translations& tr = Translations::Of(GetWorld());
      emptyText->text = tr.Format("noPictures", {folder.empty() ? tr.Get("picturesFolder") : folder}) + "\n" +
                        tr.Get("dropPicture");
    }
  }

  std::shared_ptr<PhotoThumbnailer> thumbnails;
  std::map<std::string, Ref<Image>> waiting;
};

}  // namespace

void BuildPhotoLibrary(World& world, SceneObject* canvas, SceneObject* mainPanel) {
  // Kept outside both panels, so hiding either does not stop OnUpdate: files can be dropped while
  // the main panel shows, and thumbnails go on arriving.
  SceneObject* holder = world.CreateObject("PhotoLibrary");
  auto* library = holder->AddComponent<PhotoLibrary>();
  library->mainPanel = mainPanel;
  const Device* device = EngineContext::Of(world).device;
  library->folder = device ? device->PicturesFolder().string() : std::string();

  SceneObject* entry =
      LocalizeButton(MakeButton(world, mainPanel, "YourPhotosButton", {412, -100}, {236, 110}, Palette::Pink, "PHOTOS",
                                42, {}, kTop),
                     "photos");
  OnTap(entry, [library = Ref<PhotoLibrary>(library)] {
    if (library) library->Open();
  });

  SceneObject* panel = MakeFill(world, canvas, "PanelPhotos");
  library->panel = panel;
  AddImage(*MakeFill(world, panel, "Background"), nullptr, Palette::Sky);
  SceneObject* back =
      CancelsOnEscape(MakeIconButton(world, panel, "BackButton", {-440, -100}, 130, Palette::Orange, "next", kTop));
  back->GetTransform().Find("Icon")->SetLocalEulerAngles({0, 0, 180});
  OnTap(back, [library = Ref<PhotoLibrary>(library)] {
    if (library) library->Close();
  });
  Text* title = MakeLabel(world, panel, "Title", "YOUR PHOTOS", {40, -100}, {760, 140}, 84, Color::White(),
                          TextAnchor::MiddleCenter, kTop);
  Localize(title, "yourPhotos");
  title->outline = true;
  title->outlineColor = Palette::Pink;
  title->outlineWidth = 6;

  // The piece counts: a row of small buttons, the chosen one underlined.
  Localize(MakeLabel(world, panel, "PiecesLabel", "", {0, -220}, {600, 60}, 44, Palette::Ink, TextAnchor::MiddleCenter,
                     kTop),
           "pieces");
  for (size_t i = 0; i < kPhotoPieceCounts.size(); ++i) {
    const int n = kPhotoPieceCounts[i];
    // 3.5 centres a row of eight: at a pitch of 130 the first sits at -455 and the eighth at 455.
    const float x = (static_cast<float>(i) - 3.5f) * (kCountButtonWidth + 8);
    SceneObject* b = MakeButton(world, panel, "Pieces" + std::to_string(n), {x, -310}, {kCountButtonWidth, 100},
                                Palette::SkyDeep, std::to_string(n), n >= 1000 ? 36 : 42, {}, kTop);
    OnTap(b, [library = Ref<PhotoLibrary>(library), n] {
      if (library) library->ChooseCount(n);
    });
    SceneObject* mark = MakeRect(world, b, "Chosen", {0, -56}, {kCountButtonWidth - 20, 10});
    library->countMarks.push_back(AddImage(*mark, nullptr, Palette::Gold));
  }

  const float viewHeight = kGridBottom - kGridTop;
  SceneObject* viewport = MakeRect(world, panel, "PhotoGrid", {0, -kGridTop}, {1080, viewHeight}, kTop);
  // Hung by its top edge, so a change of height for the banner moves only the lower edge.
  viewport->GetComponent<UiRect>()->pivot = {0.5f, 1};
  BannerInset::Attach(*viewport, BannerInset::Keep::Height, kGridAboveBanner);
  viewport->AddComponent<RectMask>();
  AddImage(*viewport, nullptr, Color::Clear());  // catches drags between the cells
  auto* scroll = viewport->AddComponent<ScrollView>();
  scroll->movementType = ScrollMovement::Elastic;
  SceneObject* content = CreateUiObject(world, "Content", viewport);
  auto* rect = content->GetComponent<UiRect>();
  // Stretched across the viewport and fixed to its top, so the width follows by itself and added
  // rows extend downwards.
  rect->anchorMin = {0, 1};
  rect->anchorMax = {1, 1};
  rect->pivot = {0.5f, 1};
  rect->anchoredPosition = {0, 0};
  rect->sizeDelta = {0, viewHeight};
  scroll->content = rect;
  library->content = rect;

  // Returns null when the grid is gone, which Fill allows for. Fill finds the picture by the name
  // Thumbnail, so keep that name.
  library->makeCell = [&world, grid = Ref<SceneObject>(content)](int slot, const std::string& caption,
                                                                 const std::string& badge) -> SceneObject* {
    SceneObject* content = grid.Get();
    if (!content) return nullptr;
    const int column = slot % kColumns, row = slot / kColumns;
    // Slot 4 is column 1, row 1: x = 0 and y = -(20 + 160 + 345) = -525.
    const Vec2 at{(static_cast<float>(column) - 1) * kPitch, -(20 + kCell / 2 + static_cast<float>(row) * kPitch)};
    SceneObject* cell =
        MakePanel(world, content, "Photo" + std::to_string(slot), at, {kCell, kCell}, Palette::Cream, kTop);
    cell->AddComponent<Button>()->transition = ButtonTransition::Scale;
    SceneObject* thumb = MakeRect(world, cell, "Thumbnail", {0, 25}, {kCell - 30, kCell - 90});
    Image* image = AddImage(*thumb, nullptr, Color{0.8f, 0.82f, 0.86f, 1});
    image->preserveAspect = true;
    image->raycastTarget = false;
    // Two lines' room: a long file name shrinks, then wraps at its words or separators.
    Text* label = MakeLabel(world, cell, "Caption", caption, {0, -kCell / 2 + 38}, {kCell - 20, 64}, 30, Palette::Ink);
    label->raycastTarget = false;
    if (!badge.empty()) {
      SceneObject* tag = MakePanel(world, cell, "Badge", {0, kCell / 2 - 30}, {200, 50}, Palette::Green);
      Text* t = AddLabel(world, tag, badge, 28, Color::White());
      t->raycastTarget = false;
    }
    return cell;
  };

  SceneObject* empty = MakePanel(world, panel, "NoPhotos", {0, -kGridTop - 700}, {900, 300}, Palette::Cream, kTop);
  library->emptyText = AddLabel(world, empty, "", 40, Palette::Ink);
  empty->SetActive(false);

  // Has to follow the loop above, as it sets which of the marks made there is visible.
  library->ChooseCount(96);
  panel->SetActive(false);
}

}  // namespace jig
