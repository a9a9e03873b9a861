// The interface drawn by the GL backend off screen, read back pixel by pixel.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_draw_list.h"
#include "engine/ui/ui_rect.h"
#include "support/gl_test_support.h"

namespace jig::test {
namespace {

class GlUiTest : public GlFixture {
 protected:
  void SetUp() override { Open(GlBackendOptions{}, 540, 960); }  // the canvas scale is 0.5
};

// A 64 x 64 picture with a 16-pixel red border around a green middle.
SpritePtr BorderedSprite() {
  auto texture = std::make_shared<Texture>(64, 64);
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      const bool border = x < 16 || x >= 48 || y < 16 || y >= 48;
      texture->SetPixel(x, y, border ? Rgba8{255, 0, 0, 255} : Rgba8{0, 255, 0, 255});
    }
  }
  texture->mipmaps = false;
  texture->filter = TextureFilter::Nearest;
  SpritePtr sprite = Sprite::Create(texture, {0.5f, 0.5f}, 100);
  sprite->borderLeft = sprite->borderRight = sprite->borderBottom = sprite->borderTop = 16;
  return sprite;
}

TEST_F(GlUiTest, ANineSliceImageKeepsItsCornersWhileItsMiddleStretches) {
  World world(WorldOptions{.screenSize = window->DrawableSize()});
  SceneObject* canvas = CreateUiObject(world, "Canvas", nullptr);
  canvas->AddComponent<Canvas>();
  SceneObject* box = CreateUiObject(world, "Box", canvas);
  box->GetComponent<UiRect>()->SetFixed({0.5f, 0.5f}, {0, 0}, {400, 200});  // 200 x 100 screen pixels
  Image* image = box->AddComponent<Image>(BorderedSprite());
  image->type = ImageType::Sliced;
  world.Step(1.0f / 60.0f);

  auto draw = [&] {
    DrawList list;
    list.clearColor = Color::Black();
    BuildUiDrawList(world, list);
    return Draw(list);
  };
  // The box spans x 170..370 and y 430..530 on the 540 x 960 screen; a 16-pixel border of the
  // sprite is 16 reference pixels, 8 screen pixels.
  Texture frame = draw();
  EXPECT_PIXEL(frame, 173, 480, kRed);    // left border
  EXPECT_PIXEL(frame, 182, 480, kGreen);  // past the border: the stretched middle
  EXPECT_PIXEL(frame, 270, 480, kGreen);
  EXPECT_PIXEL(frame, 366, 480, kRed);  // right border
  EXPECT_PIXEL(frame, 270, 433, kRed);  // bottom border
  EXPECT_PIXEL(frame, 270, 441, kGreen);
  EXPECT_PIXEL(frame, 173, 526, kRed);    // a corner
  EXPECT_PIXEL(frame, 165, 480, kBlack);  // outside the box

  // Drawn simple, the same picture stretches its border with it (50 pixels wide on the left).
  image->type = ImageType::Simple;
  frame = draw();
  EXPECT_PIXEL(frame, 182, 480, kRed);
}

}  // namespace
}  // namespace jig::test
