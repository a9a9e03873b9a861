// The sprite mask rule of the world draw list: which masks act on a renderer (back < order <= front,
// or every renderer without a custom range), what Inside/Outside do with and without acting masks,
// the swap puzzle's piece layout including a raised piece and the cell stencils, and the sharing of
// one stencil pass between consecutive renderers with the same acting masks, and that a mask acts only
// on renderers its quad overlaps on screen.
#include <gtest/gtest.h>

#include <cctype>
#include <map>

#include "engine/render/material.h"
#include "support/render_test_support.h"

namespace jig::test {
namespace {

using Interaction = SpriteMaskInteraction;

struct MaskSetup {
  std::string name;
  bool custom = true;
  int front = 0;
  int back = 0;
  bool enabled = true;
  bool active = true;
  bool hasSprite = true;
};

struct MaskCase {
  std::string label;
  std::vector<MaskSetup> masks;
  int order;
  Interaction interaction;
  bool drawn;
  StencilTest stencil;
  std::vector<std::string> actingMasks;  // in creation order
};

void PrintTo(const MaskCase& c, std::ostream* os) { *os << c.label; }

class RenderMaskTable : public RenderWorld, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(RenderMaskTable, ActingMasksAndStencilTest) {
  const MaskCase& c = GetParam();
  std::map<std::string, uint64_t> maskIds;
  for (const MaskSetup& setup : c.masks) {
    SpriteMask* m = AddMask(setup.name, setup.front, setup.back);
    m->isCustomRangeActive = setup.custom;
    if (!setup.hasSprite) m->sprite = nullptr;
    m->SetEnabled(setup.enabled);
    m->Object().SetActive(setup.active);
    maskIds[setup.name] = m->Object().InstanceId();
  }
  SpriteRenderer* r = AddSprite("renderer", c.order, {}, c.interaction);

  const auto drawn = Flatten(Build());
  if (!c.drawn) {
    EXPECT_TRUE(drawn.empty()) << c.label;
    EXPECT_EQ(list.StencilPassCount(), 0u) << c.label;
    return;
  }
  ASSERT_EQ(drawn.size(), 1u) << c.label;
  EXPECT_EQ(drawn[0].source, r->Object().InstanceId());
  EXPECT_EQ(drawn[0].stencil, c.stencil) << c.label;
  std::vector<uint64_t> expected;
  for (const std::string& name : c.actingMasks) expected.push_back(maskIds.at(name));
  EXPECT_EQ(drawn[0].masks, expected) << c.label;
  EXPECT_EQ(list.StencilPassCount(), expected.empty() ? 0u : 1u) << c.label;
}

const MaskSetup kA{"A", true, 3, 0};  // acts on 1, 2, 3
const MaskSetup kB{"B", true, 5, 2};  // acts on 3, 4, 5

INSTANTIATE_TEST_SUITE_P(
    Rule, RenderMaskTable,
    ::testing::Values(
        MaskCase{"inside one range", {kA, kB}, 2, Interaction::VisibleInsideMask, true, StencilTest::Inside, {"A"}},
        MaskCase{
            "inside both ranges", {kA, kB}, 3, Interaction::VisibleInsideMask, true, StencilTest::Inside, {"A", "B"}},
        MaskCase{"front is inclusive", {kA, kB}, 5, Interaction::VisibleInsideMask, true, StencilTest::Inside, {"B"}},
        MaskCase{"back is exclusive", {kB}, 2, Interaction::VisibleInsideMask, false, StencilTest::None, {}},
        MaskCase{"inside with no acting mask draws nothing",
                 {kA, kB},
                 0,
                 Interaction::VisibleInsideMask,
                 false,
                 StencilTest::None,
                 {}},
        MaskCase{"outside with no acting mask draws plainly",
                 {kA, kB},
                 0,
                 Interaction::VisibleOutsideMask,
                 true,
                 StencilTest::None,
                 {}},
        MaskCase{
            "outside an acting mask", {kA, kB}, 4, Interaction::VisibleOutsideMask, true, StencilTest::Outside, {"B"}},
        MaskCase{"no interaction ignores masks", {kA, kB}, 2, Interaction::None, true, StencilTest::None, {}},
        MaskCase{"no custom range acts on every order",
                 {kA, {"C", false, 0, 0}},
                 40,
                 Interaction::VisibleInsideMask,
                 true,
                 StencilTest::Inside,
                 {"C"}},
        MaskCase{"disabled mask does not act",
                 {{"A", true, 3, 0, false}, kB},
                 3,
                 Interaction::VisibleInsideMask,
                 true,
                 StencilTest::Inside,
                 {"B"}},
        MaskCase{"mask on an inactive object does not act",
                 {{"A", true, 3, 0, true, false}, kB},
                 3,
                 Interaction::VisibleInsideMask,
                 true,
                 StencilTest::Inside,
                 {"B"}},
        MaskCase{"mask without a sprite covers nothing",
                 {{"A", true, 3, 0, true, true, false}},
                 2,
                 Interaction::VisibleInsideMask,
                 false,
                 StencilTest::None,
                 {}}),
    [](const ::testing::TestParamInfo<MaskCase>& info) {
      std::string name;
      for (char ch : info.param.label) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
      return name;
    });

// The swap puzzle's layout: piece k has a cell mask (front k, back -1), a picture copy at order k
// inside masks and a border at k + 1; every piece has a shadow at -1 and a cell stencil (front -1,
// back -2); the background is outside masks at order 0.
class RenderSwapPieces : public RenderWorld {
 protected:
  static constexpr int kPieces = 4;

  void SetUp() override {
    background = AddSprite("spriteBG", 0, {}, Interaction::VisibleOutsideMask);
    background->SetSize({6, 10});
    for (int k = 0; k < kPieces; ++k) {
      const Vec3 cell{static_cast<float>(k) - 1.5f, 0, 0};
      SpriteMask* mask = AddMask(std::to_string(k) + ":0", k, -1, cell);
      SceneObject& piece = mask->Object();
      auto* shadow = piece.AddComponent<SpriteRenderer>();
      shadow->sprite = square;
      shadow->material = shadowMaterial;
      shadow->sortingOrder = -1;
      stencils.push_back(AddMask("stencil" + std::to_string(k), -1, -2, cell));
      // A copy of the whole picture, as the grid builder makes it, so every cell mask meets it.
      copies.push_back(AddSprite("picture", k, {}, Interaction::VisibleInsideMask, &piece.GetTransform()));
      copies.back()->SetSize({6, 10});
      borders.push_back(AddSprite("border", k + 1, cell, Interaction::None, &piece.GetTransform()));
      masks.push_back(mask);
      shadows.push_back(shadow);
    }
  }

  const Drawn& DrawnOf(const std::vector<Drawn>& drawn, const Component* c) {
    for (const Drawn& d : drawn) {
      if (d.source == c->Object().InstanceId() && d.sortingOrder == static_cast<const Renderer*>(c)->sortingOrder)
        return d;
    }
    ADD_FAILURE() << "not drawn: " << c->Object().Name();
    static const Drawn none;
    return none;
  }
  std::vector<uint64_t> MaskIds(std::initializer_list<int> pieces) {
    std::vector<uint64_t> out;
    for (int k : pieces) out.push_back(masks[k]->Object().InstanceId());
    return out;
  }

  MaterialPtr shadowMaterial = Material::Shadow();
  SpriteRenderer* background = nullptr;
  std::vector<SpriteMask*> masks, stencils;
  std::vector<SpriteRenderer*> copies, borders, shadows;
};

TEST_F(RenderSwapPieces, EachPictureCopyIsCutByTheCellMasksAtOrAboveItsOrder) {
  const auto drawn = Flatten(Build());
  EXPECT_EQ(DrawnOf(drawn, copies[0]).masks, MaskIds({0, 1, 2, 3}));
  EXPECT_EQ(DrawnOf(drawn, copies[1]).masks, MaskIds({1, 2, 3}));
  EXPECT_EQ(DrawnOf(drawn, copies[2]).masks, MaskIds({2, 3}));
  EXPECT_EQ(DrawnOf(drawn, copies[3]).masks, MaskIds({3}));
  for (auto* copy : copies) EXPECT_EQ(DrawnOf(drawn, copy).stencil, StencilTest::Inside);
  // The background is hidden under every cell, and the cell stencils act on none of these.
  EXPECT_EQ(DrawnOf(drawn, background).stencil, StencilTest::Outside);
  EXPECT_EQ(DrawnOf(drawn, background).masks, MaskIds({0, 1, 2, 3}));
  for (auto* r : shadows) EXPECT_EQ(DrawnOf(drawn, r).stencil, StencilTest::None);
  for (auto* r : borders) EXPECT_EQ(DrawnOf(drawn, r).stencil, StencilTest::None);
  // The background and copy 0 (both order 0, background made first) share the first pass.
  EXPECT_EQ(list.StencilPassCount(), 4u);
}

TEST_F(RenderSwapPieces, ARaisedPieceShowsOnlyItsOwnPicture) {
  // Pick-up of piece 2: picture to 200, mask range 200/199, border 201, piece one unit farther.
  copies[2]->sortingOrder = 200;
  masks[2]->SetRange(200, 199);
  borders[2]->sortingOrder = 201;
  masks[2]->GetTransform().SetPosition(masks[2]->GetTransform().Position() + Vec3{0, 0, 1});

  const auto drawn = Flatten(Build());
  EXPECT_EQ(DrawnOf(drawn, copies[2]).masks, MaskIds({2}));
  EXPECT_EQ(DrawnOf(drawn, copies[0]).masks, MaskIds({0, 1, 3}));
  EXPECT_EQ(DrawnOf(drawn, copies[1]).masks, MaskIds({1, 3}));
  EXPECT_EQ(DrawnOf(drawn, copies[3]).masks, MaskIds({3}));
  EXPECT_EQ(DrawnOf(drawn, background).masks, MaskIds({0, 1, 3}));
  // Drawn last of the pieces: the raised picture, then its border.
  ASSERT_GE(drawn.size(), 2u);
  EXPECT_EQ(drawn[drawn.size() - 2].source, copies[2]->Object().InstanceId());
  EXPECT_EQ(drawn.back().source, borders[2]->Object().InstanceId());

  // Drop: back to the resting order and range; the masks are as before the pick-up.
  copies[2]->sortingOrder = 2;
  masks[2]->SetRange(2, -1);
  borders[2]->sortingOrder = 3;
  const auto after = Flatten(Build());
  EXPECT_EQ(DrawnOf(after, copies[2]).masks, MaskIds({2, 3}));
  EXPECT_EQ(DrawnOf(after, copies[0]).masks, MaskIds({0, 1, 2, 3}));
}

TEST_F(RenderSwapPieces, CellStencilsActOnlyOnOrderMinusOne) {
  auto* probe = AddSprite("probe", -1, {}, Interaction::VisibleInsideMask);
  probe->SetSize({6, 10});  // over every cell
  auto* below = AddSprite("below", -2, {}, Interaction::VisibleInsideMask);
  const auto drawn = Flatten(Build());
  std::vector<uint64_t> stencilIds;
  for (auto* s : stencils) stencilIds.push_back(s->Object().InstanceId());
  EXPECT_EQ(DrawnOf(drawn, probe).masks, stencilIds);
  EXPECT_EQ(DrawnOf(drawn, probe).stencil, StencilTest::Inside);
  for (const Drawn& d : drawn) EXPECT_NE(d.source, below->Object().InstanceId()) << "order -2 is under no mask";
  // The shadows share order -1 with the probe but ignore masks.
  for (auto* r : shadows) EXPECT_EQ(DrawnOf(drawn, r).stencil, StencilTest::None);
}

TEST_F(RenderWorld, ConsecutiveRenderersWithTheSameMasksShareOnePass) {
  SpriteMask* wide = AddMask("wide", 10, 0);     // 1..10
  SpriteMask* narrow = AddMask("narrow", 3, 1);  // 2..3
  // Orders 4, 5 (wide only), a plain renderer between, 6 (wide only), 2 (both), 7 (wide only).
  AddSprite("a", 4, {}, Interaction::VisibleInsideMask);
  AddSprite("b", 5, {}, Interaction::VisibleOutsideMask);
  AddSprite("plain", 5, {}, Interaction::None);
  AddSprite("c", 6, {}, Interaction::VisibleInsideMask);
  AddSprite("d", 2, {}, Interaction::VisibleInsideMask);
  AddSprite("e", 7, {}, Interaction::VisibleInsideMask);

  const DrawList& out = Build();
  // Passes: {wide, narrow} for d, then {wide} for a, b, plain (no test), c, e.
  EXPECT_EQ(out.StencilPassCount(), 2u);
  const auto drawn = Flatten(out);
  ASSERT_EQ(drawn.size(), 6u);
  EXPECT_EQ(drawn[0].masks, Ids({&wide->Object(), &narrow->Object()}));
  for (size_t i = 1; i < drawn.size(); ++i) {
    if (drawn[i].stencil != StencilTest::None) {
      EXPECT_EQ(drawn[i].masks, Ids({&wide->Object()}));
    }
  }
  // Each pass comes right before the first renderer that needs it.
  ASSERT_TRUE(std::holds_alternative<ViewCmd>(out.commands[0]));
  EXPECT_TRUE(std::holds_alternative<StencilPassCmd>(out.commands[1]));
  EXPECT_TRUE(std::holds_alternative<StencilPassCmd>(out.commands[3]));

  // A set that comes back after another one needs a pass of its own again.
  narrow->SetRange(6, 5);  // now only c (order 6) has {wide, narrow}
  const auto again = Flatten(Build());
  EXPECT_EQ(list.StencilPassCount(), 3u);  // {wide} for d..b, {wide, narrow} for c, {wide} for e
  ASSERT_EQ(again.size(), 6u);
  EXPECT_EQ(again[4].masks, Ids({&wide->Object(), &narrow->Object()}));
  EXPECT_EQ(again[5].masks, Ids({&wide->Object()}));
}

TEST_F(RenderWorld, AMaskActsOnlyOnRenderersItsQuadOverlapsOnScreen) {
  struct Case {
    const char* label;
    Vec3 position;  // of the 1 x 1 renderer; the 1 x 1 mask sits at the origin
    Vec2 materialOffset;
    bool meets;
  };
  const Case cases[] = {
      {"overlapping", {0.5f, 0.5f, 0}, {}, true},
      {"edges touching", {1, 0, 0}, {}, true},
      {"apart", {1.5f, 0, 0}, {}, false},
      {"nearer the camera over the same place", {0, 0, -5}, {}, true},
      {"moved onto it by its material", {3, 0, 0}, {-3, 0}, true},
      {"moved off it by its material", {0, 0, 0}, {0, 2}, false},
  };
  SpriteMask* mask = AddMask("mask", 5, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    SpriteRenderer* inside = AddSprite("inside", 1, c.position, Interaction::VisibleInsideMask);
    SpriteRenderer* outside = AddSprite("outside", 1, c.position, Interaction::VisibleOutsideMask);
    auto material = Material::DefaultSprite();
    material->offset = c.materialOffset;
    inside->material = outside->material = material;
    const auto drawn = Flatten(Build());
    if (c.meets) {
      ASSERT_EQ(drawn.size(), 2u);
      EXPECT_EQ(drawn[0].masks, Ids({&mask->Object()}));
      EXPECT_EQ(drawn[1].stencil, StencilTest::Outside);
    } else {
      // Inside a mask that is elsewhere: nothing to show; outside it: everything, without a pass.
      ASSERT_EQ(drawn.size(), 1u);
      EXPECT_EQ(drawn[0].source, outside->Object().InstanceId());
      EXPECT_EQ(drawn[0].stencil, StencilTest::None);
      EXPECT_EQ(list.StencilPassCount(), 0u);
    }
    world.Destroy(&inside->Object());
    world.Destroy(&outside->Object());
  }
}

TEST_F(RenderWorld, RenderersFarApartShareAPassAndADrawOnlyWhenNothingBetweenMeetsThem) {
  // Two masked pictures of one texture far apart (orders 1 and 3), each with its own mask, and a
  // renderer of another texture at order 2.
  SpriteMask* leftMask = AddMask("leftMask", 1, 0, {-3, 0, 0});
  SpriteMask* rightMask = AddMask("rightMask", 3, 2, {3, 0, 0});
  SpriteRenderer* left = AddSprite("left", 1, {-3, 0, 0}, Interaction::VisibleInsideMask);
  SpriteRenderer* right = AddSprite("right", 3, {3, 0, 0}, Interaction::VisibleInsideMask);
  SpriteRenderer* between = AddSprite("between", 2, {0, 3, 0});
  between->sprite = MakeSprite(10, 10, 10, "other");
  {
    const auto drawn = Flatten(Build());
    EXPECT_EQ(list.StencilPassCount(), 1u) << "one pass writes both masks";
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(Sources(drawn), Ids({&left->Object(), &right->Object(), &between->Object()}));
    EXPECT_EQ(drawn[1].masks, Ids({&leftMask->Object(), &rightMask->Object()}));
  }
  // Over the right picture, the renderer between must stay under it: no reordering past it.
  between->GetTransform().SetPosition({3, 0.2f, 0});
  {
    const auto drawn = Flatten(Build());
    EXPECT_EQ(list.StencilPassCount(), 2u);
    EXPECT_EQ(Sources(drawn), Ids({&left->Object(), &between->Object(), &right->Object()}));
    EXPECT_EQ(drawn[2].masks, Ids({&rightMask->Object()}));
  }
  // Back out of the way, but the left mask now reaches the right picture (a neighbour): it would show
  // the right picture inside it, so the two keep passes of their own.
  between->GetTransform().SetPosition({0, 3, 0});
  leftMask->GetTransform().SetLocalScale({14, 1, 1});
  leftMask->SetRange(1, 0);
  {
    const auto drawn = Flatten(Build());
    EXPECT_EQ(list.StencilPassCount(), 2u);
    EXPECT_EQ(drawn[0].masks, Ids({&leftMask->Object()}));
    EXPECT_EQ(drawn.back().masks, Ids({&rightMask->Object()}));
  }
}

TEST_F(RenderWorld, StencilPassesAreNotSharedAcrossCameras) {
  SceneObject* second = world.CreateObject("Second Camera");
  second->GetTransform().SetPosition({3, 0, -10});
  second->AddComponent<Camera>()->depth = 1;
  AddMask("mask", 5, 0);
  AddSprite("a", 1, {}, Interaction::VisibleInsideMask);
  const DrawList& out = Build();
  EXPECT_EQ(out.StencilPassCount(), 2u);
  EXPECT_EQ(Flatten(out).size(), 2u);
}

TEST_F(RenderWorld, AMaskRepaintedWholeByALaterOpaqueQuadLeavesTheEarlierPassesWhenCulling) {
  // `a` shows through masks A and B; `b`, drawn later through B, paints an opaque 1.5 x 1.5 picture
  // (64 texels: a margin of one thin texel) over all of B, so whatever `a` draws inside B is replaced.
  SpriteMask* maskA = AddMask("A", 1, 0, {0, 0, 0});
  SpriteMask* maskB = AddMask("B", 2, 0, {1, 0, 0});
  SpriteRenderer* a = AddSprite("a", 1, {0.5f, 0, 0}, Interaction::VisibleInsideMask);
  a->SetSize({2, 1});
  SpriteRenderer* b = AddSprite("b", 2, {1, 0, 0}, Interaction::VisibleInsideMask);
  b->sprite = MakeSprite(64, 64, 64 / 1.5f, "picture");
  auto masksOf = [&](const SpriteRenderer* r) {
    for (const Drawn& d : Flatten(Build())) {
      if (d.source == r->Object().InstanceId()) return d.masks;
    }
    return std::vector<uint64_t>{9999};  // not drawn
  };
  const auto bothMasks = Ids({&maskA->Object(), &maskB->Object()});
  EXPECT_EQ(masksOf(a), bothMasks) << "off unless the camera asks for it";
  camera->cullHiddenQuads = true;
  EXPECT_EQ(masksOf(a), Ids({&maskA->Object()}));
  EXPECT_EQ(masksOf(b), Ids({&maskB->Object()}));

  // A repaint that lets `a` through, or one too small for the mask, leaves the mask acting on `a`.
  b->color.a = 0.9f;
  EXPECT_EQ(masksOf(a), bothMasks);
  b->color.a = 1;
  b->SetSize({0.9f, 0.9f});
  EXPECT_EQ(masksOf(a), bothMasks);
  b->SetSize({1.5f, 1.5f});

  // Inside B alone, all `a` would show is repainted: it is not drawn at all.
  maskA->SetEnabled(false);
  EXPECT_EQ(masksOf(a), std::vector<uint64_t>{9999});
  EXPECT_EQ(masksOf(b), Ids({&maskB->Object()}));
}

TEST_F(RenderWorld, MaskQuadFollowsTheMaskObjectAndItsCutoff) {
  SpriteMask* mask = AddMask("mask", 1, 0, {2, 3, 0});
  mask->GetTransform().SetLocalScale({2, 2, 1});
  mask->alphaCutoff = 0.5f;
  AddSprite("a", 1, {2, 3, 0}, Interaction::VisibleInsideMask)->SetSize({4, 4});  // over all of the mask
  const DrawList& out = Build();
  const auto* pass = std::get_if<StencilPassCmd>(&out.commands[1]);
  ASSERT_NE(pass, nullptr);
  ASSERT_EQ(pass->masks.size(), 1u);
  const MaskQuad& q = pass->masks[0];
  EXPECT_TRUE(NearlyEqual(q.corners[0], {1, 2, 0}));
  EXPECT_TRUE(NearlyEqual(q.corners[2], {3, 4, 0}));
  EXPECT_EQ(q.texture, square->texture.get());
  EXPECT_FLOAT_EQ(q.alphaCutoff, 0.5f);
}

TEST_F(RenderWorld, AMaskQuadIsCutToTheQuadsThatReadIt) {
  // A 4 x 4 mask (whole texture) over a 1 x 1 renderer at its upper-right quarter.
  SpriteMask* mask = AddMask("mask", 1, 0);
  mask->GetTransform().SetLocalScale({4, 4, 1});
  AddSprite("a", 1, {1.5f, 1.5f, 0}, Interaction::VisibleInsideMask);
  const DrawList& out = Build();
  const auto* pass = std::get_if<StencilPassCmd>(&out.commands[1]);
  ASSERT_NE(pass, nullptr);
  ASSERT_EQ(pass->masks.size(), 1u);
  const MaskQuad& q = pass->masks[0];
  // Cut to [1, 2] x [1, 2] and a hair (two pixels) around it; the texture follows the cut.
  const float pixel = 10.0f / static_cast<float>(world.ScreenSize().y);
  EXPECT_NEAR(q.corners[0].x, 1, 2.5f * pixel);
  EXPECT_NEAR(q.corners[0].y, 1, 2.5f * pixel);
  EXPECT_NEAR(q.corners[2].x, 2, 1e-4f) << "clamped to the mask's own edge";
  EXPECT_NEAR(q.corners[2].y, 2, 1e-4f);
  EXPECT_NEAR(q.uvs[0].x, (q.corners[0].x + 2) / 4, 1e-4f);
  EXPECT_NEAR(q.uvs[0].y, (q.corners[0].y + 2) / 4, 1e-4f);
  EXPECT_NEAR(q.uvs[2].x, 1, 1e-4f);
  EXPECT_NEAR(q.uvs[2].y, 1, 1e-4f);
}

}  // namespace
}  // namespace jig::test
