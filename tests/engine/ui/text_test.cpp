// Text labels: rasterised with the game's font at the size they have on screen, again only when the
// string, size or wrap width change (never for a colour change); placed in their rectangle by
// alignment; wrapped at the rectangle's width; dumped with their string under "text".
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "engine/ui/text.h"
#include "engine/ui/ui_draw_list.h"
#include "support/ui_test_support.h"

namespace jig::test {
namespace {

class UiText : public UiWorld {
 protected:
  Text* Label(const std::string& value, Vec2 size = {600, 200}) {
    SceneObject* o = Box("Label", {0.5f, 0.5f}, {0, 0}, size);  // canvas 240..840 x 860..1060 by default
    return o->AddComponent<Text>(value);
  }
  std::vector<QuadCmd> Quads() {
    DrawList list;
    BuildUiDrawList(world, list);
    std::vector<QuadCmd> out;
    for (const DrawCommand& c : list.commands) {
      if (const auto* q = std::get_if<QuadCmd>(&c)) out.push_back(*q);
    }
    return out;
  }
};

TEST_F(UiText, RasterisesAgainOnlyWhenWhatItShowsChanges) {
  Text* t = Label("LEVEL 1");
  EXPECT_EQ(t->RasterizeCount(), 0);  // nothing until it is drawn
  ASSERT_EQ(Quads().size(), 1u);
  EXPECT_EQ(t->RasterizeCount(), 1);
  ASSERT_TRUE(t->Rendered());
  EXPECT_GT(t->Rendered()->Width(), 0);
  Quads();
  EXPECT_EQ(t->RasterizeCount(), 1);

  t->color = {1, 0.5f, 0, 1};
  const std::vector<QuadCmd> tinted = Quads();
  EXPECT_EQ(t->RasterizeCount(), 1);
  EXPECT_EQ(tinted[0].color, t->color);

  t->text = "LEVEL 2";
  Quads();
  EXPECT_EQ(t->RasterizeCount(), 2);
  t->text = "LEVEL 2";
  Quads();
  EXPECT_EQ(t->RasterizeCount(), 2);

  t->fontSize = 60;
  Quads();
  EXPECT_EQ(t->RasterizeCount(), 3);

  // The wrap width follows the rectangle while wrapping is on, and only then.
  t->Object().GetComponent<UiRect>()->sizeDelta.x = 500;
  Quads();
  EXPECT_EQ(t->RasterizeCount(), 4);
  t->wrapping = false;
  Quads();
  EXPECT_EQ(t->RasterizeCount(), 5);
  t->Object().GetComponent<UiRect>()->sizeDelta.x = 400;
  Quads();
  EXPECT_EQ(t->RasterizeCount(), 5);

  t->text.clear();
  EXPECT_TRUE(Quads().empty());
}

TEST_F(UiText, RasterisedAtScreenSizeAndDrawnTexelForPixel) {
  Text* t = Label("90/90");
  Quads();
  const int fullHeight = t->Rendered()->Height();
  world.SetScreenSize({540, 960});
  const std::vector<QuadCmd> q = Quads();
  EXPECT_EQ(t->RasterizeCount(), 2);
  const int halfHeight = t->Rendered()->Height();
  EXPECT_NEAR(halfHeight, fullHeight / 2.0, 2.0);
  ASSERT_EQ(q.size(), 1u);
  EXPECT_NEAR(q[0].corners[1].x - q[0].corners[0].x, t->Rendered()->Width(), 1e-3f);
  EXPECT_NEAR(q[0].corners[0].y - q[0].corners[3].y, halfHeight, 1e-3f);
  // On whole pixels, so the glyphs are not smeared over two.
  EXPECT_EQ(q[0].corners[3].x, std::round(q[0].corners[3].x));
  EXPECT_EQ(q[0].corners[3].y, std::round(q[0].corners[3].y));
}

TEST_F(UiText, AlignmentPlacesTheLinesInTheRectangle) {
  Text* t = Label("+40");
  // The rectangle on screen: x 240..840, y 1920 - 1060 = 860 .. 1060.
  for (TextAnchor a : {TextAnchor::UpperLeft, TextAnchor::MiddleCenter, TextAnchor::LowerRight}) {
    SCOPED_TRACE(EnumName(a));
    t->alignment = a;
    const std::vector<QuadCmd> q = Quads();
    ASSERT_EQ(q.size(), 1u);
    const float w = q[0].corners[1].x - q[0].corners[0].x;
    const float h = q[0].corners[0].y - q[0].corners[3].y;
    const Vec3 topLeft = q[0].corners[3];
    if (a == TextAnchor::UpperLeft) {
      EXPECT_NEAR(topLeft.x, 240, 0.5f);
      EXPECT_NEAR(topLeft.y, 860, 0.5f);
    } else if (a == TextAnchor::MiddleCenter) {
      EXPECT_NEAR(topLeft.x + w / 2, 540, 0.5f);
      EXPECT_NEAR(topLeft.y + h / 2, 960, 0.5f);
    } else {
      EXPECT_NEAR(topLeft.x + w, 840, 0.5f);
      EXPECT_NEAR(topLeft.y + h, 1060, 0.5f);
    }
  }
  // Each line's alignment inside the block is part of the picture; moving the block up or down is not.
  EXPECT_EQ(t->RasterizeCount(), 3);
  t->alignment = TextAnchor::UpperRight;
  Quads();
  EXPECT_EQ(t->RasterizeCount(), 3);
}

TEST_F(UiText, ShadowAndOutlineReuseTheSameTexture) {
  Text* t = Label("+40");
  t->shadow = true;
  t->shadowOffset = {4, -4};
  std::vector<QuadCmd> q = Quads();
  ASSERT_EQ(q.size(), 2u);  // shadow first, under the text
  EXPECT_EQ(q[0].texture, q[1].texture);
  EXPECT_EQ(q[0].color, t->shadowColor);
  EXPECT_NEAR(q[0].corners[3].x - q[1].corners[3].x, 4, 1e-3f);
  EXPECT_NEAR(q[0].corners[3].y - q[1].corners[3].y, 4, 1e-3f);  // down on screen
  t->outline = true;
  EXPECT_EQ(Quads().size(), 10u);
  EXPECT_EQ(t->RasterizeCount(), 1);
}

TEST_F(UiText, LongTextWrapsAtTheRectangleWidth) {
  Text* t = Label("No tiene todo el pack guardado, vuelve a intentarlo", {300, 600});
  Quads();
  const int wrappedHeight = t->Rendered()->Height();
  EXPECT_LE(t->Rendered()->Width(), 300);
  t->wrapping = false;
  Quads();
  EXPECT_GT(t->Rendered()->Width(), 300);
  EXPECT_GT(wrappedHeight, t->Rendered()->Height() * 2);
}

// The words of a drawn line, each a whole word of the text or, for names, a piece ending in a separator.
bool LinesKeepWordsWhole(const std::string& text, const std::vector<std::string>& lines) {
  std::string joined;
  for (const std::string& line : lines) {
    if (!joined.empty() && joined.back() != '_' && joined.back() != '-' && joined.back() != '.') joined += ' ';
    joined += line;
  }
  return joined == text;
}

// A label too big for its button shrinks first (to no less than its readable minimum), then wraps
// between words; a word is never cut, and a file name breaks only after its separators.
TEST_F(UiText, TooBigLabelsShrinkThenWrapBetweenWordsNeverInsideOne) {
  const struct {
    const char* text;
    Vec2 box;
    int fontSize;
    size_t lines;
    bool fits;
  } cases[] = {
      {"ABBRECHEN", {260, 80}, 60, 1, true},
      {"FORTGESCHRITTEN", {420, 80}, 48, 1, true},
      {"BACK TO MENU", {330, 80}, 52, 1, true},  // fits once shrunk: no wrap
      {"SCEGLI LA TUA SFIDA ADESSO", {260, 140}, 40, 3, true},
      {"summer_holiday_at_the_lake", {200, 90}, 30, 3, true},
      {"ANTIDISESTABLISHMENTARIANISM", {120, 60}, 40, 1, false},  // too long even at the minimum: left whole
  };
  for (const auto& c : cases) {
    Text* t = Label(c.text, c.box);
    t->fontSize = c.fontSize;
    Quads();
    EXPECT_EQ(t->DrawnLines().size(), c.lines) << c.text;
    EXPECT_TRUE(LinesKeepWordsWhole(c.text, t->DrawnLines())) << c.text;
    if (c.fits) {
      EXPECT_LE(t->DrawnSize().x, c.box.x) << c.text;
      EXPECT_LE(t->DrawnSize().y, c.box.y) << c.text;
    } else {
      EXPECT_GT(t->DrawnSize().x, c.box.x) << c.text;
    }
    t->Object().SetActive(false);
  }
}

TEST_F(UiText, AFittingLabelKeepsItsDesignSizeAndShrinksNoFurtherThanReadable) {
  Text* fits = Label("OK", {300, 100});
  fits->fontSize = 60;
  Text* reference = Label("OK", {3000, 1000});
  reference->fontSize = 60;
  Quads();
  EXPECT_EQ(fits->Rendered()->Height(), reference->Rendered()->Height());
  for (const auto& [design, minimum] : std::vector<std::pair<int, int>>{{60, 36}, {30, 22}, {20, 20}}) {
    fits->fontSize = design;
    EXPECT_EQ(fits->MinimumFontSize(), minimum) << design;
  }
}

class StringFields final : public Inspector {
 public:
  using Inspector::Field;
  void Field(std::string_view name, std::string& value) override { fields[std::string(name)] = value; }
  std::map<std::string, std::string> fields;
};

TEST_F(UiText, DescribesItsStringUnderText) {
  Text* t = Label("2/90");
  StringFields fields;
  t->Describe(fields);
  EXPECT_EQ(fields.fields["text"], "2/90");
  EXPECT_EQ(fields.fields["font"], Text::kDefaultFont);
}

}  // namespace
}  // namespace jig::test
