/*
 * Checks how text with numbers in it is ordered, and how Assets lists, loads, caches and refuses
 * files under a root folder. Before each IoAssets test the fixture writes a small tree of good,
 * damaged and misleading files into a temporary folder, and the test then opens its own Assets on
 * that root. Expected counts and indices therefore follow from what SetUp writes, so a file added
 * to Frames changes several tests. Two tests write more files themselves, one of them over a
 * picture that is already loaded.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/io/assets.h"
#include "engine/io/image_codec.h"
#include "support/temp_dir.h"

namespace jig {
namespace {

namespace fs = std::filesystem;

// The parent folders are made first because an ofstream does not create them. An existing file is
// replaced, which the test of dropped pixels relies on.
void WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The picture is 3 x 2, so swapped sides would show in the width check.
std::vector<uint8_t> PngOfColour(Rgba8 colour) { return *EncodePng(Texture(3, 2, colour)); }

TEST(IoAssetsNaturalOrder, ComparesDigitRunsAsNumbers) {
  std::vector<std::string> names = {"10", "2", "a10", "1", "a2", "0", "b", "a", "007", "7", "x1y10", "x1y9", "A3"};
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) { return NaturalLess(a, b); });
  // "7" comes before "007" although both are seven, so equal numbers still have a fixed order.
  // "A3" lands between "a2" and "a10", which shows that letter case does not decide.
  const std::vector<std::string> expected = {"0",  "1",  "2",   "7", "007",  "10",   "a",
                                             "a2", "A3", "a10", "b", "x1y9", "x1y10"};
  EXPECT_EQ(names, expected);
  EXPECT_TRUE(NaturalLess("a2", "a10"));
  EXPECT_FALSE(NaturalLess("a10", "a2"));
  // std::sort needs an ordering in which nothing is less than itself.
  EXPECT_FALSE(NaturalLess("same", "same"));
  // Longer than any integer type: compared by digits, not parsed.
  EXPECT_TRUE(NaturalLess("99999999999999999999999", "100000000000000000000000"));
}

class IoAssets : public ::testing::Test {
 protected:
  void SetUp() override {
    // The numbers 10, 11 and 20 tell natural order from plain text order, which would put "10"
    // before "2". Number 4 is left out on purpose: other tests use it as the missing picture.
    for (int i : {0, 1, 2, 3, 10, 11, 20})
      WriteBytes(root.Path() / "Frames" / (std::to_string(i) + ".png"), PngOfColour({1, 2, 3, 255}));
    WriteBytes(root.Path() / "Frames" / "5.jpg", *EncodeJpeg(Texture(8, 8, {200, 10, 10, 255}), 90));
    WriteBytes(root.Path() / "Frames" / "6.JPEG", *EncodeJpeg(Texture(8, 8, {10, 200, 10, 255}), 90));
    WriteBytes(root.Path() / "Frames" / "notes.txt", {'x'});
    fs::create_directories(root.Path() / "Frames" / "99.png");  // a folder with a picture's name
    // Only the first half of the PNG signature is right, so the file is found by its name but
    // cannot be decoded.
    WriteBytes(root.Path() / "Broken" / "bad.png", {0x89, 'P', 'N', 'G', 1, 2, 3});
    WriteBytes(root.Path() / "Localization" / "table.tsv", {'a', '\t', 'b', '|'});
    // This file lies beside the root, not in it, so that a path climbing out has something real to
    // reach. Its name is built from the root's own name, and TearDown removes it separately.
    WriteBytes(root.Path().parent_path() / (root.Path().filename().string() + "-outside.txt"), {'!'});
  }
  void TearDown() override {
    fs::remove(root.Path().parent_path() / (root.Path().filename().string() + "-outside.txt"));
  }

  test::TempDir root;
};

TEST_F(IoAssets, ListFolderGivesPicturesInNaturalOrder) {
  const Assets assets(root.Path());
  const std::vector<std::string> expected = {"Frames/0.png",  "Frames/1.png",  "Frames/2.png",
                                             "Frames/3.png",  "Frames/5.jpg",  "Frames/6.JPEG",
                                             "Frames/10.png", "Frames/11.png", "Frames/20.png"};
  EXPECT_EQ(assets.ListFolder("Frames"), expected);
  EXPECT_EQ(assets.ListFolder("Frames/"), expected);
  LogCapture log;
  EXPECT_TRUE(assets.ListFolder("NoSuchFolder").empty());
}

TEST_F(IoAssets, LoadTextureTriesEachExtensionAndCaches) {
  Assets assets(root.Path());
  const TexturePtr png = assets.LoadTexture("Frames/3");
  ASSERT_TRUE(png);
  EXPECT_EQ(png->name, "Frames/3");
  EXPECT_EQ(png->Width(), 3);
  EXPECT_EQ(png->GetPixel(0, 0), (Rgba8{1, 2, 3, 255}));
  // Comparing the shared pointers compares addresses, so a second decode with equal pixels would
  // fail here.
  EXPECT_EQ(assets.LoadTexture("Frames/3"), png);      // same texture from the cache
  EXPECT_EQ(assets.LoadTexture("Frames/3.png"), png);  // the extension is optional

  const TexturePtr jpg = assets.LoadTexture("Frames/5");
  ASSERT_TRUE(jpg);
  EXPECT_EQ(jpg->name, "Frames/5");
  // JPEG is lossy, so the stored red of 200 is only checked against a lower bound.
  EXPECT_GT(jpg->GetPixel(4, 4).r, 180);

  const auto all = assets.LoadAll("Frames");
  // Seven PNGs and two JPEGs make nine; notes.txt and the folder 99.png are left out. The two
  // JPEGs, 5 and 6, take indices 4 and 5, so Frames/10 is at index 6.
  ASSERT_EQ(all.size(), 9u);
  EXPECT_EQ(all[3], png);
  EXPECT_EQ(all[6]->name, "Frames/10");
}

TEST_F(IoAssets, LoadAllKeepsADamagedPictureAsAPlaceholderAtItsOwnIndex) {
  for (int i : {0, 2}) WriteBytes(root.Path() / "Mixed" / (std::to_string(i) + ".png"), PngOfColour({1, 2, 3, 255}));
  WriteBytes(root.Path() / "Mixed" / "1.png", {0x89, 'P', 'N', 'G', 1, 2, 3});
  Assets assets(root.Path());
  LogCapture log;
  const auto all = assets.LoadAll("Mixed");
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0]->name, "Mixed/0");
  EXPECT_EQ(all[1]->name, "Mixed/1" + std::string(Assets::kPlaceholderSuffix));
  EXPECT_EQ(all[2]->name, "Mixed/2");
  EXPECT_NE(all[1]->GetPixel(0, 0), all[1]->GetPixel(all[1]->Width() - 1, 0)) << "a visible checkerboard";
  EXPECT_TRUE(log.ContainsAny("Mixed/1.png"));
}

TEST_F(IoAssets, TheCacheLetsGoOfTheLeastRecentlyUsedPicturesNobodyHoldsPastItsBudget) {
  Assets assets(root.Path());
  // The cost of one picture is measured, not written as a number. ClearCache then empties the
  // cache so that the counts below start from nothing.
  const size_t one = assets.LoadTexture("Frames/0")->Pixels().size() * sizeof(Rgba8);
  assets.ClearCache();
  assets.SetCacheBudget(2 * one);

  const TexturePtr held = assets.LoadTexture("Frames/0");  // on screen: never let go
  // A raw pointer is kept because a TexturePtr would hold the picture and so keep it from being
  // let go.
  const Texture* second = assets.LoadTexture("Frames/2").get();
  assets.LoadTexture("Frames/1");
  // Three pictures stay under a budget of two, because the held Frames/0 does not use up the
  // budget; only Frames/2 and Frames/1 count against it.
  EXPECT_EQ(assets.CachedCount(), 3u);
  assets.LoadTexture("Frames/2");  // used again: now Frames/1 is the least recent
  assets.LoadTexture("Frames/3");
  EXPECT_EQ(assets.CachedCount(), 3u);
  // CachedBytes does include the held picture: Frames/0, Frames/2 and Frames/3 remain.
  EXPECT_EQ(assets.CachedBytes(), 3 * one);
  EXPECT_EQ(assets.LoadTexture("Frames/0"), held);
  EXPECT_EQ(assets.LoadTexture("Frames/2").get(), second);  // kept
  EXPECT_EQ(assets.CachedCount(), 3u);

  // A picture that was let go loads again, the same as before.
  const TexturePtr again = assets.LoadTexture("Frames/1");
  ASSERT_TRUE(again);
  EXPECT_EQ(again->GetPixel(0, 0), (Rgba8{1, 2, 3, 255}));
  EXPECT_EQ(again->name, "Frames/1");

  // A smaller budget takes effect at once, without waiting for the next load.
  assets.SetCacheBudget(0);
  EXPECT_EQ(assets.CachedCount(), 2u);  // the two still held here
  EXPECT_EQ(assets.LoadTexture("Frames/0"), held);
}

// A drawn picture may let its CPU pixels go: they are read back from the file as they were loaded,
// the cache counts the picture the same, and a file that no longer fits gives a transparent picture.
TEST_F(IoAssets, ALoadedPictureLetGoReadsItsPixelsBackFromItsFile) {
  Assets assets(root.Path());
  const TexturePtr jpg = assets.LoadTexture("Frames/5");
  ASSERT_TRUE(jpg);
  // This has to be a copy, taken before the drop, to have something to compare the reread pixels
  // with.
  const std::vector<Rgba8> loaded = jpg->Pixels();
  const size_t bytes = assets.CachedBytes();
  jpg->DropPixels();
  ASSERT_TRUE(jpg->PixelsDropped());
  EXPECT_EQ(assets.CachedBytes(), bytes);
  EXPECT_TRUE(jpg->PixelsDropped());  // counting them did not read them back
  EXPECT_EQ(jpg->Pixels(), loaded);

  const TexturePtr png = assets.LoadTexture("Frames/3");
  png->DropPixels();
  // The file is now 5 x 5 while the loaded texture stays 3 x 2. Reading back must keep the old
  // size, six pixels, and not take over the new one.
  WriteBytes(root.Path() / "Frames" / "3.png", *EncodePng(Texture(5, 5, {9, 9, 9, 255})));
  LogCapture log;
  EXPECT_EQ(png->GetPixel(0, 0), Rgba8{});
  EXPECT_EQ(png->Pixels().size(), static_cast<size_t>(png->Width()) * png->Height());
  EXPECT_TRUE(log.ContainsAny("could not be read again"));
}

TEST_F(IoAssets, MissingAndBrokenPicturesAreLoggedErrors) {
  Assets assets(root.Path());
  LogCapture log;
  // Three kinds of failure: no such file, a folder with a picture's name, and damaged bytes. Each
  // load logs exactly one line, so the third line belongs to Broken/bad.
  EXPECT_FALSE(assets.LoadTexture("Frames/4"));
  EXPECT_FALSE(assets.LoadTexture("Frames/99"));
  EXPECT_FALSE(assets.LoadTexture("Broken/bad"));
  ASSERT_EQ(log.Lines().size(), 3u);
  for (const LogLine& line : log.Lines()) EXPECT_EQ(line.level, LogLevel::Error) << line.text;
  EXPECT_NE(log.Lines()[2].text.find("Broken/bad.png"), std::string::npos);
}

TEST_F(IoAssets, TextResourcesAndExistence) {
  const Assets assets(root.Path());
  EXPECT_EQ(assets.LoadText("Localization/table.tsv"), "a\tb|");
  EXPECT_TRUE(assets.Exists("Localization/table.tsv"));
  // A picture is found without its extension, but LoadText below needs the full file name.
  EXPECT_TRUE(assets.Exists("Frames/10"));
  EXPECT_TRUE(assets.Exists("Frames/6"));
  EXPECT_FALSE(assets.Exists("Frames/4"));
  LogCapture log;
  EXPECT_FALSE(assets.LoadText("Localization/table"));
  EXPECT_TRUE(log.ContainsAny("Localization/table"));
}

TEST_F(IoAssets, PathsOutsideTheRootAreRefused) {
  Assets assets(root.Path());
  const std::string outside = "../" + root.Path().filename().string() + "-outside.txt";
  ASSERT_TRUE(fs::exists(root.Path() / outside));  // the file is really there to be reached
  // The paths climb out directly, climb out through a subfolder, are absolute, are absolute yet
  // inside the root, or climb back to the root itself. Even the last two are refused.
  for (const std::string& path : {outside, std::string("Frames/../../x"), std::string("/etc/hostname"),
                                  (root.Path() / "Frames" / "1.png").string(), std::string("Frames/..")}) {
    LogCapture log;
    EXPECT_FALSE(assets.LoadText(path)) << path;
    EXPECT_FALSE(assets.LoadTexture(path)) << path;
    EXPECT_FALSE(assets.Exists(path)) << path;
    EXPECT_TRUE(assets.ListFolder(path).empty()) << path;
    ASSERT_FALSE(log.Lines().empty()) << path;
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Error) << path;
    EXPECT_NE(log.Lines()[0].text.find("refused"), std::string::npos) << log.Lines()[0].text;
  }
}

TEST(IoAssetsDefaults, DefaultRootIsTheConfiguredAssetsFolder) {
  const Assets assets;
  EXPECT_EQ(assets.Root(), fs::path(JIGSWAP_ASSETS_DIR));
}

}  // namespace
}  // namespace jig
