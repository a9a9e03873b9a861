// A texture's CPU pixels let go and read back: only with a source to read them from, and never over
// edits made since the source described them.
#include <gtest/gtest.h>

#include "engine/render/texture.h"

namespace jig::test {
namespace {

constexpr Rgba8 kSourced{10, 20, 30, 255};
constexpr Rgba8 kEdited{200, 0, 0, 255};

TEST(RenderTexture, PixelsAreLetGoOnlyWhenTheirSourceCanGiveThemBack) {
  Texture plain(2, 2, kSourced);
  plain.DropPixels();
  EXPECT_FALSE(plain.PixelsDropped());
  EXPECT_EQ(plain.GetPixel(1, 1), kSourced);

  Texture sourced(2, 2, kSourced);
  sourced.SetPixelSource([] { return std::vector<Rgba8>(4, kSourced); });
  const uint64_t version = sourced.Version();
  sourced.DropPixels();
  EXPECT_TRUE(sourced.PixelsDropped());
  EXPECT_TRUE(sourced.PixelsComplete());
  EXPECT_EQ(sourced.GetPixel(1, 0), kSourced);
  EXPECT_FALSE(sourced.PixelsDropped());
  EXPECT_EQ(sourced.Version(), version);  // the same pixels: nothing to upload again
}

TEST(RenderTexture, AnEditedTextureKeepsItsEdits) {
  for (bool dropFirst : {false, true}) {
    SCOPED_TRACE(dropFirst);
    Texture texture(2, 2, kSourced);
    texture.SetPixelSource([] { return std::vector<Rgba8>(4, kSourced); });
    if (dropFirst) texture.DropPixels();
    texture.SetPixel(0, 0, kEdited);
    texture.Apply();
    texture.DropPixels();
    EXPECT_FALSE(texture.PixelsDropped());
    EXPECT_EQ(texture.GetPixel(0, 0), kEdited);
    EXPECT_EQ(texture.GetPixel(1, 1), kSourced);
  }
}

TEST(RenderTexture, ASourceThatFailsGivesTransparentPixelsOfTheTexturesSize) {
  Texture texture(3, 2, kSourced);
  texture.SetPixelSource([] { return std::vector<Rgba8>{}; });
  texture.DropPixels();
  EXPECT_EQ(texture.Pixels().size(), 6u);
  EXPECT_EQ(texture.GetPixel(2, 1), Rgba8{});
}

}  // namespace
}  // namespace jig::test
