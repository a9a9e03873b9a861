/*
 * Draws a label by rasterizing its string into a texture and placing that texture as quads:
 * shadow, outline copies, then the text itself. EmitQuads keeps the last texture with the key it
 * was made from and calls FitToBox and RasterizeText only when a part of that key differs.
 * Rasterizing works in screen pixels, placing in the node's local units, with the canvas scale
 * between them. Colours, shadow and outline are applied while placing, so changing them costs no
 * new texture.
 */
#include "engine/ui/text.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/io/assets.h"
#include "engine/run/engine_context.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_system.h"

namespace jig {

const char* EnumName(TextAnchor a) {
  // Indexed by the enum's value, so the order must match it. EmitQuads relies on the same order of
  // three columns by three rows.
  static constexpr const char* kNames[] = {"UpperLeft",   "UpperCenter", "UpperRight",  "MiddleLeft", "MiddleCenter",
                                           "MiddleRight", "LowerLeft",   "LowerCenter", "LowerRight"};
  const int i = static_cast<int>(a);
  return i >= 0 && i < 9 ? kNames[i] : "MiddleCenter";
}

void Text::Describe(Inspector& in) {
  in.Field("text", text);
  in.Field("font", font);
  in.Field("fontSize", fontSize);
  DescribeGraphic(in);
  in.Field("alignment", alignment);
  in.Field("wrapping", wrapping);
  in.Field("lineSpacing", lineSpacing);
  in.Field("outline", outline);
  in.Field("outlineColor", outlineColor);
  in.Field("outlineWidth", outlineWidth);
  in.Field("shadow", shadow);
  in.Field("shadowColor", shadowColor);
  in.Field("shadowOffset", shadowOffset);
  in.ReadOnly("drawnSize", drawnSize);
  in.ReadOnly("boxSize", boxSize);
  in.ReadOnly("drawnLines", drawnLines);
}

int Text::MinimumFontSize() const {
  // The larger of the readable size and the shrunken size, but never above fontSize: a label
  // designed smaller than the readable size is not enlarged.
  return std::min(fontSize, std::max(kReadableFontSize, static_cast<int>(std::lround(fontSize * kMinimumShrink))));
}

void Text::FitToBox(FontLibrary& fonts, TextStyle& style, Vec2i box, int minPixelSize) const {
  if (box.x <= 1 || box.y <= 1 || !fonts.Available()) return;
  const int design = style.pixelSize;
  const int wrap = style.wrapWidth;
  // Writes the tried size and wrap width into `style`, so a successful try leaves the result there
  // and the caller can return at once.
  const auto fits = [&](int size, int wrapWidth) {
    style.pixelSize = size;
    style.wrapWidth = wrapWidth;
    const Vec2i measured = MeasureText(fonts, style, text);
    return measured.x <= box.x && measured.y <= box.y;
  };
  // Sizes from the design size down to the readable minimum, in steps of a twentieth.
  std::vector<int> sizes;
  for (int k = 0;; ++k) {
    // A design size of 40 with minimum 30 gives 40, 38, 36, 34, 32, 30. Small sizes round to the
    // same number, and the test below skips such repeats. The loop ends because the size sinks to
    // the minimum.
    const int size = std::max(minPixelSize, static_cast<int>(std::lround(design * (1.0f - 0.05f * k))));
    if (sizes.empty() || size < sizes.back()) sizes.push_back(size);
    if (size <= minPixelSize) break;
  }
  // A box made for one line shrinks its text before wrapping it; a box made for several wraps first.
  const Vec2i oneLine = MeasureText(fonts, TextStyle{style.fontPath, design, style.color, style.alignment, 0,
                                                     style.lineSpacing, false},
                                    "Ag");
  const bool severalLines = wrap > 0 && oneLine.y > 0 && box.y >= 2 * oneLine.y;
  if (!severalLines) {
    for (int size : sizes) {
      if (fits(size, 0)) {
        // The text was measured without wrapping and is no wider than the box, so the wrap width
        // can be put back.
        style.wrapWidth = wrap;
        return;
      }
    }
  }
  if (wrap > 0) {
    for (int size : sizes) {
      if (fits(size, wrap)) return;
    }
  }
  // Nothing fits: takes the smallest size, and the text may stick out of its box. Both values are
  // set again because the failed tries changed them.
  style.pixelSize = sizes.back();
  style.wrapWidth = wrap;
}

std::string Text::FontPath() const {
  if (!font.empty() && font.front() == '/') return font;
  // Fonts come from the game's asset folder, wherever the app found it.
  const Assets* assets = EngineContext::Of(GetWorld()).assets;
  const std::string root = assets ? assets->Root().string() : std::string(JIGSWAP_ASSETS_DIR);
  return root + "/" + (font.empty() ? std::string(kDefaultFont) : font);
}

void Text::EmitQuads(const UiNode& node, UiQuadSink& sink) {
  const float scale = node.metrics->scale;
  // The alignment's value splits into column and row: LowerCenter is 7, so column 1 and row 2.
  const int column = static_cast<int>(alignment) % 3;
  const int row = static_cast<int>(alignment) / 3;

  if (text.empty()) return;
  const int pixelSize = std::max(1, static_cast<int>(std::lround(fontSize * scale)));
  // Zero means no wrapping, so a wrapped label in a very narrow box still gets at least 1.
  const int wrapWidth = wrapping ? std::max(1, static_cast<int>(std::floor(std::fabs(node.rect.width) * scale))) : 0;
  const TextAlign align = column == 0 ? TextAlign::Left : column == 1 ? TextAlign::Center : TextAlign::Right;
  // Compared field by field: this runs for every label every frame, so nothing is built to compare.
  const int boxHeight = static_cast<int>(std::floor(std::fabs(node.rect.height) * scale));
  const bool same = rendered && renderedKey.pixelSize == pixelSize && renderedKey.wrapWidth == wrapWidth &&
                    renderedKey.boxHeight == boxHeight &&
                    renderedKey.align == align && renderedKey.lineSpacing == lineSpacing && renderedKey.text == text &&
                    renderedKey.font == font;
  if (!same) {
    // Holds the size asked for, not the one FitToBox settles on. With the shrunken size in the
    // key, a label that had to shrink would differ every frame and be rasterized every time.
    Key key{text, font, pixelSize, wrapWidth, boxHeight, align, lineSpacing};
    TextStyle style;
    style.fontPath = FontPath();
    style.pixelSize = key.pixelSize;
    // Drawn white so that the quad's colour alone decides the shade.
    style.color = Color::White();
    style.alignment = key.align;
    style.wrapWidth = key.wrapWidth;
    style.lineSpacing = key.lineSpacing;
    style.breakInsideWords = false;
    FitToBox(UiSystem::Of(GetWorld()).Fonts(), style,
             {static_cast<int>(std::floor(std::fabs(node.rect.width) * scale)), boxHeight},
             std::max(1, static_cast<int>(std::lround(MinimumFontSize() * scale))));
    rendered = std::make_shared<Texture>(RasterizeText(UiSystem::Of(GetWorld()).Fonts(), style, text, &drawnLines));
    rendered->name = "Text:" + Object().Name();
    rendered->mipmaps = false;
    renderedKey = std::move(key);
    renderedScale = scale;
    ++rasterizeCount;
  }
  if (rendered->Width() <= 0 || rendered->Height() <= 0) return;

  // The texture has one texel per screen pixel; in local units that is its size over the scale.
  const float w = rendered->Width() / renderedScale, h = rendered->Height() / renderedScale;
  const Rect& r = node.rect;
  drawnSize = {w, h};
  boxSize = {std::fabs(r.width), std::fabs(r.height)};
  // A text 120 wide centred in a box 200 wide starts 40 from its left edge. A text larger than its
  // box sticks out evenly when centred.
  const float x = column == 0 ? r.x : column == 1 ? r.x + (r.width - w) * 0.5f : r.xMax() - w;
  const float y = row == 0 ? r.yMax() - h : row == 1 ? r.y + (r.height - h) * 0.5f : r.y;
  const Rect place{x, y, w, h};
  const Rect uv{0, 0, 1, 1};
  const Color main = DrawColor(node);
  const Texture* tex = rendered.get();

  if (shadow) {
    Color c = shadowColor;
    // Multiplied by the label's alpha, so the shadow fades together with the text.
    c.a *= main.a;
    sink.Add({x + shadowOffset.x, y + shadowOffset.y, w, h}, uv, tex, c, true);
  }
  if (outline && outlineWidth > 0) {
    Color c = outlineColor;
    c.a *= main.a;
    const float d = outlineWidth;
    // The diagonal steps use 0.7071, so all eight copies lie at the same distance from the text.
    static constexpr float kDirs[8][2] = {{1, 0},
                                          {-1, 0},
                                          {0, 1},
                                          {0, -1},
                                          {0.7071f, 0.7071f},
                                          {-0.7071f, 0.7071f},
                                          {0.7071f, -0.7071f},
                                          {-0.7071f, -0.7071f}};
    for (const auto& dir : kDirs) sink.Add({x + dir[0] * d, y + dir[1] * d, w, h}, uv, tex, c, true);
  }
  // Comes last so that the text covers the shadow and the outline copies.
  sink.Add(place, uv, tex, main, true);
}

}  // namespace jig
