// Pictures on the board: centre-cropped to its shape, never stretched, the same crop on the pieces,
// the preview and the pack's button.
#include "jigsaw/table/picture_crop.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/image.h"
#include "jigsaw/table/jigsaw_names.h"
#include "scenarios/classic_table.h"

namespace jig {
namespace {

// Every pixel names its own place: red x, green y.
TexturePtr Ramp(int w, int h) {
  auto tex = std::make_shared<Texture>(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) tex->SetPixel(x, y, {static_cast<uint8_t>(x), static_cast<uint8_t>(y), 7, 255});
  }
  tex->name = "ramp";
  return tex;
}

TEST(PictureCrop, TheLargestCentredPartOfTheBoardsShapeOneToOne) {
  struct Case {
    int w, h;
    int cropW, cropH, x0, y0;
  };
  // 2:3 boards: a landscape picture loses its sides, a tall one its top and bottom.
  for (const Case& c : {Case{30, 10, 7, 10, 11, 0}, Case{10, 40, 10, 15, 0, 12}, Case{201, 130, 87, 130, 57, 0}}) {
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
    const TexturePtr crop = CenterCrop(Ramp(c.w, c.h), 2.0f / 3.0f);
    ASSERT_EQ(crop->Width(), c.cropW);
    ASSERT_EQ(crop->Height(), c.cropH);
    EXPECT_EQ(crop->name, "ramp");
    for (int y = 0; y < c.cropH; y += 3) {
      for (int x = 0; x < c.cropW; x += 2) {
        const Rgba8 p = crop->GetPixel(x, y);
        ASSERT_EQ(p.r, c.x0 + x);
        ASSERT_EQ(p.g, c.y0 + y);
      }
    }
  }
  const TexturePtr shaped = Ramp(20, 30);
  EXPECT_EQ(CenterCrop(shaped, 2.0f / 3.0f), shaped);  // already the shape: the same texture
  EXPECT_EQ(CenterCrop(shaped, 0), shaped);
  EXPECT_EQ(CenterCrop(nullptr, 0.5f), nullptr);
}

TEST(PictureCrop, ALandscapePicturesPiecesPreviewAndButtonShowItsUndistortedCentre) {
  const TexturePtr landscape = Ramp(150, 97);
  test::ClassicTable s(0, {540, 960}, landscape);
  const auto expectCentre = [&](const TexturePtr& tex, const char* what) {
    ASSERT_TRUE(tex) << what;
    EXPECT_NEAR(static_cast<float>(tex->Width()) / static_cast<float>(tex->Height()), 2.0f / 3.0f, 0.02f) << what;
    EXPECT_EQ(tex->Height(), 97) << what;
    // Its middle pixel is the picture's middle pixel.
    const Rgba8 mid = tex->GetPixel(tex->Width() / 2, tex->Height() / 2);
    EXPECT_NEAR(mid.r, 75, 1) << what;
    EXPECT_EQ(mid.g, 48) << what;
  };
  for (SceneObject* piece : s.t.world.FindObjectsWithTag(std::string(kTagLoosePiece))) {
    expectCentre(piece->GetComponent<MeshRenderer>()->material->mainTexture, "piece");
    break;
  }
  expectCentre(s.ui->spritePreseleccionado->texture, "preview");
  // The button shows the same crop (in grey until the picture is solved at the top difficulty).
  s.ui->TexturaABoton(0, landscape);
  const TexturePtr button = s.ui->buttonImages[0]->sprite->texture;
  EXPECT_EQ(button->Width(), 65);
  EXPECT_EQ(button->Height(), 97);
}

}  // namespace
}  // namespace jig
