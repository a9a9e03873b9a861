// Text: a label. The string (field `text`) is rasterised with SDL2_ttf at the size it has on screen
// (fontSize reference pixels x the canvas scale), so it stays crisp; the texture is kept and made again
// only when the string, the size, the font, the wrap width or the line spacing change. The colour is
// applied when drawing (a colour fade costs nothing). The block of lines is placed in the rectangle by
// `alignment`; with `wrapping` lines break at the rectangle's width. Fonts: UiSystem::Fonts().
#pragma once
#include <string>
#include <vector>

#include "engine/render/text_raster.h"
#include "engine/render/texture.h"
#include "engine/ui/graphic.h"

namespace jig {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};
const char* EnumName(TextAnchor anchor);

class Text final : public Graphic {
  JIG_COMPONENT(Text)

 public:
  static constexpr const char* kDefaultFont = "Fonts/Comfortaa-Bold.ttf";

  Text() { raycastTarget = false; }  // labels let taps through to what is under them
  explicit Text(std::string value) : Text() { text = std::move(value); }
  void Describe(Inspector& in) override;
  void EmitQuads(const UiNode& node, UiQuadSink& sink) override;

  std::string text;
  std::string font = kDefaultFont;  // relative to the assets folder, or an absolute path
  int fontSize = 40;                // reference pixels
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool wrapping = true;
  float lineSpacing = 1;
  bool outline = false;
  Color outlineColor{0, 0, 0, 0.5f};
  float outlineWidth = 2;  // reference pixels
  bool shadow = false;
  Color shadowColor{0, 0, 0, 0.5f};
  Vec2 shadowOffset{2, -2};  // reference pixels

  // A text too big for its rectangle at fontSize shrinks, down to this size (reference pixels), then
  // wraps between words; words are never cut.
  int MinimumFontSize() const;
  static constexpr int kReadableFontSize = 22;
  static constexpr float kMinimumShrink = 0.6f;

  // How many times this label has been rasterised (tests check that unchanged labels are not redone).
  int RasterizeCount() const { return rasterizeCount; }
  // The current rasterised text (white; tinted when drawn); null before the first draw.
  const TexturePtr& Rendered() const { return rendered; }
  // The last draw: its lines, and its size and its rectangle's in reference units.
  const std::vector<std::string>& DrawnLines() const { return drawnLines; }
  Vec2 DrawnSize() const { return drawnSize; }
  Vec2 BoxSize() const { return boxSize; }
  // The font file `font` names.
  std::string FontPath() const;

 private:
  // Sets style.pixelSize (and keeps style.wrapWidth) so the text fits `box` (pixels) if it can.
  void FitToBox(FontLibrary& fonts, TextStyle& style, Vec2i box, int minPixelSize) const;

  struct Key {
    std::string text, font;  // the string and the `font` field as given
    int pixelSize = 0, wrapWidth = 0, boxHeight = 0;
    TextAlign align = TextAlign::Left;
    float lineSpacing = 1;
    bool operator==(const Key&) const = default;
  };
  TexturePtr rendered;
  Key renderedKey;
  // What the last draw showed, in reference units, and its lines (for the driver and tests).
  Vec2 drawnSize;
  Vec2 boxSize;
  std::vector<std::string> drawnLines;
  float renderedScale = 1;
  int rasterizeCount = 0;
};

}  // namespace jig
