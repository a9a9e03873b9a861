/*
 * Chooses the quads for a sprite or plain colour and hands them to the sink. EmitQuads computes
 * the colour and the sprite's texture coordinates first, then takes one of three paths: nine
 * pieces, a partial fill, or a single quad. Each path cuts or fits the rectangle in local space;
 * clipping and the mapping to the screen are left to the sink.
 */
#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/ui_layout.h"

namespace jig {

const char* EnumName(ImageType type) {
  switch (type) {
    case ImageType::Simple:
      return "Simple";
    case ImageType::Sliced:
      return "Sliced";
    case ImageType::Filled:
      return "Filled";
  }
  return "Simple";
}

const char* EnumName(FillMethod method) { return method == FillMethod::Vertical ? "Vertical" : "Horizontal"; }

void Image::Describe(Inspector& in) {
  in.Field("sprite", sprite);
  DescribeGraphic(in);
  in.Field("type", type);
  in.Field("preserveAspect", preserveAspect);
  in.Field("fillCenter", fillCenter);
  in.Field("pixelsPerUnitMultiplier", pixelsPerUnitMultiplier);
  in.Field("fillMethod", fillMethod);
  in.Field("fillOrigin", fillOrigin);
  in.Field("fillAmount", fillAmount);
}

namespace {

// The sprite's rectangle in texture coordinates (v up, like the sprite rect).
Rect SpriteUv(const Sprite* s) {
  // Without a usable texture the whole 0..1 range is returned, which also avoids dividing by a
  // zero size.
  if (!s || !s->texture || s->texture->Width() <= 0 || s->texture->Height() <= 0) return {0, 0, 1, 1};
  const float w = static_cast<float>(s->texture->Width()), h = static_cast<float>(s->texture->Height());
  return {s->rect.x / w, s->rect.y / h, s->rect.width / w, s->rect.height / h};
}

// The largest rectangle of the sprite's shape inside r, kept at r's pivot (the local origin).
Rect FitAspect(const Rect& r, const Sprite& s) {
  if (s.rect.width <= 0 || s.rect.height <= 0 || r.width <= 0 || r.height <= 0) return r;
  const float spriteRatio = s.rect.width / s.rect.height;
  const float rectRatio = r.width / r.height;
  Rect out = r;
  if (spriteRatio > rectRatio) {
    out.height = r.width / spriteRatio;
    // -r.y / r.height is the pivot as a fraction of the height, so the spare space is split around
    // it. A 4:1 sprite in a 200x100 rectangle with a central pivot (r.y = -50) becomes 50 high and
    // starts at -25.
    out.y = r.y + (r.height - out.height) * (-r.y / r.height);
  } else {
    out.width = r.height * spriteRatio;
    out.x = r.x + (r.width - out.width) * (-r.x / r.width);
  }
  return out;
}

}  // namespace

void Image::EmitQuads(const UiNode& node, UiQuadSink& sink) {
  const Sprite* s = sprite.get();
  const Texture* tex = s ? s->texture.get() : nullptr;
  const Color c = DrawColor(node);
  const Rect uv = SpriteUv(s);
  Rect r = node.rect;

  if (type == ImageType::Sliced && s && s->HasBorder() && tex && tex->Width() > 0 && tex->Height() > 0) {
    const float ppu =
        s->pixelsPerUnit / node.metrics->referencePixelsPerUnit * std::max(pixelsPerUnitMultiplier, 1e-3f);
    // Border pixels become local units here: a border of 30 with pixelsPerUnit 200, a reference of
    // 100 and multiplier 1 gives 15.
    float bl = s->borderLeft / ppu, br = s->borderRight / ppu;
    float bb = s->borderBottom / ppu, bt = s->borderTop / ppu;
    // Corners that do not fit shrink together, so the picture never turns inside out.
    const float w = std::fabs(r.width), h = std::fabs(r.height);
    if (bl + br > w && bl + br > 0) {
      // Borders of 60 and 40 in a width of 50 scale by 0.5 to 30 and 20; the middle column is then
      // empty and is skipped below.
      const float k = w / (bl + br);
      bl *= k;
      br *= k;
    }
    if (bb + bt > h && bb + bt > 0) {
      const float k = h / (bb + bt);
      bb *= k;
      bt *= k;
    }
    const float tw = static_cast<float>(tex->Width()), th = static_cast<float>(tex->Height());
    const float xs[4] = {r.x, r.x + bl, r.xMax() - br, r.xMax()};
    const float ys[4] = {r.y, r.y + bb, r.yMax() - bt, r.yMax()};
    // The cuts in the texture use the unscaled border pixels, so a shrunken corner still shows its
    // whole corner of the sprite.
    const float us[4] = {uv.x, uv.x + s->borderLeft / tw, uv.xMax() - s->borderRight / tw, uv.xMax()};
    const float vs[4] = {uv.y, uv.y + s->borderBottom / th, uv.yMax() - s->borderTop / th, uv.yMax()};
    for (int row = 0; row < 3; ++row) {
      for (int col = 0; col < 3; ++col) {
        if (row == 1 && col == 1 && !fillCenter) continue;
        const Rect piece{xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]};
        if (piece.width <= 0 || piece.height <= 0) continue;
        sink.Add(piece, {us[col], vs[row], us[col + 1] - us[col], vs[row + 1] - vs[row]}, tex, c);
      }
    }
    return;
  }

  if (type == ImageType::Filled) {
    const float k = std::clamp(fillAmount, 0.0f, 1.0f);
    if (k <= 0) return;
    Rect part = r, partUv = uv;
    if (fillMethod == FillMethod::Horizontal) {
      part.width = r.width * k;
      partUv.width = uv.width * k;
      if (fillOrigin == 1) {
        // The rectangle and its texture range move together, so the picture is uncovered rather
        // than squashed. With x from -50 to 50 and fillAmount 0.25, the part drawn runs from 25 to
        // 50.
        part.x = r.xMax() - part.width;
        partUv.x = uv.xMax() - partUv.width;
      }
    } else {
      part.height = r.height * k;
      partUv.height = uv.height * k;
      if (fillOrigin == 1) {
        part.y = r.yMax() - part.height;
        partUv.y = uv.yMax() - partUv.height;
      }
    }
    sink.Add(part, partUv, tex, c);
    return;
  }

  // Sliced images whose sprite has no border or no usable texture also end up here and are drawn
  // as one quad.
  if (preserveAspect && s) r = FitAspect(r, *s);
  sink.Add(r, uv, tex, c);
}

}  // namespace jig
