// The world draw list apart from masks: the order of renderers (sorting order, then distance from
// the camera, farther first, then creation), cameras by depth, what is left out (disabled, inactive,
// destroyed, nothing to draw), the quads' corners, texture coordinates and colours, materials,
// meshes with the depth test, and rebuilding into the same list without reallocating.
#include <gtest/gtest.h>

#include "engine/render/draw_list_writer.h"
#include "engine/render/ink_rects.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/opaque_rects.h"
#include "platform/headless/null_backend.h"
#include "support/render_test_support.h"

namespace jig::test {
namespace {

const QuadCmd& OnlyQuad(const DrawList& list) {
  const QuadCmd* found = nullptr;
  for (const DrawCommand& c : list.commands) {
    if (const auto* q = std::get_if<QuadCmd>(&c)) {
      EXPECT_EQ(found, nullptr) << "more than one quad";
      found = q;
    }
  }
  static const QuadCmd none;
  if (!found) ADD_FAILURE() << "no quad";
  return found ? *found : none;
}

TEST_F(RenderWorld, OrderIsSortingOrderThenFartherFirstThenCreation) {
  auto* nearLow = AddSprite("nearLow", 0, {0, 0, -1});
  auto* farLow = AddSprite("farLow", 0, {0, 0, 5});
  auto* tieFirst = AddSprite("tieFirst", 0, {0, 0, 2});
  auto* tieSecond = AddSprite("tieSecond", 0, {0, 0, 2});
  auto* high = AddSprite("high", 3, {0, 0, 50});
  auto* negative = AddSprite("negative", -4, {0, 0, -5});
  const auto order = Sources(Flatten(Build()));
  EXPECT_EQ(order, Ids({&negative->Object(), &farLow->Object(), &tieFirst->Object(), &tieSecond->Object(),
                        &nearLow->Object(), &high->Object()}));

  // Orders change at run time and take effect on the next build.
  high->sortingOrder = -10;
  EXPECT_EQ(Sources(Flatten(Build())).front(), high->Object().InstanceId());
}

TEST_F(RenderWorld, PerspectiveDistanceIsMeasuredFromTheCamera) {
  camera->orthographic = false;
  // Both at depth 5 along the view axis; the one off to the side is farther from the camera.
  auto* centre = AddSprite("centre", 0, {0, 0, -5});
  auto* side = AddSprite("side", 0, {4, 0, -5});
  EXPECT_EQ(Sources(Flatten(Build())), Ids({&side->Object(), &centre->Object()}));
}

TEST_F(RenderWorld, LeavesOutWhatIsNotShown) {
  auto* shown = AddSprite("shown", 0);
  AddSprite("disabled", 0)->SetEnabled(false);
  AddSprite("inactive", 0)->Object().SetActive(false);
  SceneObject* hiddenParent = world.CreateObject("hiddenParent");
  AddSprite("underHidden", 0, {}, SpriteMaskInteraction::None, &hiddenParent->GetTransform());
  hiddenParent->SetActive(false);
  AddSprite("noSprite", 0)->sprite = nullptr;
  world.Destroy(&AddSprite("destroyed", 0)->Object());
  EXPECT_EQ(Sources(Flatten(Build())), Ids({&shown->Object()}));

  // Shown again once re-enabled.
  hiddenParent->SetActive(true);
  EXPECT_EQ(Flatten(Build()).size(), 2u);
}

TEST_F(RenderWorld, CamerasDrawInDepthOrderAndTheFirstSetsTheClearColour) {
  camera->depth = 2;
  camera->backgroundColor = Color{1, 0, 0, 1};
  SceneObject* under = world.CreateObject("Under");
  under->GetTransform().SetPosition({0, 0, -20});
  auto* underCamera = under->AddComponent<Camera>();
  underCamera->depth = -1;
  underCamera->backgroundColor = Color{0, 1, 0, 1};
  AddSprite("a", 0);
  const DrawList& out = Build();
  std::vector<const ViewCmd*> views;
  for (const DrawCommand& c : out.commands) {
    if (const auto* v = std::get_if<ViewCmd>(&c)) views.push_back(v);
  }
  ASSERT_EQ(views.size(), 2u);
  EXPECT_EQ(views[0]->label, "world");
  EXPECT_EQ(views[0]->viewProjection.m, underCamera->ViewProjection().m);
  EXPECT_EQ(views[1]->viewProjection.m, camera->ViewProjection().m);
  EXPECT_EQ(out.clearColor, (Color{0, 1, 0, 1}));
  EXPECT_EQ(Flatten(out).size(), 2u);

  // With no camera there is nothing to draw.
  camera->SetEnabled(false);
  underCamera->SetEnabled(false);
  EXPECT_TRUE(Build().commands.empty());
}

TEST_F(RenderWorld, SpriteQuadCornersUvsAndColour) {
  // An 8 x 4 texture; the sprite is its right half (4 x 4 pixels) at 4 pixels per unit: 1 x 1.
  auto texture = std::make_shared<Texture>(8, 4, Rgba8{255, 255, 255, 255});
  auto half = std::make_shared<Sprite>();
  half->texture = texture;
  half->rect = {4, 0, 4, 4};
  half->pivot = {0, 0};  // lower-left corner at the object's position
  half->pixelsPerUnit = 4;
  auto* r = AddSprite("r", 0, {1, 2, 0});
  r->sprite = half;
  r->color = Color{1, 0.5f, 1, 0.5f};
  r->GetTransform().SetLocalScale({2, 3, 1});

  {
    const QuadCmd& q = OnlyQuad(Build());
    EXPECT_TRUE(NearlyEqual(q.corners[0], {1, 2, 0}));
    EXPECT_TRUE(NearlyEqual(q.corners[1], {3, 2, 0}));
    EXPECT_TRUE(NearlyEqual(q.corners[2], {3, 5, 0}));
    EXPECT_TRUE(NearlyEqual(q.corners[3], {1, 5, 0}));
    EXPECT_EQ(q.uvs[0], (Vec2{0.5f, 0}));
    EXPECT_EQ(q.uvs[2], (Vec2{1, 1}));
    EXPECT_EQ(q.texture, texture.get());
    EXPECT_EQ(q.color, r->color);
    EXPECT_EQ(q.shade, ShadeMode::Textured);
    EXPECT_EQ(q.sourceId, r->Object().InstanceId());
  }

  // A drawing size stretches the sprite and is read back; flips swap the coordinates.
  r->SetSize({4, 1});
  r->flipX = true;
  r->GetTransform().SetLocalScale({1, 1, 1});
  r->GetTransform().SetLocalEulerAngles({0, 0, 90});
  {
    const QuadCmd& q = OnlyQuad(Build());
    EXPECT_EQ(r->Size(), (Vec2{4, 1}));
    // Turned a quarter: local +x runs along world +y.
    EXPECT_TRUE(NearlyEqual(q.corners[1], {1, 6, 0}));
    EXPECT_TRUE(NearlyEqual(q.corners[3], {0, 2, 0}));
    EXPECT_EQ(q.uvs[0], (Vec2{1, 0}));
    EXPECT_EQ(q.uvs[1], (Vec2{0.5f, 0}));
    const Aabb box = r->Bounds();
    EXPECT_TRUE(NearlyEqual(box.min, {0, 2, 0}));
    EXPECT_TRUE(NearlyEqual(box.max, {1, 6, 0}));
  }
}

TEST_F(RenderWorld, ADrawRectCutsTheQuadAndItsTextureCoordinates) {
  // A 4 x 2 drawing (pivot in the middle) of a whole texture, cut to its part over x in [0, 3], y in [-2, 0.5].
  auto* r = AddSprite("r", 0, {10, 20, 0});
  r->SetSize({4, 2});
  r->SetDrawRect({0, -2, 3, 2.5f});
  {
    const QuadCmd& q = OnlyQuad(Build());
    EXPECT_TRUE(NearlyEqual(q.corners[0], {10, 19, 0}));  // clamped to the drawing's own bottom
    EXPECT_TRUE(NearlyEqual(q.corners[2], {12, 20.5f, 0}));
    EXPECT_TRUE(NearlyEqual(Vec3{q.uvs[0], 0}, {0.5f, 0, 0}));
    EXPECT_TRUE(NearlyEqual(Vec3{q.uvs[2], 0}, {1, 0.75f, 0}));
    const Aabb box = r->Bounds();
    EXPECT_TRUE(NearlyEqual(box.min, {10, 19, 0}));
    EXPECT_TRUE(NearlyEqual(box.max, {12, 20.5f, 0}));
  }
  // Flipped, the cut part keeps showing the texels it covers.
  r->flipX = true;
  {
    const QuadCmd& q = OnlyQuad(Build());
    EXPECT_TRUE(NearlyEqual(Vec3{q.uvs[0], 0}, {0.5f, 0, 0}));
    EXPECT_TRUE(NearlyEqual(Vec3{q.uvs[1], 0}, {0, 0, 0}));
  }
  // A rect beside the drawing leaves nothing to draw; clearing it draws the whole drawing again.
  r->SetDrawRect({5, 0, 1, 1});
  EXPECT_FALSE(r->HasSomethingToDraw());
  EXPECT_TRUE(Flatten(Build()).empty());
  r->ClearDrawRect();
  EXPECT_TRUE(NearlyEqual(OnlyQuad(Build()).corners[0], {8, 19, 0}));
}

TEST(OpaqueRects, TheLargestRectangleOfFullyOpaqueTexels) {
  struct Case {
    const char* label;
    std::vector<std::string> rows;  // '#' opaque, '.' translucent; row 0 on top
    std::optional<TexelRect> expected;
  };
  const Case cases[] = {
      {"all opaque", {"###", "###"}, TexelRect{0, 0, 3, 2}},
      {"a translucent corner", {"###.", "####", "####"}, TexelRect{0, 0, 3, 3}},
      {"a ring", {"#####", "#...#", "#####"}, TexelRect{0, 0, 5, 1}},
      {"nothing opaque", {"...", "..."}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const int w = static_cast<int>(c.rows[0].size()), h = static_cast<int>(c.rows.size());
    Texture t(w, h);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) t.SetPixel(x, y, {9, 9, 9, static_cast<uint8_t>(c.rows[y][x] == '#' ? 255 : 254)});
    }
    const auto got = LargestOpaqueRect(t, {0, 0, w, h});
    ASSERT_EQ(got.has_value(), c.expected.has_value());
    if (!got) continue;
    EXPECT_EQ(got->Area(), c.expected->Area());
    EXPECT_EQ(got->x0, c.expected->x0);
    EXPECT_EQ(got->y0, c.expected->y0);
  }
}

TEST_F(RenderWorld, QuadsHiddenUnderALaterOpaqueSpriteAreCutAroundIt) {
  // A 4 x 4 backdrop under a 2 x 2 opaque card at the centre (a 64 px texture: magnified, so the
  // margin is one texel of the card).
  SpriteRenderer* backdrop = AddSprite("backdrop", 0, {0, 0, 0});
  backdrop->SetSize({4, 4});
  SpriteRenderer* card = AddSprite("card", 1, {0, 0, 0});
  card->sprite = MakeSprite(64, 64, 32, "card");
  auto area = [](const QuadCmd& q) { return (q.corners[2].x - q.corners[0].x) * (q.corners[2].y - q.corners[0].y); };
  auto drawnArea = [&](const DrawList& list, const SpriteRenderer* r) {
    float sum = 0;
    for (const DrawCommand& c : list.commands) {
      if (const auto* q = std::get_if<QuadCmd>(&c); q && q->sourceId == r->Object().InstanceId()) sum += area(*q);
    }
    return sum;
  };
  EXPECT_FLOAT_EQ(drawnArea(Build(), backdrop), 16) << "off unless the camera asks for it";

  camera->cullHiddenQuads = true;
  {
    const DrawList& out = Build();
    const float margin = 2.0f / 64;  // one card texel each side
    EXPECT_NEAR(drawnArea(out, backdrop), 16 - (2 - 2 * margin) * (2 - 2 * margin), 1e-3f);
    EXPECT_FLOAT_EQ(drawnArea(out, card), 4);
    // The eight parts keep the backdrop's texture where they lie.
    for (const DrawCommand& c : out.commands) {
      const auto* q = std::get_if<QuadCmd>(&c);
      if (!q || q->sourceId != backdrop->Object().InstanceId()) continue;
      EXPECT_NEAR(q->uvs[0].x, (q->corners[0].x + 2) / 4, 1e-5f);
      EXPECT_NEAR(q->uvs[2].y, (q->corners[2].y + 2) / 4, 1e-5f);
    }
  }
  // A card that lets the backdrop through, or one drawn first, hides nothing.
  card->color.a = 0.99f;
  EXPECT_FLOAT_EQ(drawnArea(Build(), backdrop), 16);
  card->color.a = 1;
  card->sortingOrder = -1;
  EXPECT_FLOAT_EQ(drawnArea(Build(), backdrop), 16);
}

// A w x w texture, transparent but for an opaque ring `ring` texels wide along its edges.
SpritePtr RingSprite(int w, int ring, float ppu) {
  SpritePtr sprite = MakeSprite(w, w, ppu, "ring", {255, 255, 255, 0});
  for (int y = 0; y < w; ++y) {
    for (int x = 0; x < w; ++x) {
      if (std::min({x, y, w - 1 - x, w - 1 - y}) < ring) sprite->texture->SetPixel(x, y, {255, 255, 255, 255});
    }
  }
  return sprite;
}

TEST(InkRects, InkedBoxesLeaveOutTransparentBlocksBeyondTheMargin) {
  const SpritePtr ring = RingSprite(32, 2, 32);
  struct Case {
    const char* label;
    int margin;
    std::vector<std::array<int, 4>> expected;  // x0, y0, x1, y1
  };
  const Case cases[] = {
      {"the hollow is left out, equal rows merged", 4, {{0, 0, 32, 8}, {0, 8, 8, 24}, {24, 8, 32, 24}, {0, 24, 32, 32}}},
      {"a margin reaching the ring keeps every block", 7, {{0, 0, 32, 32}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::vector<std::array<int, 4>> got;
    for (const TexelRect& r : InkedTexelBoxes(*ring->texture, {0, 0, 32, 32}, 8, c.margin)) {
      got.push_back({r.x0, r.y0, r.x1, r.y1});
    }
    EXPECT_EQ(got, c.expected);
  }
  const Texture clear(16, 16);
  EXPECT_TRUE(InkedTexelBoxes(clear, {0, 0, 16, 16}, 8, 4).empty());
}

TEST_F(RenderWorld, TransparentPartsOfQuadsAndMasksAreLeftOutWhenCulling) {
  // A 2 x 2 ring 4 texels wide on a 64-texel texture (magnified): blocks of 8 texels, a margin of 4,
  // so the 48 x 48 texels in the middle (1.5 x 1.5 units) change no pixel.
  SpriteRenderer* ring = AddSprite("ring", 0);
  ring->sprite = RingSprite(64, 4, 32);
  float half = 1;  // of the ring's side, in world units
  auto drawnArea = [&](const DrawList& list, size_t& quads) {
    float sum = 0;
    quads = 0;
    for (const DrawCommand& c : list.commands) {
      const auto* q = std::get_if<QuadCmd>(&c);
      if (!q || q->sourceId != ring->Object().InstanceId()) continue;
      sum += (q->corners[2].x - q->corners[0].x) * (q->corners[2].y - q->corners[0].y);
      ++quads;
      // Each part keeps the texture where it lies.
      const float u = (q->corners[0].x / half + 1) / 2;
      EXPECT_NEAR(q->uvs[0].x, ring->flipX ? 1 - u : u, 1e-5f);
      EXPECT_NEAR(q->uvs[2].y, (q->corners[2].y / half + 1) / 2, 1e-5f);
    }
    return sum;
  };
  size_t quads = 0;
  EXPECT_FLOAT_EQ(drawnArea(Build(), quads), 4) << "off unless the camera asks for it";
  camera->cullHiddenQuads = true;
  EXPECT_NEAR(drawnArea(Build(), quads), 4 - 1.5f * 1.5f, 1e-4f);
  EXPECT_EQ(quads, 4u);
  // Mirrored, the parts still leave out the same middle.
  ring->flipX = true;
  EXPECT_NEAR(drawnArea(Build(), quads), 4 - 1.5f * 1.5f, 1e-4f);
  ring->flipX = false;

  // Shrunk more than twice, the filter may reach into the middle: drawn whole.
  ring->GetTransform().SetLocalScale({0.05f, 0.05f, 1});
  half = 0.05f;
  EXPECT_NEAR(drawnArea(Build(), quads), 0.1f * 0.1f, 1e-6f);
  EXPECT_EQ(quads, 1u);
  ring->SetEnabled(false);

  // A ring-shaped mask writes the stencil only where it has ink.
  SpriteMask* mask = AddMask("mask", 1, 0);
  mask->sprite = RingSprite(64, 4, 32);
  AddSprite("inside", 1, {}, SpriteMaskInteraction::VisibleInsideMask)->SetSize({2, 2});
  float maskArea = 0;
  for (const DrawCommand& c : Build().commands) {
    if (const auto* pass = std::get_if<StencilPassCmd>(&c)) {
      for (const MaskQuad& m : pass->masks) {
        maskArea += (m.corners[2].x - m.corners[0].x) * (m.corners[2].y - m.corners[0].y);
      }
    }
  }
  EXPECT_NEAR(maskArea, 4 - 1.5f * 1.5f, 1e-3f);
}

TEST_F(RenderWorld, ShadowMaterialDrawsAnOffsetSilhouette) {
  auto* r = AddSprite("shadow", -1, {0, 0, 0});
  r->material = Material::Shadow();
  const QuadCmd& q = OnlyQuad(Build());
  EXPECT_EQ(q.shade, ShadeMode::Silhouette);
  EXPECT_EQ(q.color, (Color{0, 0, 0, 0.35f}));
  EXPECT_TRUE(NearlyEqual(q.corners[0], {-0.5f + 0.05f, -0.5f - 0.06f, 0}));
  // The bounds are the sprite's, without the shadow's offset.
  EXPECT_TRUE(NearlyEqual(r->Bounds().min, {-0.5f, -0.5f, 0}));

  // A tuned material shows on every renderer that shares it.
  auto* second = AddSprite("second", -1);
  second->material = r->material;
  r->material->color = Color{0, 0, 0, 0.5f};
  for (const DrawCommand& c : Build().commands) {
    if (const auto* quad = std::get_if<QuadCmd>(&c)) {
      EXPECT_FLOAT_EQ(quad->color.a, 0.5f);
    }
  }
}

TEST_F(RenderWorld, MeshesShareTheOrderingAndTurnOnTheDepthTest) {
  camera->orthographic = false;
  auto picture = std::make_shared<Texture>(2, 2);
  auto material = Material::DefaultSprite();
  material->mainTexture = picture;

  auto makePiece = [&](const char* name, float z) {
    SceneObject* o = world.CreateObject(name);
    o->GetTransform().SetPosition({0, 0, z});
    auto* r = o->AddComponent<MeshRenderer>();
    r->mesh = Mesh::Quad(1, 1);
    r->material = material;
    return r;
  };
  MeshRenderer* front = makePiece("front", -0.02f);
  MeshRenderer* back = makePiece("back", -0.01f);
  SpriteRenderer* table = AddSprite("table", 0, {0, 0, 3});

  const DrawList& out = Build();
  const auto* view = std::get_if<ViewCmd>(&out.commands[0]);
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->depthTest);
  const auto drawn = Flatten(out);
  EXPECT_EQ(Sources(drawn), Ids({&table->Object(), &back->Object(), &front->Object()}));
  const MeshCmd* cmd = nullptr;
  for (const DrawCommand& c : out.commands) {
    if (const auto* m = std::get_if<MeshCmd>(&c); m && m->sourceId == front->Object().InstanceId()) cmd = m;
  }
  ASSERT_NE(cmd, nullptr);
  EXPECT_EQ(cmd->mesh, front->mesh.get());
  EXPECT_EQ(cmd->texture, picture.get());
  EXPECT_EQ(cmd->model.m, front->GetTransform().LocalToWorld().m);

  // The picture on the shared material is replaced at run time.
  auto other = std::make_shared<Texture>(4, 4);
  material->mainTexture = other;
  for (const DrawCommand& c : Build().commands) {
    if (const auto* m = std::get_if<MeshCmd>(&c)) {
      EXPECT_EQ(m->texture, other.get());
    }
  }

  // Without a visible mesh the pass needs no depth test.
  front->Object().SetActive(false);
  back->SetEnabled(false);
  EXPECT_FALSE(std::get<ViewCmd>(Build().commands[0]).depthTest);
}

TEST_F(RenderWorld, RebuildingReusesTheListAndDropsItsOldTail) {
  AddMask("mask", 5, 0);
  for (int i = 0; i < 5; ++i) AddSprite("s", i + 1, {}, SpriteMaskInteraction::VisibleInsideMask);
  list.commands.emplace_back(QuadCmd{});  // left over from an earlier frame
  Build();
  const size_t count = list.commands.size();
  std::vector<const MaskQuad*> storage;
  for (const DrawCommand& c : list.commands) {
    if (const auto* p = std::get_if<StencilPassCmd>(&c)) storage.push_back(p->masks.data());
  }
  ASSERT_EQ(storage.size(), 1u);
  const auto first = Flatten(list);

  Build();
  EXPECT_EQ(list.commands.size(), count);
  EXPECT_EQ(std::get<StencilPassCmd>(list.commands[1]).masks.data(), storage[0]);
  EXPECT_EQ(Sources(Flatten(list)), Sources(first));

  // A fresh list gives the same commands, and the null backend keeps them for inspection.
  DrawList fresh;
  BuildWorldDrawList(world, fresh);
  NullBackend backend;
  backend.Execute(fresh);
  EXPECT_EQ(Sources(Flatten(backend.LastList())), Sources(first));
  EXPECT_EQ(backend.LastList().StencilPassCount(), 1u);

  // Through a shared writer, what comes after the world (an interface mask here) keeps its storage too.
  auto frame = [&] {
    DrawListWriter out(list);
    BuildWorldDrawList(world, out);
    StencilPassCmd& uiPass = out.Next<StencilPassCmd>();
    uiPass.masks.push_back(MaskQuad{});
    out.Finish();
    return uiPass.masks.data();
  };
  const MaskQuad* uiStorage = frame();
  EXPECT_EQ(frame(), uiStorage);
  EXPECT_EQ(list.commands.size(), count + 1);
}

TEST_F(RenderWorld, CopiesOfARendererAreDrawnAndWorldBoundsCoverChildren) {
  SpriteRenderer* original = AddSprite("piece", 2, {1, 0, 0});
  AddSprite("child", 3, {3, 0, 0}, SpriteMaskInteraction::None, &original->GetTransform());
  SceneObject* copy = world.Clone(original->Object(), nullptr, true);
  copy->GetTransform().SetPosition({-2, 0, 0});
  EXPECT_EQ(Flatten(Build()).size(), 4u);

  const auto box = WorldBoundsOf(original->Object());
  ASSERT_TRUE(box.has_value());
  EXPECT_TRUE(NearlyEqual(box->min, {0.5f, -0.5f, 0}));
  EXPECT_TRUE(NearlyEqual(box->max, {3.5f, 0.5f, 0}));
  EXPECT_FALSE(WorldBoundsOf(*world.CreateObject("empty")).has_value());
}

}  // namespace
}  // namespace jig::test
