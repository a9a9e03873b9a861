/*
 * Finds which blocks of a texture rect hold or lie near texels with alpha above 0, and caches them
 * as parts of a quad. Get first rules out textures with no texel of alpha 0, then looks for a
 * cached answer, and on a miss has InkedTexelBoxes test the rect block by block. The boxes come
 * back in texels with rows counted downwards and are turned into fractions of the rect with t
 * upwards. A null answer means the whole quad, an empty list means nothing to draw.
 */
#include "engine/render/ink_rects.h"

#include <algorithm>
#include <cmath>

namespace jig {

std::vector<TexelRect> InkedTexelBoxes(const Texture& texture, TexelRect within, int block, int margin) {
  std::vector<TexelRect> out;
  const int texW = texture.Width(), texH = texture.Height();
  if (within.Area() <= 0 || block <= 0) return out;
  // Counts of inked texels over the texture, summed from the top-left, so each block's grown window is
  // four look-ups.
  const int gx0 = std::max(within.x0 - margin, 0), gy0 = std::max(within.y0 - margin, 0);
  const int gx1 = std::min(within.x1 + margin, texW), gy1 = std::min(within.y1 + margin, texH);
  const int sw = gx1 - gx0 + 1;
  // The extra first row and column stay zero, so a window starting at the area's edge needs no
  // special case.
  std::vector<int> sum(static_cast<size_t>(sw) * (gy1 - gy0 + 1), 0);
  for (int y = gy0; y < gy1; ++y) {
    int row = 0;
    for (int x = gx0; x < gx1; ++x) {
      row += texture.GetPixel(x, y).a > 0 ? 1 : 0;
      sum[static_cast<size_t>(y - gy0 + 1) * sw + (x - gx0 + 1)] = sum[static_cast<size_t>(y - gy0) * sw + (x - gx0 + 1)] + row;
    }
  }
  auto inked = [&](int x0, int y0, int x1, int y1) {
    x0 = std::clamp(x0, gx0, gx1) - gx0, x1 = std::clamp(x1, gx0, gx1) - gx0;
    y0 = std::clamp(y0, gy0, gy1) - gy0, y1 = std::clamp(y1, gy0, gy1) - gy0;
    auto at = [&](int x, int y) { return sum[static_cast<size_t>(y) * sw + x]; };
    return at(x1, y1) - at(x0, y1) - at(x1, y0) + at(x0, y0) > 0;
  };
  std::vector<std::pair<int, int>> runs, lastRuns;
  size_t lastRowStart = 0;
  for (int y = within.y0; y < within.y1; y += block) {
    const int yEnd = std::min(y + block, within.y1);
    runs.clear();
    for (int x = within.x0; x < within.x1; x += block) {
      const int xEnd = std::min(x + block, within.x1);
      // The grown window also keeps a block that is clear itself but has ink within `margin`
      // texels, even ink just outside `within`.
      if (!inked(x - margin, y - margin, xEnd + margin, yEnd + margin)) continue;
      if (!runs.empty() && runs.back().second == x) {
        runs.back().second = xEnd;
      } else {
        runs.emplace_back(x, xEnd);
      }
    }
    // Same runs as the row above: its boxes, from lastRowStart on, are stretched down. An empty
    // row leaves lastRuns empty, so boxes never join across a gap.
    if (!runs.empty() && runs == lastRuns && out.size() - lastRowStart == runs.size()) {
      for (size_t i = lastRowStart; i < out.size(); ++i) out[i].y1 = yEnd;
    } else {
      lastRowStart = out.size();
      for (const auto& [x0, x1] : runs) out.push_back({x0, y, x1, yEnd});
    }
    lastRuns.swap(runs);
  }
  return out;
}

const std::vector<QuadPart>* InkRects::Get(const Texture& texture, Vec2 uvMin, Vec2 uvMax) {
  // Textures come and go with their versions (never reused): a full cache is simply started again.
  const std::pair<const Texture*, uint64_t> version{&texture, texture.Version()};
  auto clear = hasClearTexels.find(version);
  if (clear == hasClearTexels.end()) {
    if (hasClearTexels.size() >= 1024) hasClearTexels.clear();
    const auto& pixels = texture.Pixels();
    clear = hasClearTexels
                .emplace(version, std::any_of(pixels.begin(), pixels.end(), [](const Rgba8& p) { return p.a == 0; }))
                .first;
  }
  if (!clear->second) return nullptr;
  const Key key{&texture, texture.Version(), uvMin.x, uvMin.y, uvMax.x, uvMax.y};
  if (auto it = entries.find(key); it != entries.end()) return it->second.whole ? nullptr : &it->second.parts;
  if (entries.size() >= 1024) entries.clear();
  // The returned pointer leads into this map, so it must be used before a later Get, which may
  // clear the entries.
  Entry& e = entries[key];
  const int texW = texture.Width(), texH = texture.Height();
  const float w = static_cast<float>(texW), h = static_cast<float>(texH);
  if (texW <= 0 || texH <= 0 || texture.Pixels().size() < static_cast<size_t>(texW) * texH || !(uvMin.x < uvMax.x) ||
      !(uvMin.y < uvMax.y)) {
    e.whole = true;
    return nullptr;
  }
  // The texels the rect touches; v counts up from the bottom row.
  const TexelRect within{std::clamp(static_cast<int>(std::floor(uvMin.x * w)), 0, texW),
                         std::clamp(static_cast<int>(std::floor((1 - uvMax.y) * h)), 0, texH),
                         std::clamp(static_cast<int>(std::ceil(uvMax.x * w)), 0, texW),
                         std::clamp(static_cast<int>(std::ceil((1 - uvMin.y) * h)), 0, texH)};
  // Blocks of about a 16th of the rect's longer side, never under 8 texels: few enough parts per quad.
  const int block = std::max(8, (std::max(within.x1 - within.x0, within.y1 - within.y0) + 15) / 16);
  const std::vector<TexelRect> boxes = InkedTexelBoxes(texture, within, block, kMargin);
  long long kept = 0;
  for (const TexelRect& b : boxes) kept += b.Area();
  // Parts pay only where a good share of the rect is left out.
  if (within.Area() > 0 && kept * 10 > static_cast<long long>(within.Area()) * 8) {
    e.whole = true;
    return nullptr;
  }
  const float du = uvMax.x - uvMin.x, dv = uvMax.y - uvMin.y;
  for (const TexelRect& b : boxes) {
    QuadPart p;
    // The texel rect was rounded outwards, so a box can stick out of the uv rect; clamping trims
    // it, and parts left without extent are dropped.
    p.s0 = std::clamp((b.x0 / w - uvMin.x) / du, 0.0f, 1.0f);
    p.s1 = std::clamp((b.x1 / w - uvMin.x) / du, 0.0f, 1.0f);
    // The box's lower edge y1 gives t0: with 64 rows and v from 0 to 1, rows 0 to 16 become t 0.75
    // to 1.
    p.t0 = std::clamp(((1 - b.y1 / h) - uvMin.y) / dv, 0.0f, 1.0f);
    p.t1 = std::clamp(((1 - b.y0 / h) - uvMin.y) / dv, 0.0f, 1.0f);
    if (p.s0 < p.s1 && p.t0 < p.t1) e.parts.push_back(p);
  }
  return &e.parts;
}

}  // namespace jig
