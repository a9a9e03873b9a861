// MyPuzzlesWindow: the collections of solved pictures. On its first frame it makes one category
// button per category from collectionButtonPrefab (cover "PuzzleImages/<category>/0", name, count of
// solved pictures) and, for every category with solved pictures, a hidden picture container under
// viewport filled by OpenCollection. Tapping such a category shows its container in scrollRect and
// the back button; back returns to the category buttons. Categories without solved pictures stay grey.
// A solved picture with a button of its own opens pictureViewer showing it whole (viewerPicture); a tap
// on the viewer, or Esc, closes it.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace jig {

class Button;
class Image;
class ScrollView;
class SceneObject;
struct Sprite;

class MyPuzzlesWindow final : public Component {
  JIG_COMPONENT(MyPuzzlesWindow)

 public:
  void Describe(Inspector& in) override;
  void OnStart() override;

  // Puts a copy of imagePrefab under `parent` for every solved picture of category `index`, in the
  // order of the category's folder.
  void OpenCollection(int index, SceneObject* parent);

  Ref<Button> collectionButtonPrefab;
  Ref<SceneObject> collectionButtonsParent;
  Ref<Image> imagePrefab;
  Ref<SceneObject> imagesParentPrefab;
  Ref<SceneObject> viewport;
  Ref<ScrollView> scrollRect;
  Ref<Button> backBtn;
  Ref<Button> pictureViewer;  // optional: hidden until a picture is tapped
  Ref<Image> viewerPicture;
  // Collection indexes are positions in this list: the level scene uses the same one.
  std::vector<std::string> categories{"Animals", "Building", "Color", "Face", "Food", "Interior", "Sport"};
  std::string mainFolderName = "PuzzleImages";

 private:
  void ShowCategory(SceneObject* container, const std::function<void()>& back);
  void GoBack(SceneObject* container);
  void ShowPicture(const std::shared_ptr<Sprite>& picture);
};

}  // namespace jig
