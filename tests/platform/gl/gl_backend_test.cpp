// Pixel tests of the GL ES backend off screen (Mesa llvmpipe): masks, order, shading, uploads.
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine/core/log.h"
#include "engine/io/image_codec.h"
#include "platform/gl/raster_batches.h"
#include "support/gl_test_support.h"

namespace jig::test {
namespace {

// A mask picture: opaque below the diagonal from the bottom-left to the top-right corner (the
// lower-right half), faint (alpha 25, under the 0.2 cut-off) in a band above it, clear elsewhere.
Texture TriangleMask(int size) {
  Texture t(size, size);
  for (int row = 0; row < size; ++row) {
    const int yUp = size - 1 - row;
    for (int x = 0; x < size; ++x) {
      uint8_t a = 0;
      if (x > yUp)
        a = 255;  // below the diagonal
      else if (x > yUp - size / 4)
        a = 25;
      t.SetPixel(x, row, {255, 255, 255, a});
    }
  }
  return t;
}

Texture Solid(int w, int h, Rgba8 c) { return Texture(w, h, c); }

constexpr int kDiscTriangles = 64;

// A disc of diameter 1 in 64 triangles about its centre, with a coarser level for 20 pixels and
// below: the unit square.
std::shared_ptr<Mesh> DiscWithASquareBelow20Pixels() {
  auto disc = std::make_shared<Mesh>();
  disc->positions.push_back({0, 0, 0});
  for (int i = 0; i < kDiscTriangles; ++i) {
    const float a = 2 * kPi * static_cast<float>(i) / kDiscTriangles;
    disc->positions.push_back({0.5f * std::cos(a), 0.5f * std::sin(a), 0});
  }
  for (uint32_t i = 0; i < kDiscTriangles; ++i) {
    disc->indices.insert(disc->indices.end(), {0, 1 + i, 1 + (i + 1) % kDiscTriangles});
  }
  disc->uvs.assign(disc->positions.size(), Vec2{});
  Mesh::Detail square;
  square.maxPixels = 20;
  square.mesh = Mesh::Quad(1, 1);
  disc->coarser.push_back(square);
  return disc;
}

using GlBackendTest = GlFixture;

TEST_F(GlBackendTest, TexturedQuadKeepsThePictureUpright) {
  // Top half red, bottom half blue, in texture rows (row 0 = top).
  Texture picture(8, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) picture.SetPixel(x, y, y < 4 ? kRed : kBlue);
  picture.filter = TextureFilter::Nearest;
  picture.mipmaps = false;
  DrawList list = NewList();
  list.commands.emplace_back(Quad(0, 0, kWidth, kHeight, &picture));
  const Texture frame = Draw(list);
  ASSERT_EQ(frame.Width(), kWidth);
  ASSERT_EQ(frame.Height(), kHeight);
  EXPECT_PIXEL(frame, 10, kHeight - 5, kRed);  // top of the screen
  EXPECT_PIXEL(frame, 10, 5, kBlue);           // bottom
  EXPECT_EQ(frame.GetPixel(10, 2), kRed);      // ReadPixels gives row 0 at the top
}

TEST_F(GlBackendTest, TriangleMaskCutsThePictureInsideAndOutside) {
  const Texture picture = Solid(4, 4, kRed);
  const Texture mask = TriangleMask(64);
  struct Case {
    StencilTest test;
    Rgba8 belowDiagonal, aboveDiagonal, faintBand;
  };
  for (const Case& c : {Case{StencilTest::Inside, kRed, kBlack, kBlack}, Case{StencilTest::Outside, kBlack, kRed, kRed},
                        Case{StencilTest::None, kRed, kRed, kRed}}) {
    SCOPED_TRACE(static_cast<int>(c.test));
    DrawList list = NewList();
    list.commands.emplace_back(StencilPassCmd{{Mask(0, 0, kWidth, kHeight, &mask)}});
    list.commands.emplace_back(Quad(0, 0, kWidth, kHeight, &picture, Color::White(), c.test));
    const Texture frame = Draw(list);
    EXPECT_PIXEL(frame, 50, 10, c.belowDiagonal);
    EXPECT_PIXEL(frame, 5, 60, c.aboveDiagonal);
    EXPECT_PIXEL(frame, 30, 38, c.faintBand);  // alpha 25 is under the cut-off: not masked
  }
}

TEST_F(GlBackendTest, MaskOnlyWritesTheStencilNotColour) {
  const Texture mask = Solid(4, 4, kWhite);
  DrawList list = NewList();
  list.commands.emplace_back(StencilPassCmd{{Mask(0, 0, 32, kHeight, &mask)}});
  const Texture frame = Draw(list);
  EXPECT_PIXEL(frame, 10, 10, kBlack);
}

// Each pass replaces the previous one, however many passes a frame has (the backend numbers passes
// and starts over after 255 of them).
TEST_F(GlBackendTest, OnlyTheLatestStencilPassActs) {
  const Texture picture = Solid(4, 4, kGreen);
  const Texture mask = Solid(4, 4, kWhite);
  for (int passes : {1, 2, 255, 256, 300, 520}) {
    SCOPED_TRACE(passes);
    DrawList list = NewList();
    for (int p = 0; p < passes; ++p) {
      // The first pass masks a strip at the top left that no later pass touches, the following ones the
      // rest of the left half, the last one the right half.
      MaskQuad m = Mask(0, 0, 32, 40, &mask);
      if (p == 0) m = Mask(0, 48, 32, 64, &mask);
      if (p == passes - 1) m = Mask(32, 0, 64, 64, &mask);
      list.commands.emplace_back(StencilPassCmd{{m}});
      if (p != passes - 1) list.commands.emplace_back(Quad(0, 0, 1, 1, nullptr, Color::Black(), StencilTest::Inside));
    }
    list.commands.emplace_back(Quad(0, 0, kWidth, kHeight, &picture, Color::White(), StencilTest::Inside));
    list.commands.emplace_back(Quad(0, 0, kWidth, 8, nullptr, Color{0, 0, 1, 1}, StencilTest::Outside));
    const Texture frame = Draw(list);
    EXPECT_PIXEL(frame, 48, 32, kGreen);
    EXPECT_PIXEL(frame, 16, 32, kBlack);
    EXPECT_PIXEL(frame, 16, 56, kBlack);  // the first pass's strip
    EXPECT_PIXEL(frame, 16, 4, kBlue);    // outside the last mask
    EXPECT_PIXEL(frame, 48, 4, kGreen);   // inside it: the Outside quad skips it
    EXPECT_EQ(backend->LastFrameStats().stencilPasses, passes);
  }
}

TEST_F(GlBackendTest, SeveralMasksInOnePassAddUp) {
  const Texture picture = Solid(4, 4, kRed);
  const Texture mask = Solid(4, 4, kWhite);
  DrawList list = NewList();
  list.commands.emplace_back(StencilPassCmd{{Mask(0, 0, 16, 64, &mask), Mask(48, 0, 64, 64, &mask)}});
  list.commands.emplace_back(Quad(0, 0, kWidth, kHeight, &picture, Color::White(), StencilTest::Inside));
  const Texture frame = Draw(list);
  EXPECT_PIXEL(frame, 8, 32, kRed);
  EXPECT_PIXEL(frame, 56, 32, kRed);
  EXPECT_PIXEL(frame, 32, 32, kBlack);
}

TEST_F(GlBackendTest, StencilTestsWithoutAnyPassThisFrame) {
  // No mask acts yet: nothing is inside one and everything is outside, whatever the last frame left.
  const Texture mask = Solid(4, 4, kWhite);
  DrawList previous = NewList();
  previous.commands.emplace_back(StencilPassCmd{{Mask(0, 0, 64, 64, &mask)}});
  Draw(previous);
  DrawList list = NewList();
  list.commands.emplace_back(Quad(0, 0, 32, 64, nullptr, Color{1, 0, 0, 1}, StencilTest::Inside));
  list.commands.emplace_back(Quad(32, 0, 64, 64, nullptr, Color{0, 1, 0, 1}, StencilTest::Outside));
  const Texture frame = Draw(list);
  EXPECT_PIXEL(frame, 16, 32, kBlack);
  EXPECT_PIXEL(frame, 48, 32, kGreen);
}

// Masks and plain quads go through different shader programs; each must draw with the view in force,
// whichever of them a view change finds in use.
TEST_F(GlBackendTest, EveryDrawUsesTheViewInForceMaskedOrNot) {
  const Texture picture = Solid(4, 4, kRed);
  const Texture mask = Solid(4, 4, kWhite);
  DrawList list = NewList();
  list.commands.emplace_back(StencilPassCmd{{Mask(0, 0, 16, 16, &mask)}});
  list.commands.emplace_back(Quad(0, 0, 16, 16, &picture, Color::White(), StencilTest::Inside));
  // The same pixel rectangles, seen through a view that shows only the screen's right half doubled.
  ViewCmd zoomed = PixelView(kWidth, kHeight);
  zoomed.viewProjection = Mat4::Ortho(kWidth / 2.0f, kWidth, 0, kHeight / 2.0f, -10, 10);
  list.commands.emplace_back(zoomed);
  list.commands.emplace_back(Quad(40, 0, 48, 8, nullptr, Color{0, 1, 0, 1}));  // pixels 16..32, 0..16
  list.commands.emplace_back(StencilPassCmd{{Mask(56, 0, 64, 8, &mask)}});     // pixels 48..64, 0..16
  list.commands.emplace_back(Quad(32, 0, 64, 32, nullptr, Color{0, 0, 1, 1}, StencilTest::Inside));
  list.commands.emplace_back(PixelView(kWidth, kHeight));
  list.commands.emplace_back(Quad(0, 48, 16, 64, nullptr, Color{1, 1, 1, 1}));
  const Texture frame = Draw(list);
  EXPECT_PIXEL(frame, 8, 8, kRed);
  EXPECT_PIXEL(frame, 24, 8, kGreen);
  EXPECT_PIXEL(frame, 52, 12, kBlue);
  EXPECT_PIXEL(frame, 40, 8, kBlack);  // inside the blue quad, outside its mask
  EXPECT_PIXEL(frame, 8, 56, kWhite);
  EXPECT_PIXEL(frame, 8, 24, kBlack);
}

TEST_F(GlBackendTest, LaterQuadsDrawOnTop) {
  const Texture red = Solid(2, 2, kRed), green = Solid(2, 2, kGreen);
  for (bool redFirst : {true, false}) {
    DrawList list = NewList();
    const Texture& first = redFirst ? red : green;
    const Texture& second = redFirst ? green : red;
    list.commands.emplace_back(Quad(0, 0, 40, 40, &first));
    list.commands.emplace_back(Quad(20, 20, 60, 60, &second));
    const Texture frame = Draw(list);
    EXPECT_PIXEL(frame, 30, 30, redFirst ? kGreen : kRed);
    EXPECT_PIXEL(frame, 10, 10, redFirst ? kRed : kGreen);
    EXPECT_PIXEL(frame, 50, 50, redFirst ? kGreen : kRed);
  }
}

TEST_F(GlBackendTest, QuadsWithTheSameStateShareOneDrawCall) {
  const Texture a = Solid(2, 2, kRed), b = Solid(2, 2, kGreen);
  DrawList list = NewList();
  for (int i = 0; i < 10; ++i) list.commands.emplace_back(Quad(i * 6.0f, 0, i * 6.0f + 5, 5, &a));
  list.commands.emplace_back(Quad(0, 10, 5, 15, &b));
  list.commands.emplace_back(Quad(10, 10, 15, 15, &a));
  const Texture frame = Draw(list);
  EXPECT_EQ(backend->LastFrameStats().quads, 12);
  EXPECT_EQ(backend->LastFrameStats().drawCalls, 3);
  EXPECT_PIXEL(frame, 56, 2, kRed);
  EXPECT_PIXEL(frame, 2, 12, kGreen);
  EXPECT_PIXEL(frame, 12, 12, kRed);
}

TEST_F(GlBackendTest, ShadeAndBlendModes) {
  // Left half of the texture opaque blue, right half transparent.
  Texture shape(8, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) shape.SetPixel(x, y, x < 4 ? kBlue : Rgba8{0, 0, 255, 0});
  shape.filter = TextureFilter::Nearest;
  shape.mipmaps = false;
  struct Case {
    const char* name;
    ShadeMode shade;
    BlendMode blend;
    Color color;
    Rgba8 opaquePart, clearPart;
  };
  const Case cases[] = {
      {"textured", ShadeMode::Textured, BlendMode::Alpha, Color::White(), kBlue, kWhite},
      {"tinted", ShadeMode::Textured, BlendMode::Alpha, Color{1, 1, 1, 0.5f}, {128, 128, 255, 255}, kWhite},
      {"silhouette", ShadeMode::Silhouette, BlendMode::Alpha, Color{0, 0, 0, 0.5f}, {128, 128, 128, 255}, kWhite},
      {"additive", ShadeMode::Textured, BlendMode::Additive, Color{1, 1, 1, 1}, kWhite, kWhite},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DrawList list = NewList(Color::White());
    QuadCmd q = Quad(0, 0, kWidth, kHeight, &shape, c.color);
    q.shade = c.shade;
    q.blend = c.blend;
    list.commands.emplace_back(q);
    const Texture frame = Draw(list);
    EXPECT_PIXEL(frame, 10, 32, c.opaquePart);
    EXPECT_PIXEL(frame, 54, 32, c.clearPart);
  }
  // Additive over a dark background adds up.
  DrawList list = NewList(Color{0.5f, 0, 0, 1});
  QuadCmd q = Quad(0, 0, kWidth, kHeight, nullptr, Color{0, 1, 0, 0.5f});
  q.blend = BlendMode::Additive;
  list.commands.emplace_back(q);
  EXPECT_PIXEL(Draw(list), 32, 32, (Rgba8{128, 128, 0, 255}));
}

// Blending is skipped only where it would give the source itself: an opaque picture at full alpha.
TEST_F(GlBackendTest, OnlyOpaquePicturesAtFullAlphaSkipBlending) {
  Texture picture = Solid(4, 4, kBlue);
  picture.filter = TextureFilter::Nearest;
  auto drawOver = [&](Color tint) {
    DrawList list = NewList(Color::White());
    list.commands.emplace_back(Quad(0, 0, kWidth, kHeight, &picture, tint));
    return Draw(list);
  };
  EXPECT_PIXEL(drawOver(Color::White()), 32, 32, kBlue);
  EXPECT_EQ(backend->LastFrameStats().opaqueQuads, 1);
  EXPECT_PIXEL(drawOver(Color{1, 1, 1, 0.5f}), 32, 32, (Rgba8{128, 128, 255, 255}));
  EXPECT_EQ(backend->LastFrameStats().opaqueQuads, 0);

  // A new version with a see-through texel is blended again.
  picture.SetPixel(0, 0, Rgba8{0, 0, 255, 0});
  picture.Apply();
  const Texture frame = drawOver(Color::White());
  EXPECT_EQ(backend->LastFrameStats().opaqueQuads, 0);
  EXPECT_PIXEL(frame, 4, kHeight - 4, kWhite);  // the top-left texel
  EXPECT_PIXEL(frame, 48, 16, kBlue);
}

TEST_F(GlBackendTest, ApplyReuploadsAndUnchangedTexturesAreNotUploadedAgain) {
  Texture picture = Solid(4, 4, kRed);
  DrawList list = NewList();
  list.commands.emplace_back(Quad(0, 0, kWidth, kHeight, &picture));
  EXPECT_PIXEL(Draw(list), 32, 32, kRed);
  EXPECT_EQ(backend->LastFrameStats().textureUploads, 1);

  EXPECT_PIXEL(Draw(list), 32, 32, kRed);
  EXPECT_EQ(backend->LastFrameStats().textureUploads, 0);

  for (Rgba8& p : picture.Pixels()) p = kGreen;
  picture.Apply();
  EXPECT_PIXEL(Draw(list), 32, 32, kGreen);
  EXPECT_EQ(backend->LastFrameStats().textureUploads, 1);

  // A new size re-creates the GL texture.
  picture = Texture(16, 2, kBlue);
  picture.Apply();
  picture.Apply();
  EXPECT_PIXEL(Draw(list), 32, 32, kBlue);
}

TEST_F(GlBackendTest, CopiedTexturesKeepTheirOwnPixels) {
  Texture original = Solid(4, 4, kRed);
  DrawList list = NewList();
  list.commands.emplace_back(Quad(0, 0, 32, 64, &original));
  Draw(list);
  // The copy carries the original's upload slot; editing it must not change the original's picture.
  Texture copy = original;
  for (Rgba8& p : copy.Pixels()) p = kGreen;
  list.commands.emplace_back(Quad(32, 0, 64, 64, &copy));
  const Texture frame = Draw(list);
  EXPECT_PIXEL(frame, 16, 32, kRed);
  EXPECT_PIXEL(frame, 48, 32, kGreen);
}

TEST_F(GlBackendTest, UnusedTexturesAreFreedAndComeBackWhenDrawnAgain) {
  GlBackendOptions options;
  options.evictAfterFrames = 5;
  Open(options);
  Texture kept = Solid(2, 2, kRed), dropped = Solid(2, 2, kGreen);
  DrawList both = NewList();
  both.commands.emplace_back(Quad(0, 0, 32, 64, &kept));
  both.commands.emplace_back(Quad(32, 0, 64, 64, &dropped));
  Draw(both);
  EXPECT_EQ(backend->ResidentTextureCount(), 2u);
  DrawList one = NewList();
  one.commands.emplace_back(Quad(0, 0, 32, 64, &kept));
  for (int i = 0; i < 120; ++i) backend->Execute(one);
  EXPECT_EQ(backend->ResidentTextureCount(), 1u);
  const Texture frame = Draw(both);
  EXPECT_PIXEL(frame, 16, 32, kRed);
  EXPECT_PIXEL(frame, 48, 32, kGreen);
  EXPECT_EQ(backend->LastFrameStats().textureUploads, 1);
}

// A texture whose pixels can be read again lets its CPU copy go once GL holds every level it is drawn
// with, and reads them back only when GL needs them again: after the unused copy was freed.
TEST_F(GlBackendTest, ATextureWithAPixelSourceLetsItsPixelsGoOnceUploadedAndReadsThemBackWhenFreed) {
  GlBackendOptions options;
  options.evictAfterFrames = 5;
  Open(options);
  int reads = 0;
  Texture picture = Solid(32, 32, kGreen), other = Solid(2, 2, kRed);
  picture.SetPixelSource([&reads] {
    ++reads;
    return std::vector<Rgba8>(32 * 32, kGreen);
  });
  DrawList full = NewList();  // texel for pixel: no mip levels needed yet, so the pixels stay
  full.commands.emplace_back(Quad(0, 0, 32, 32, &picture));
  EXPECT_PIXEL(Draw(full), 16, 16, kGreen);
  EXPECT_FALSE(picture.PixelsDropped());

  DrawList shrunk = NewList();  // the mip levels are made from the pixels, which then go
  shrunk.commands.emplace_back(Quad(40, 8, 48, 16, &picture));
  EXPECT_PIXEL(Draw(shrunk), 44, 12, kGreen);
  EXPECT_TRUE(picture.PixelsDropped());
  for (int i = 0; i < 3; ++i) EXPECT_PIXEL(Draw(shrunk), 44, 12, kGreen);
  EXPECT_EQ(reads, 0);

  DrawList elsewhere = NewList();
  elsewhere.commands.emplace_back(Quad(0, 0, 32, 64, &other));
  for (int i = 0; i < 120; ++i) backend->Execute(elsewhere);
  EXPECT_EQ(backend->ResidentTextureCount(), 1u);
  EXPECT_PIXEL(Draw(shrunk), 44, 12, kGreen);
  EXPECT_EQ(reads, 1);
  EXPECT_TRUE(picture.PixelsDropped());
  EXPECT_EQ(picture.GetPixel(3, 3), kGreen);  // any reader still gets them
  EXPECT_EQ(reads, 2);
}

TEST_F(GlBackendTest, PastTheTextureBudgetTheLeastRecentlyDrawnGoFirstButNeverThisFramesOnes) {
  GlBackendOptions options;
  options.evictAfterFrames = 0;                    // only the budget frees textures here
  options.textureBudgetBytes = 3 * 8 * 8 * 4 + 1;  // three 8 x 8 textures without mipmaps
  Open(options);
  std::vector<Texture> pictures;
  for (int i = 0; i < 5; ++i) {
    pictures.push_back(Solid(8, 8, i % 2 ? kRed : kGreen));
    pictures.back().mipmaps = false;
  }
  for (Texture& picture : pictures) {  // one level after another, each drawing its own picture
    DrawList list = NewList();
    list.commands.emplace_back(Quad(0, 0, 64, 64, &picture));
    Draw(list);
  }
  EXPECT_EQ(backend->ResidentTextureCount(), 3u);

  // A frame that needs more than the budget still draws everything it asks for.
  DrawList all = NewList();
  for (int i = 0; i < 5; ++i) all.commands.emplace_back(Quad(i * 12.0f, 0, i * 12.0f + 12, 64, &pictures[i]));
  const Texture frame = Draw(all);
  EXPECT_EQ(backend->ResidentTextureCount(), 5u);
  EXPECT_PIXEL(frame, 6, 32, kGreen);
  EXPECT_PIXEL(frame, 18, 32, kRed);
  DrawList one = NewList();
  one.commands.emplace_back(Quad(0, 0, 64, 64, &pictures[4]));
  Draw(one);
  EXPECT_EQ(backend->ResidentTextureCount(), 3u);
}

TEST_F(GlBackendTest, EmptyAndOversizedInputsDrawNothing) {
  LogCapture log;
  Texture empty;
  DrawList list = NewList();
  list.commands.emplace_back(Quad(0, 0, 32, 64, &empty));
  list.commands.emplace_back(StencilPassCmd{});
  list.commands.emplace_back(Quad(32, 0, 64, 64, nullptr, Color{1, 0, 0, 1}, StencilTest::Inside));
  MeshCmd broken;
  auto bad = Mesh::Quad(10, 10);
  bad->indices.push_back(99);
  bad->Apply();
  broken.mesh = bad.get();
  list.commands.emplace_back(broken);
  MeshCmd none;  // null mesh
  list.commands.emplace_back(none);
  const Texture frame = Draw(list);
  EXPECT_PIXEL(frame, 16, 32, kBlack);
  EXPECT_PIXEL(frame, 48, 32, kBlack);
  EXPECT_PIXEL(frame, 0, 0, kBlack);
  EXPECT_TRUE(log.ContainsAny("indices past its vertices"));
  EXPECT_FALSE(log.ContainsAny("GL error"));
}

TEST_F(GlBackendTest, MeshesUseTheirModelMatrixAndTheDepthBuffer) {
  auto mesh = Mesh::Quad(20, 20);
  const Texture red = Solid(2, 2, kRed), green = Solid(2, 2, kGreen);
  auto meshAt = [&](Vec3 position, const Texture* texture) {
    MeshCmd m;
    m.mesh = mesh.get();
    m.model = Mat4::TRS(position, Quat::Identity(), {1, 1, 1});
    m.texture = texture;
    return m;
  };
  for (bool nearFirst : {true, false}) {
    SCOPED_TRACE(nearFirst);
    DrawList list;
    list.clearColor = Color::Black();
    list.commands.emplace_back(PixelView(kWidth, kHeight, true));
    // Overlapping at (30, 30); the green one is closer to the camera (larger z looks at us).
    const MeshCmd nearMesh = meshAt({35, 35, 2}, &green);
    const MeshCmd farMesh = meshAt({25, 25, -2}, &red);
    list.commands.emplace_back(nearFirst ? nearMesh : farMesh);
    list.commands.emplace_back(nearFirst ? farMesh : nearMesh);
    const Texture frame = Draw(list);
    EXPECT_PIXEL(frame, 30, 30, kGreen);
    EXPECT_PIXEL(frame, 18, 18, kRed);
    EXPECT_PIXEL(frame, 42, 42, kGreen);
    EXPECT_PIXEL(frame, 60, 5, kBlack);
  }
  EXPECT_EQ(backend->LastFrameStats().meshUploads, 0);  // uploaded once, in the first frame

  // Editing the mesh and calling Apply() re-uploads it.
  for (Vec3& p : mesh->positions) p = p * 0.5f;
  mesh->Apply();
  DrawList list = NewList();
  list.commands.emplace_back(meshAt({32, 32, 0}, &red));
  const Texture frame = Draw(list);
  EXPECT_EQ(backend->LastFrameStats().meshUploads, 1);
  EXPECT_PIXEL(frame, 32, 32, kRed);
  EXPECT_PIXEL(frame, 39, 32, kBlack);
}

TEST_F(GlBackendTest, AViewThatClearsDepthForgetsEarlierViews) {
  auto mesh = Mesh::Quad(40, 40);
  const Texture red = Solid(2, 2, kRed), green = Solid(2, 2, kGreen);
  for (bool clearDepth : {true, false}) {
    SCOPED_TRACE(clearDepth);
    DrawList list;
    list.clearColor = Color::Black();
    list.commands.emplace_back(PixelView(kWidth, kHeight, true));
    MeshCmd nearMesh;
    nearMesh.mesh = mesh.get();
    nearMesh.model = Mat4::TRS({32, 32, 5}, Quat::Identity(), {1, 1, 1});
    nearMesh.texture = &red;
    list.commands.emplace_back(nearMesh);
    ViewCmd second = PixelView(kWidth, kHeight, true);
    second.clearDepth = clearDepth;
    list.commands.emplace_back(second);
    MeshCmd farMesh = nearMesh;
    farMesh.model = Mat4::TRS({32, 32, -5}, Quat::Identity(), {1, 1, 1});
    farMesh.texture = &green;
    list.commands.emplace_back(farMesh);
    EXPECT_PIXEL(Draw(list), 32, 32, clearDepth ? kGreen : kRed);
  }
}

TEST_F(GlBackendTest, FramebufferTargetSurvivesPresentAndReachesTheWindow) {
  GlBackendOptions options;
  options.target = FrameTarget::Framebuffer;
  Open(options);
  ASSERT_TRUE(backend->DrawsToFramebufferObject());
  const Texture mask = TriangleMask(64);
  const Texture picture = Solid(2, 2, kRed);
  DrawList list = NewList();
  list.commands.emplace_back(StencilPassCmd{{Mask(0, 0, kWidth, kHeight, &mask)}});
  list.commands.emplace_back(Quad(0, 0, kWidth, kHeight, &picture, Color::White(), StencilTest::Inside));
  backend->Execute(list);
  backend->Present();
  const Texture frame = backend->ReadPixels();
  EXPECT_PIXEL(frame, 50, 10, kRed);
  EXPECT_PIXEL(frame, 5, 60, kBlack);
  // Present copied the frame into the window's own framebuffer.
  Rgba8 windowPixel;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadPixels(50, 10, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &windowPixel);
  EXPECT_PIXEL(Texture(1, 1, windowPixel), 0, 0, kRed);
}

TEST_F(GlBackendTest, ScreenshotOfAMaskedFrameAtFullSize) {
  Open(GlBackendOptions{}, 1080, 1920);
  EXPECT_EQ(backend->ScreenSize(), (Vec2i{1080, 1920}));
  Texture picture(64, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x)
      picture.SetPixel(x, y, {static_cast<uint8_t>(x * 4), static_cast<uint8_t>(y * 4), 160, 255});
  const Texture mask = TriangleMask(128);
  DrawList list = NewList(Color{0.1f, 0.1f, 0.12f, 1});
  list.commands.emplace_back(StencilPassCmd{{Mask(140, 560, 940, 1360, &mask)}});
  list.commands.emplace_back(Quad(140, 560, 940, 1360, &picture, Color::White(), StencilTest::Inside));
  list.commands.emplace_back(Quad(140, 1400, 940, 1600, &picture, Color::White(), StencilTest::Outside));
  QuadCmd shadow = Quad(180, 200, 420, 440, &mask, Color{0, 0, 0, 0.5f});
  shadow.shade = ShadeMode::Silhouette;
  list.commands.emplace_back(shadow);
  const Texture frame = Draw(list);
  ASSERT_EQ(frame.Width(), 1080);
  ASSERT_EQ(frame.Height(), 1920);
  const Rgba8 background{26, 26, 31, 255};
  EXPECT_PIXEL(frame, 200, 1300, background);  // above the mask's diagonal
  EXPECT_TRUE(Near(At(frame, 900, 600), Rgba8{241, 243, 160, 255}, 8)) << Describe(At(frame, 900, 600));
  EXPECT_TRUE(Near(At(frame, 540, 1500), Rgba8{128, 128, 160, 255}, 8)) << Describe(At(frame, 540, 1500));
  EXPECT_PIXEL(frame, 400, 220, (Rgba8{13, 13, 15, 255}));  // half-dark shadow
  EXPECT_PIXEL(frame, 200, 420, background);                // the shadow's clear corner
  const auto out = std::filesystem::temp_directory_path() / "jigswap_gl_masked_frame.png";
  const auto written = WritePngFile(frame, out);
  EXPECT_TRUE(written.Ok()) << written.Error();
}

}  // namespace
}  // namespace jig::test

namespace jig::test {
namespace {

// Shrunk to a quarter, a one-texel checkerboard must come out grey: the mip levels are made from it,
// not left undefined or aliased.
TEST_F(GlFixture, AShrunkTextureShowsTheAverageOfItsTexels) {
  Texture checker(64, 64);
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) checker.SetPixel(x, y, (x + y) % 2 ? kWhite : kBlack);
  }
  DrawList list = NewList();
  list.commands.emplace_back(Quad(8, 8, 24, 24, &checker));
  const Texture frame = Draw(list);
  for (int y = 10; y < 22; y += 3) {
    for (int x = 10; x < 22; x += 3) EXPECT_PIXEL(frame, x, y, (Rgba8{128, 128, 128, 255}));
  }
}

// Mipmaps are per draw: in one frame the checkerboard drawn texel for pixel keeps every texel (no
// blend with a smaller level) while its shrunk copy beside it is still the grey average.
TEST_F(GlFixture, ATextureDrawnAtItsSizeAndShrunkInOneFrameSamplesEachRightly) {
  Texture checker(32, 32);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) checker.SetPixel(x, y, (x + y) % 2 ? kWhite : kBlack);
  }
  for (int round = 0; round < 2; ++round) {  // the second frame finds the mip levels already made
    SCOPED_TRACE(round);
    DrawList list = NewList();
    list.commands.emplace_back(Quad(0, 0, 32, 32, &checker));
    list.commands.emplace_back(Quad(40, 8, 48, 16, &checker));
    const Texture frame = Draw(list);
    for (int y = 1; y < 31; y += 5) {
      for (int x = 1; x < 31; x += 3) {
        const Rgba8 want = checker.GetPixel(x, 31 - y);
        EXPECT_PIXEL(frame, x, y, want);
      }
    }
    EXPECT_PIXEL(frame, 44, 12, (Rgba8{128, 128, 128, 255}));
  }
}

// The backend reads a mesh's vertices as it draws it (it keeps no copy): one cut short after its
// last Apply() must be checked again, not read past its end.
TEST_F(GlFixture, AMeshCutShortWithoutApplyIsCheckedAgainNotReadPastItsEnd) {
  auto mesh = Mesh::Quad(20, 20);
  const Texture red = Solid(2, 2, kRed);
  auto frameWith = [&] {
    DrawList list;
    list.clearColor = Color::Black();
    list.commands.emplace_back(PixelView(kWidth, kHeight, true));
    MeshCmd m;
    m.mesh = mesh.get();
    m.model = Mat4::TRS({32, 32, 0}, Quat::Identity(), {1, 1, 1});
    m.texture = &red;
    list.commands.emplace_back(m);
    return Draw(list);
  };
  EXPECT_PIXEL(frameWith(), 32, 32, kRed);
  LogCapture log;
  mesh->positions.resize(2);  // indices 2 and 3 now point past the vertices
  const Texture frame = frameWith();
  EXPECT_PIXEL(frame, 32, 32, kBlack);
  EXPECT_TRUE(log.ContainsAny("indices past its vertices"));
}

// A mesh with coarser levels is drawn at the level its size on screen allows: the full mesh when
// large, the coarse one when small, and never a level whose size limit the mesh exceeds.
TEST_F(GlFixture, MeshesDrawTheCoarsestLevelTheirSizeOnScreenAllows) {
  auto fine = DiscWithASquareBelow20Pixels();
  const Texture red = Solid(2, 2, kRed);
  auto drawAt = [&](float size) {
    DrawList list;
    list.clearColor = Color::Black();
    list.commands.emplace_back(PixelView(kWidth, kHeight, true));
    MeshCmd m;
    m.mesh = fine.get();
    m.model = Mat4::TRS({32, 32, 0}, Quat::Identity(), {size, size, 1});
    m.texture = &red;
    list.commands.emplace_back(m);
    return Draw(list);
  };
  Texture frame = drawAt(40);
  EXPECT_EQ(backend->LastFrameStats().meshTriangles, kDiscTriangles);
  EXPECT_PIXEL(frame, 32, 32, kRed);
  EXPECT_PIXEL(frame, 32 + 18, 32 + 18, kBlack);  // outside the disc, inside its square
  frame = drawAt(12);
  EXPECT_EQ(backend->LastFrameStats().meshTriangles, 2);
  EXPECT_PIXEL(frame, 32 + 5, 32 + 5, kRed);  // the square's corner
}

// Levels are made on first use, and a mesh drawn small makes only the level it draws, not the finer
// ones between (a jigsaw piece has several, and a thousand pieces are drawn small at once).
TEST_F(GlFixture, AMeshDrawnSmallMakesOnlyTheLevelItDraws) {
  auto mesh = Mesh::Quad(1, 1);
  int made[2] = {0, 0};
  for (int i = 0; i < 2; ++i) {
    Mesh::Detail level;
    level.maxPixels = i == 0 ? 30.0f : 20.0f;
    level.make = [&made, i] {
      ++made[i];
      return Mesh::Quad(1, 1);
    };
    mesh->coarser.push_back(level);
  }
  const Texture red = Solid(2, 2, kRed);
  auto drawAt = [&](float size) {
    DrawList list;
    list.commands.emplace_back(PixelView(kWidth, kHeight, true));
    MeshCmd m;
    m.mesh = mesh.get();
    m.model = Mat4::TRS({32, 32, 0}, Quat::Identity(), {size, size, 1});
    m.texture = &red;
    list.commands.emplace_back(m);
    return Draw(list);
  };
  EXPECT_PIXEL(drawAt(12), 32, 32, kRed);
  EXPECT_EQ(made[0], 0);
  EXPECT_EQ(made[1], 1);
  drawAt(25);
  EXPECT_EQ(made[0], 1);
  drawAt(12);
  EXPECT_EQ(made[1], 1);  // kept, not made again
}

// On a software renderer mesh triangles reach the rasteriser in batches, split inside a draw and across
// draws: every triangle is drawn exactly once (half-transparent, so a dropped one shows black and a
// repeated one too bright).
TEST_F(GlFixture, MeshTrianglesInBatchesAreEachDrawnOnce) {
  GlBackendOptions options;
  options.softwareRasterBatchTriangles = 7;  // 128 triangles a grid: batches end mid-draw and across
  Open(options);
  constexpr int kCells = 8, kCell = 4;  // an 8 x 8 grid of 4-pixel squares, two triangles each
  auto grid = std::make_shared<Mesh>();
  for (int y = 0; y <= kCells; ++y) {
    for (int x = 0; x <= kCells; ++x) {
      grid->positions.push_back({static_cast<float>(x * kCell), static_cast<float>(y * kCell), 0});
    }
  }
  for (uint32_t y = 0; y < kCells; ++y) {
    for (uint32_t x = 0; x < kCells; ++x) {
      const uint32_t a = y * (kCells + 1) + x, b = a + 1, c = a + kCells + 1, d = c + 1;
      grid->indices.insert(grid->indices.end(), {a, b, d, a, d, c});
    }
  }
  grid->uvs.assign(grid->positions.size(), Vec2{});
  grid->Apply();
  const Texture red = Solid(2, 2, kRed), green = Solid(2, 2, kGreen);
  DrawList list;
  list.clearColor = Color::Black();
  list.commands.emplace_back(PixelView(kWidth, kHeight));
  for (const auto& [x, texture] : {std::pair{0.0f, &red}, std::pair{32.0f, &green}}) {
    MeshCmd m;
    m.mesh = grid.get();
    m.model = Mat4::TRS({x, 16, 0}, Quat::Identity(), {1, 1, 1});
    m.texture = texture;
    m.color = {1, 1, 1, 0.5f};
    list.commands.emplace_back(m);
  }
  const Texture frame = Draw(list);
  const Rgba8 halfRed{128, 0, 0, 255}, halfGreen{0, 128, 0, 255};
  int wrong = 0;
  for (int y = 16; y < 48; ++y) {
    for (int x = 0; x < 64; ++x) wrong += Near(At(frame, x, y), x < 32 ? halfRed : halfGreen) ? 0 : 1;
  }
  EXPECT_EQ(wrong, 0) << "e.g. (5, 20) is " << Describe(At(frame, 5, 20));
  EXPECT_PIXEL(frame, 5, 50, kBlack);
  if (IsSoftwareRenderer()) {
    EXPECT_EQ(backend->LastFrameStats().meshBatches, 2 * 128 / 7);
  }
}

// The mesh stream goes to the GPU in slices: meshes after a slice's end still find their vertices.
TEST_F(GlFixture, AMeshStreamLongerThanOneUploadSliceKeepsEveryMeshInPlace) {
  // 10,000 vertices, of which only the last four (a 10 x 10 square) are drawn.
  auto mesh = std::make_shared<Mesh>();
  mesh->positions.assign(9996, Vec3{-100, -100, 0});
  for (Vec3 corner : {Vec3{0, 0, 0}, Vec3{10, 0, 0}, Vec3{10, 10, 0}, Vec3{0, 10, 0}}) mesh->positions.push_back(corner);
  mesh->uvs.assign(mesh->positions.size(), Vec2{});
  mesh->indices = {9996, 9997, 9998, 9996, 9998, 9999};
  mesh->Apply();
  const Texture red = Solid(2, 2, kRed), green = Solid(2, 2, kGreen), blue = Solid(2, 2, kBlue),
                white = Solid(2, 2, kWhite);
  const std::pair<Vec2i, const Texture*> squares[] = {{{4, 4}, &red}, {{40, 4}, &green}, {{4, 40}, &blue}, {{40, 40}, &white}};
  DrawList list;
  list.clearColor = Color::Black();
  list.commands.emplace_back(PixelView(kWidth, kHeight));
  for (const auto& [at, texture] : squares) {
    MeshCmd m;
    m.mesh = mesh.get();
    m.model = Mat4::TRS({static_cast<float>(at.x), static_cast<float>(at.y), 0}, Quat::Identity(), {1, 1, 1});
    m.texture = texture;
    list.commands.emplace_back(m);
  }
  const Texture frame = Draw(list);
  for (const auto& [at, texture] : squares) EXPECT_PIXEL(frame, at.x + 5, at.y + 5, texture->GetPixel(0, 0));
  EXPECT_PIXEL(frame, 30, 30, kBlack);
}

// Between frames the stream keeps what did not change: a mesh that moves, changes its level of detail or
// goes, and every mesh behind it in the stream, is drawn where it now is with nothing left behind, and a
// frame where one mesh moves rewrites only that mesh's vertices.
TEST_F(GlFixture, MeshesThatMoveChangeDetailOrGoAreDrawnWhereTheyNowAre) {
  auto quad = Mesh::Quad(1, 1);
  auto disc = DiscWithASquareBelow20Pixels();  // 65 vertices, the square 4
  const Rgba8 kYellow{255, 255, 0, 255};
  const Texture red = Solid(2, 2, kRed), green = Solid(2, 2, kGreen), blue = Solid(2, 2, kBlue),
                white = Solid(2, 2, kWhite), yellow = Solid(2, 2, kYellow);
  struct Placed {
    const Mesh* mesh;
    Vec2 at;
    float size;
    const Texture* texture;
  };
  auto draw = [&](const std::vector<Placed>& meshes) {
    DrawList list = NewList();
    for (const Placed& p : meshes) {
      MeshCmd m;
      m.mesh = p.mesh;
      m.model = Mat4::TRS({p.at.x, p.at.y, 0}, Quat::Identity(), {p.size, p.size, 1});
      m.texture = p.texture;
      list.commands.emplace_back(m);
    }
    return Draw(list);
  };
  const Placed still{quad.get(), {10, 10}, 10, &red};
  const Placed behind{quad.get(), {20, 28}, 10, &yellow};
  Texture frame = draw({still, {quad.get(), {10, 50}, 10, &green}, {disc.get(), {44, 16}, 24, &blue},
                        {quad.get(), {44, 48}, 10, &white}, behind});
  EXPECT_EQ(backend->LastFrameStats().meshVerticesUploaded, 4 + 4 + 65 + 4 + 4);
  EXPECT_PIXEL(frame, 10, 50, kGreen);
  EXPECT_PIXEL(frame, 44, 48, kWhite);
  EXPECT_PIXEL(frame, 44 + 11, 16, kBlue);  // inside the disc, outside the square it becomes

  // The green one moves, the disc becomes its square and the white one goes.
  const std::vector<Placed> changed{still, {quad.get(), {26, 50}, 10, &green}, {disc.get(), {44, 16}, 16, &blue}, behind};
  frame = draw(changed);
  EXPECT_EQ(backend->LastFrameStats().meshVerticesUploaded, 4 + 4 + 4);  // all but the first
  EXPECT_PIXEL(frame, 10, 10, kRed);
  EXPECT_PIXEL(frame, 10, 50, kBlack);
  EXPECT_PIXEL(frame, 26, 50, kGreen);
  EXPECT_PIXEL(frame, 44 + 7, 16 + 7, kBlue);  // the square's corner, outside a disc of that size
  EXPECT_PIXEL(frame, 44 + 11, 16, kBlack);
  EXPECT_PIXEL(frame, 44, 48, kBlack);
  EXPECT_PIXEL(frame, 20, 28, kYellow);

  frame = draw(changed);
  EXPECT_EQ(backend->LastFrameStats().meshVerticesUploaded, 0);
  EXPECT_PIXEL(frame, 20, 28, kYellow);

  std::vector<Placed> dragged = changed;
  dragged.back().at = {20, 36};
  frame = draw(dragged);
  EXPECT_EQ(backend->LastFrameStats().meshVerticesUploaded, 4);
  EXPECT_PIXEL(frame, 20, 24, kBlack);
  EXPECT_PIXEL(frame, 20, 38, kYellow);
  EXPECT_PIXEL(frame, 10, 10, kRed);
  EXPECT_PIXEL(frame, 26, 50, kGreen);
  EXPECT_PIXEL(frame, 44 + 7, 16 + 7, kBlue);
}

}  // namespace
}  // namespace jig::test
