/*
 * Builds the whole gallery once at start and afterwards only switches objects on and off. OnStart
 * clones a button per category and, where something is solved, a hidden container that
 * OpenCollection fills from the picture records in UserData. A tap runs ShowCategory, which swaps
 * the button list for the container and hands the back button its handler; GoBack reverses that.
 * Handlers hold weak handles, so they do nothing once the window is gone.
 */
#include "progress/my_puzzles_window.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/io/assets.h"
#include "engine/render/sprite.h"
#include "engine/run/engine_context.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_view.h"
#include "engine/run/translations.h"
#include "engine/ui/localized_text.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "progress/user_data.h"

namespace jig {
namespace {

const Color kEmptyCover{0.5f, 0.5f, 0.5f, 1};

// The template's parts are found by position: child i of `object`, or null.
SceneObject* ChildAt(SceneObject* object, int i) {
  if (!object || i >= object->GetTransform().ChildCount()) return nullptr;
  return &object->GetTransform().Child(i)->Object();
}

// Null passes through here as it does through ChildAt, so lookups can be nested without checks and
// a template lacking a part simply yields null.
template <typename T>
T* PartOf(SceneObject* object) {
  return object ? object->GetComponent<T>() : nullptr;
}

}  // namespace

void MyPuzzlesWindow::Describe(Inspector& in) {
  in.Field("collectionButtonPrefab", collectionButtonPrefab);
  in.Field("collectionButtonsParent", collectionButtonsParent);
  in.Field("imagePrefab", imagePrefab);
  in.Field("imagesParentPrefab", imagesParentPrefab);
  in.Field("viewport", viewport);
  in.Field("scrollRect", scrollRect);
  in.Field("backBtn", backBtn);
  in.Field("pictureViewer", pictureViewer);
  in.Field("viewerPicture", viewerPicture);
  in.Field("categories", categories);
  in.Field("mainFolderName", mainFolderName);
}

// The required templates are checked before anything is cloned, so a missing one leaves the window
// empty instead of half built.
void MyPuzzlesWindow::OnStart() {
  if (!collectionButtonPrefab || !collectionButtonsParent || !imagesParentPrefab || !viewport) {
    Log::Error("MyPuzzlesWindow: a template or a container is missing");
    return;
  }
  if (pictureViewer) {
    const Ref<Button> viewer = pictureViewer;
    pictureViewer->onClick.AddListener([viewer] {
      if (viewer) viewer->Object().SetActive(false);
    });
    pictureViewer->Object().SetActive(false);
  }
  // Without assets the buttons still get their names and counts, but covers keep the template's
  // sprite and OpenCollection adds no pictures.
  Assets* assets = EngineContext::Of(GetWorld()).assets;
  for (int c = 0; c < static_cast<int>(categories.size()); ++c) {
    const std::string& category = categories[static_cast<size_t>(c)];
    SceneObject* button = GetWorld().Clone(collectionButtonPrefab->Object(), &collectionButtonsParent->GetTransform());
    button->SetName(category);
    // The template's layout is fixed by these positions: child 0 holds the cover as its first
    // child, child 1 holds the count as its first child, and child 2 is the name. Reordering the
    // template's children breaks the lookups.
    Image* cover = PartOf<Image>(ChildAt(ChildAt(button, 0), 0));
    Text* name = PartOf<Text>(ChildAt(button, 2));
    Text* count = PartOf<Text>(ChildAt(ChildAt(button, 1), 0));

    if (cover && assets) {
      // For category Food the path is PuzzleImages/Food/0, loaded whether or not that picture has
      // been solved.
      if (TexturePtr picture = assets->LoadTexture(mainFolderName + "/" + category + "/0")) {
        cover->sprite = Sprite::Create(picture);
      }
    }
    // Collections are folders of the game's pictures; one the table does not name keeps its folder name.
    if (name) name->text = category;
    // Food looks up the key categoryFood; only a key the table has replaces the folder name set
    // just above.
    if (const std::string key = "category" + category; Translations::Of(GetWorld()).Has(key)) Localize(name, key);

    // The stored count decides whether the category can be opened, while OpenCollection goes by
    // the record of each picture. UserData::CollectPicture updates both, which keeps the number
    // and the pictures in step.
    const int solved = UserData::GetImageCollectionCount(c);
    if (solved > 0) {
      if (count) count->text = std::to_string(solved);
      SceneObject* container = GetWorld().Clone(*imagesParentPrefab, &viewport->GetTransform());
      container->SetName(category + "Pictures");
      container->SetActive(false);
      OpenCollection(c, container);
      // One back handler per category, made here and bound again each time the category opens.
      const Ref<MyPuzzlesWindow> self = this;
      const Ref<SceneObject> box = container;
      std::function<void()> back = [self, box] {
        if (self) self->GoBack(box);
      };
      button->GetComponent<Button>()->onClick.AddListener([self, box, back] {
        if (self) self->ShowCategory(box, back);
      });
    } else if (cover) {
      cover->color = kEmptyCover;
    }
  }
}

// The position in the loaded list is also the picture number in the records, so the folder's order
// must match the numbering used when a picture was collected. With records 1, 0, 1 the container
// gets Picture0 and Picture2; skipped pictures do not shift the numbers.
void MyPuzzlesWindow::OpenCollection(int index, SceneObject* parent) {
  Assets* assets = EngineContext::Of(GetWorld()).assets;
  if (!parent || !imagePrefab || !assets || index < 0 || index >= static_cast<int>(categories.size())) return;
  const std::vector<TexturePtr> pictures =
      assets->LoadAll(mainFolderName + "/" + categories[static_cast<size_t>(index)]);
  for (int i = 0; i < static_cast<int>(pictures.size()); ++i) {
    if (UserData::GetImageCollectionInfo(index, i) == 0) continue;
    SceneObject* copy = GetWorld().Clone(imagePrefab->Object(), &parent->GetTransform());
    copy->SetName("Picture" + std::to_string(i));
    Image* image = PartOf<Image>(ChildAt(ChildAt(copy, 0), 0));
    if (image) image->sprite = Sprite::Create(pictures[static_cast<size_t>(i)]);
    if (Button* open = copy->GetComponent<Button>(); open && image && pictureViewer) {
      const Ref<MyPuzzlesWindow> self = this;
      // The handler keeps its own shared reference to the sprite, so it does not depend on the
      // image component when tapped.
      open->onClick.AddListener([self, sprite = image->sprite] {
        if (self) self->ShowPicture(sprite);
      });
    }
  }
}

void MyPuzzlesWindow::ShowPicture(const std::shared_ptr<Sprite>& picture) {
  if (!pictureViewer || !viewerPicture) return;
  // The sprite is set before the viewer is shown, so the previous picture never appears first.
  viewerPicture->sprite = picture;
  pictureViewer->Object().SetActive(true);
}

void MyPuzzlesWindow::ShowCategory(SceneObject* container, const std::function<void()>& back) {
  if (!container) return;
  if (backBtn) {
    // Handlers from categories opened earlier must go first, or one tap on back would run GoBack
    // for each of them.
    backBtn->onClick.RemoveAllListeners();
    backBtn->Object().SetActive(true);
    backBtn->onClick.AddListener(back);
  }
  container->SetActive(true);
  if (collectionButtonsParent) collectionButtonsParent->SetActive(false);
  // The scroll view has to follow the visible container; otherwise dragging would move the hidden
  // button list.
  if (scrollRect) scrollRect->content = container->GetComponent<UiRect>();
}

// Also closes the viewer, so it cannot stay open over the category list. The container is only
// hidden, which lets the category open again without loading its pictures anew.
void MyPuzzlesWindow::GoBack(SceneObject* container) {
  if (pictureViewer) pictureViewer->Object().SetActive(false);
  if (container) container->SetActive(false);
  if (collectionButtonsParent) collectionButtonsParent->SetActive(true);
  if (backBtn) backBtn->Object().SetActive(false);
  if (scrollRect && collectionButtonsParent) scrollRect->content = collectionButtonsParent->GetComponent<UiRect>();
}

}  // namespace jig
