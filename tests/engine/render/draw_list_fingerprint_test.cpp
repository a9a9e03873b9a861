// The frame's dirty flag: a draw list that shows the same picture keeps its fingerprint, and every
// kind of change to what is drawn (a move, a colour, a hidden object, new pixels in the same
// texture, a texture made where a freed one lived) changes it.
#include <gtest/gtest.h>

#include "engine/render/draw_list_fingerprint.h"
#include "support/render_test_support.h"

namespace jig::test {
namespace {

TEST_F(RenderWorld, TheFingerprintChangesWithWhatIsDrawnAndOnlyThen) {
  SpriteRenderer* card = AddSprite("card", 0, {0, 0, 0});
  AddSprite("table", -1, {0, 0, 1});
  ScreenPicture picture;
  EXPECT_TRUE(picture.Changed(Build())) << "the first frame is always new";
  EXPECT_FALSE(picture.Changed(Build())) << "nothing changed";

  const struct {
    const char* what;
    std::function<void()> change;
  } changes[] = {
      {"moved", [&] { card->Object().GetTransform().SetPosition({0.5f, 0, 0}); }},
      {"recoloured", [&] { card->color = Color{1, 0, 0, 1}; }},
      {"hidden", [&] { card->Object().SetActive(false); }},
      {"shown again", [&] { card->Object().SetActive(true); }},
      {"new pixels", [&] {
         card->sprite->texture->SetPixel(0, 0, {1, 2, 3, 4});
         card->sprite->texture->Apply();
       }},
  };
  for (const auto& c : changes) {
    c.change();
    EXPECT_TRUE(picture.Changed(Build())) << c.what;
    EXPECT_FALSE(picture.Changed(Build())) << c.what << ", then nothing";
  }
  picture.Invalidate();
  EXPECT_TRUE(picture.Changed(Build())) << "a lost screen is drawn again";
}

TEST(DrawListFingerprint, ATextureInAFreedOnesPlaceIsANewPicture) {
  // The same address and the same size, other pixels: only the version can tell them apart.
  auto first = std::make_unique<Texture>(4, 4, Rgba8{255, 0, 0, 255});
  DrawList list;
  QuadCmd quad;
  quad.texture = first.get();
  list.commands.push_back(quad);
  const uint64_t before = DrawListFingerprint(list);
  const uint64_t version = first->Version();
  first.reset();
  auto second = std::make_unique<Texture>(4, 4, Rgba8{0, 0, 255, 255});
  EXPECT_NE(second->Version(), version);
  std::get<QuadCmd>(list.commands[0]).texture = second.get();
  EXPECT_NE(DrawListFingerprint(list), before);
}

}  // namespace
}  // namespace jig::test
