// A damaged picture in a folder: the shop and the collections index pictures by the folder's
// listing, as the level does, so the damaged one shows as a placeholder at its own index and every
// later picture keeps its own. The game's assets are linked into a temporary root, with one frame
// and one Animals picture overwritten by bytes that decode to nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/io/assets.h"
#include "engine/run/engine_context.h"
#include "engine/ui/image.h"
#include "frames_test_world.h"
#include "support/temp_dir.h"

namespace jig::test {
namespace {

namespace fs = std::filesystem;

// A copy of the asset tree made of links, in which `damaged` (root-relative files) hold garbage.
void LinkAssets(const fs::path& from, const fs::path& to, const std::vector<std::string>& damaged) {
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(from)) {
    const fs::path relative = fs::relative(e.path(), from);
    if (e.is_directory()) {
      fs::create_directories(to / relative);
      continue;
    }
    if (std::find(damaged.begin(), damaged.end(), relative.generic_string()) != damaged.end()) {
      std::ofstream(to / relative, std::ios::binary) << "\x89PNG damaged";
    } else {
      fs::create_symlink(e.path(), to / relative);
    }
  }
}

class DamagedPictureTest : public ShopTestWorld {
 protected:
  DamagedPictureTest() {
    LinkAssets(t.assets.Root(), root.Path(), {"Frames/2.png", "PuzzleImages/Animals/1.jpg"});
    damagedAssets = std::make_unique<Assets>(root.Path());
    EngineContext::Of(world()).assets = damagedAssets.get();
  }
  static std::string IconOf(FrameBtn* btn) {
    return btn && btn->frameIcon && btn->frameIcon->sprite ? btn->frameIcon->sprite->name : "";
  }

  TempDir root;
  std::unique_ptr<Assets> damagedAssets;
};

TEST_F(DamagedPictureTest, TheShopKeepsEveryFrameAtItsOwnIndex) {
  ASSERT_TRUE(fs::exists(root.Path() / "Frames/2.png")) << "the fixture needs the game's frame 2";
  BuildMenu();
  Show(framesWindow);
  const int frames = static_cast<int>(damagedAssets->ListFolder("Frames").size());
  ASSERT_GT(frames, 3);
  for (int i = 0; i < frames; ++i) {
    SCOPED_TRACE(i);
    ASSERT_NE(Frame(i), nullptr);
    EXPECT_EQ(Frame(i)->Index, i);
    EXPECT_EQ(IconOf(Frame(i)),
              i == 2 ? "Frames/2" + std::string(Assets::kPlaceholderSuffix) : "Frames/" + std::to_string(i));
  }
  EXPECT_EQ(Frame(frames), nullptr);
  EXPECT_TRUE(t.log.ContainsAny("Frames/2.png\" could not be loaded"));
}

TEST_F(DamagedPictureTest, ACollectionShowsASolvedPictureUnderItsOwnIndex) {
  if (!fs::exists(root.Path() / "PuzzleImages/Animals/1.jpg")) GTEST_SKIP() << "Animals/1 is not a .jpg";
  UserData::CollectPicture(0, 1);
  UserData::CollectPicture(0, 3);
  BuildMenu();
  Show(puzzlesWindow);
  SceneObject* container =
      world().FindIncludingInactive("Canvas/MyPuzzlesWindow/Panel/CollectionsView/AnimalsPictures");
  ASSERT_NE(container, nullptr);
  std::vector<std::string> names;
  for (Transform* c : container->GetTransform().Children()) {
    names.push_back(c->Object().Name() + "=" + c->Child(0)->Child(0)->Object().GetComponent<Image>()->sprite->name);
  }
  const std::vector<std::string> expected = {
      "Picture1=PuzzleImages/Animals/1" + std::string(Assets::kPlaceholderSuffix), "Picture3=PuzzleImages/Animals/3"};
  EXPECT_EQ(names, expected);
}

}  // namespace
}  // namespace jig::test
