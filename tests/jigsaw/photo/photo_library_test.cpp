// The "Your photos" side: the pictures folder's listing, thumbnails made on the worker and then read
// back from the cache, and the panel in a headless scene 2 (cells for saves and photos, continue,
// a dropped file).
#include "jigsaw/photo/photo_library.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/scene_object.h"
#include "engine/input/file_drop.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "jigsaw/photo/photo_grid.h"
#include "jigsaw/photo/photo_source.h"
#include "photo_test_support.h"
#include "support/exif_jpeg.h"

namespace jig {
namespace {

namespace fs = std::filesystem;

TEST(PhotoLibrary, ListsThePicturesOfTheFolderByName) {
  test::TempDir dir;
  for (const char* name : {"b.JPG", "a.png", "c.jpeg", "notes.txt", "d.gif"}) test::WriteBytes(dir, name, {1});
  fs::create_directory(dir.Path() / "sub.jpg");
  const std::vector<fs::path> photos = ListPhotos(dir.Path());
  std::vector<std::string> names;
  for (const fs::path& p : photos) names.push_back(p.filename().string());
  EXPECT_EQ(names, (std::vector<std::string>{"a.png", "b.JPG", "c.jpeg"}));
  EXPECT_TRUE(ListPhotos(dir.Path() / "missing").empty());
}

TEST(PhotoLibrary, ThumbnailsAreMadeOffTheMainThreadAndCached) {
  test::TempDir dir;
  const fs::path photo = test::WritePhoto(dir, "big.jpg", 3000, 2000);
  const fs::path broken = test::WriteBytes(dir, "broken.png", {'n', 'o'});
  const fs::path cache = dir.Path() / "thumbs";
  {
    PhotoThumbnailer thumbs(cache);
    thumbs.Request(photo);
    thumbs.Request(broken);
    thumbs.WaitIdle();
    const std::vector<PhotoThumbnail> done = thumbs.TakeFinished();
    ASSERT_EQ(done.size(), 2u);
    ASSERT_TRUE(done[0].texture);
    EXPECT_EQ(done[0].texture->Width(), kPhotoThumbnailSide);
    EXPECT_EQ(done[0].texture->Height(), 171);
    EXPECT_FALSE(done[1].texture);
    EXPECT_EQ(done[1].error, "The file is not a JPEG or PNG picture.");
  }
  const fs::path cached = cache / ThumbnailCacheName(photo);
  ASSERT_TRUE(fs::exists(cached));
  // The second time it comes from the cache: replace the cached file with a marker picture, larger
  // than a thumbnail, so that it also shows the cache is read at thumbnail size.
  test::TempDir other;
  fs::copy_file(test::WriteBytes(other, "m.jpg", *EncodeJpeg(Texture(600, 300, {0, 0, 250, 255}), 90)), cached,
                fs::copy_options::overwrite_existing);
  PhotoThumbnailer again(cache);
  again.Request(photo);
  again.WaitIdle();
  const std::vector<PhotoThumbnail> done = again.TakeFinished();
  ASSERT_EQ(done.size(), 1u);
  ASSERT_TRUE(done[0].texture);
  EXPECT_EQ(done[0].texture->Width(), kPhotoThumbnailSide);
  EXPECT_EQ(done[0].texture->Height(), 128);
  // A changed file gets a new cache name.
  const std::string before = ThumbnailCacheName(photo);
  test::WritePhoto(dir, "big.jpg", 300, 200);
  EXPECT_NE(ThumbnailCacheName(photo), before);
}

TEST(PhotoLibrary, APortraitPhonePhotoIsCutAndShownUpright) {
  test::TempDir dir;
  // Stored landscape as the sensor saw it, tagged "rotate 90 CW to view", as phones write portraits.
  const fs::path photo = test::WriteBytes(
      dir, "phone.jpg", test::TagOrientation(*EncodeJpeg(test::MakePhotoTexture(1200, 800), 90), 6));
  const auto play = LoadPhotoFile(photo);
  ASSERT_TRUE(play) << play.Error();
  EXPECT_EQ(play->Width(), 800);
  EXPECT_EQ(play->Height(), 1200);
  // The sensor's left column is the upright top row: green (the sensor's y) grows to the left.
  EXPECT_GT(play->GetPixel(4, 4).g, 240);
  EXPECT_LT(play->GetPixel(795, 4).g, 10);
  const PhotoGrid grid = ChoosePhotoGrid(play->Width(), play->Height(), 24);
  EXPECT_LT(grid.columns, grid.rows);

  PhotoThumbnailer thumbs(dir.Path() / "thumbs");
  thumbs.Request(photo);
  thumbs.WaitIdle();
  const std::vector<PhotoThumbnail> done = thumbs.TakeFinished();
  ASSERT_EQ(done.size(), 1u);
  ASSERT_TRUE(done[0].texture);
  EXPECT_EQ(done[0].texture->Width(), 171);
  EXPECT_EQ(done[0].texture->Height(), kPhotoThumbnailSide);
}

TEST(PhotoLibrary, ThePanelListsSavesAndPhotosAndContinuesOrStartsThem) {
  test::TempDir dir;
  const fs::path pictures = dir.Path() / "Pictures";
  fs::create_directory(pictures);
  test::TempDir picturesDir;  // where the photos are written before they are copied into `pictures`
  fs::copy_file(test::WritePhoto(picturesDir, "sea.jpg", 900, 600), pictures / "sea.jpg");
  fs::copy_file(test::WritePhoto(picturesDir, "hill.jpg", 600, 900), pictures / "hill.jpg");

  // A puzzle in progress first: play one piece home and leave.
  {
    test::PhotoWorld w(dir, {.photo = (pictures / "sea.jpg").string(), .pieces = 24});
    ASSERT_TRUE(w.StepUntilPlaying());
    AttachPieces& a = *w.Attach();
    w.t.DragWorld(a.piecesArray[0][0]->GetTransform().Position(), a.initialPiecePosArray[0][0]);
    w.Play()->FlushSave();
  }
  test::GameTestWorld t;
  EngineContext::Of(t.world).dataDir = dir.Path().string();
  t.device.facts.picturesFolder = pictures;
  t.world.RegisterScene(kJigsawScene, BuildJigsawScene);
  t.world.LoadSceneNow(kJigsawScene);
  t.Step(3);
  SceneObject* button = t.world.Find("Canvas/PanelMain/YourPhotosButton");
  ASSERT_NE(button, nullptr);
  const Vec2 at = button->GetComponent<UiRect>()->ScreenCenter();
  t.Down(at);
  t.Step();
  t.Up(at);
  t.Step(2);
  SceneObject* content = t.world.Find("Canvas/PanelPhotos/PhotoGrid/Content");
  ASSERT_NE(content, nullptr);
  ASSERT_TRUE(content->ActiveInHierarchy());
  ASSERT_EQ(content->GetTransform().ChildCount(), 3);  // the save, then hill.jpg and sea.jpg
  auto caption = [&](int i) {
    return content->GetTransform().Child(i)->Find("Caption")->Object().GetComponent<Text>()->text;
  };
  EXPECT_EQ(caption(0), "4%  CONTINUE");
  EXPECT_EQ(caption(1), "hill");  // every file is a picture: the name shows without its extension
  EXPECT_EQ(caption(2), "sea");

  const Vec2 cell = content->GetTransform().Child(0)->Object().GetComponent<UiRect>()->ScreenCenter();
  t.Down(cell);
  t.Step();
  t.Up(cell);
  t.Step(6);
  auto* play = t.world.FindObjectOfType<PhotoPlay>();
  ASSERT_NE(play, nullptr);
  ASSERT_NE(play->attachPieces.Get(), nullptr);
  EXPECT_EQ(play->attachPieces->unplacedPieces.size(), 23u);

  // Back on the main panel, a picture dropped on the window starts with the chosen count.
  t.world.LoadScene(kJigsawScene);
  LaunchRequest::Of(t.world).ClearPhoto();
  t.Step(3);
  FileDrop::Of(t.world).Queue((pictures / "hill.jpg").string());
  t.Step(6);
  play = t.world.FindObjectOfType<PhotoPlay>();
  ASSERT_NE(play, nullptr);
  EXPECT_EQ(play->photoPath, (pictures / "hill.jpg").string());
  EXPECT_EQ(play->Plan().grid.Pieces(), 96);
}

}  // namespace
}  // namespace jig
