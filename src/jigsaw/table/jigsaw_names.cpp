/*
 * Reads a piece's cell from its name, giving none for malformed text, and switches its shadow's
 * renderer.
 */
#include "jigsaw/table/jigsaw_names.h"

#include <charconv>

#include "engine/core/scene_object.h"
#include "engine/render/renderer_base.h"

namespace jig {
namespace {

// Two non-negative decimals separated by one "x", nothing else.
std::optional<std::pair<int, int>> ParsePair(std::string_view text) {
  const size_t x = text.find('x');
  if (x == std::string_view::npos || x == 0 || x + 1 >= text.size()) return std::nullopt;
  int a = 0, b = 0;
  const char* end1 = text.data() + x;
  const char* end2 = text.data() + text.size();
  auto r1 = std::from_chars(text.data(), end1, a);
  auto r2 = std::from_chars(end1 + 1, end2, b);
  // Each number must use up its whole side, so "2x5b" and "2x5x1" fail, as does a value too big
  // for int.
  if (r1.ec != std::errc{} || r1.ptr != end1 || r2.ec != std::errc{} || r2.ptr != end2) return std::nullopt;
  // from_chars accepts a minus sign, so "-1x2" gets this far.
  if (a < 0 || b < 0) return std::nullopt;
  return std::pair{a, b};
}

}  // namespace

std::optional<PieceCell> PieceCellFromName(std::string_view name) {
  // Only the prefix's length counts, not its letters; the check also keeps substr within the name.
  if (name.size() <= kPiecePrefixLength) return std::nullopt;
  const auto pair = ParsePair(name.substr(kPiecePrefixLength));
  if (!pair) return std::nullopt;
  return PieceCell{pair->first, pair->second};
}

void SetShadowVisible(SceneObject& piece, bool visible) {
  Transform* first = piece.GetTransform().Child(0);
  if (!first) return;
  if (auto* r = first->Object().GetComponent<Renderer>()) r->SetEnabled(visible);
}

}  // namespace jig
