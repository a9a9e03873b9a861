/*
 * Turns JSON dumps of the running game into piece lists and comparable tables, and turns a piece's
 * home into pointer commands. The drag and the tap both take their screen points from PathHome,
 * which combines the dumped positions with the game's own answer to "screen-of". Positions are
 * those of the dump, so a piece that has moved since needs a fresh one.
 */
#include "scenarios/jigsaw_driving.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "jigsaw/table/jigsaw_names.h"

namespace jig::test {

using nlohmann::json;

// Walks depth first, parents before children, and appends to `out` without clearing it. Pieces
// nested in groups are found too.
void CollectPieces(const json& object, std::vector<DrivenPiece>& out) {
  const std::string tag = object["tag"];
  if (tag == kTagLoosePiece || tag == kTagPlacedPiece) {
    out.push_back({object["path"], object["name"], tag, object["position"].get<std::vector<float>>()});
  }
  for (const json& child : object["children"]) CollectPieces(child, out);
}

// The pointer leads into `object`, so the dump must outlive it; a temporary answer will not do.
const json* ComponentFields(const json& object, const std::string& type) {
  for (const json& c : object["components"]) {
    if (c["type"] == type) return &c["fields"];
  }
  return nullptr;
}

// Rounds to the nearest pixel, halves away from zero: 2.5 gives "3".
std::string Pixel(float v) { return std::to_string(static_cast<int>(std::lround(v))); }

namespace {

struct ScreenPath {
  float sx, sy, tx, ty;  // the piece's screen point, and where that point goes for it to lie home
};

std::optional<ScreenPath> PathHome(DriverProcess& game, const DrivenPiece& piece, const json& attachFields,
                                   float pixelsPerUnit) {
  const auto cell = PieceCellFromName(piece.name);
  if (!cell) return std::nullopt;
  // The array is indexed by column first, then row.
  const std::vector<float> home = attachFields["initialPiecePosArray"][cell->column][cell->row];
  const json at = game.Ask("screen-of " + piece.path);
  const float sx = at["x"], sy = at["y"];
  // Only the offset is scaled, and y changes sign because screen y grows downwards. At 50 pixels
  // per unit, a piece at (1, 2) shown at (100, 400) with its home at (3, 5) goes to (100 + 2 × 50,
  // 400 - 3 × 50) = (200, 250).
  return ScreenPath{sx, sy, sx + (home[0] - piece.position[0]) * pixelsPerUnit,
                    sy - (home[1] - piece.position[1]) * pixelsPerUnit};
}

}  // namespace

bool DragPieceHome(DriverProcess& game, const DrivenPiece& piece, const json& attachFields, float pixelsPerUnit,
                   int moves) {
  const auto path = PathHome(game, piece, attachFields, pixelsPerUnit);
  if (!path) return false;
  const auto [sx, sy, tx, ty] = *path;
  if (game.Ask("down " + Pixel(sx) + " " + Pixel(sy)) != json({{"ok", true}})) return false;
  game.Ask("frames 1");
  // Each move gets its own frame, so the game sees a glide and not a jump. With 5 moves the
  // fractions run 0.2, 0.4 up to 1, which is the release point.
  for (int step = 1; step <= moves; ++step) {
    const float f = static_cast<float>(step) / static_cast<float>(moves);
    game.Ask("move " + Pixel(sx + (tx - sx) * f) + " " + Pixel(sy + (ty - sy) * f));
    game.Ask("frames 1");
  }
  game.Ask("up " + Pixel(tx) + " " + Pixel(ty));
  game.Ask("frames 2");
  return true;
}

// Both points are worked out before the first tap, so the view must stay still between the two
// taps.
bool TapPieceHome(DriverProcess& game, const DrivenPiece& piece, const json& attachFields, float pixelsPerUnit) {
  const auto path = PathHome(game, piece, attachFields, pixelsPerUnit);
  if (!path) return false;
  const auto [sx, sy, tx, ty] = *path;
  if (game.Ask("tap " + Pixel(sx) + " " + Pixel(sy)) != json({{"ok", true}})) return false;
  game.Ask("frames 1");
  if (game.Ask("tap " + Pixel(tx) + " " + Pixel(ty)) != json({{"ok", true}})) return false;
  game.Ask("frames 2");
  return true;
}

namespace {

// Loose pieces are keyed by name, so names must be unique under the root; placed ones keep the
// name alone, as their position is not compared.
void CollectAll(const nlohmann::json& object, TableView& out) {
  if (object["tag"] == "PiezaPuzzle") out.loose[object["name"]] = object["position"].get<std::vector<float>>();
  if (object["tag"] == "PiezaColocada") out.placed.push_back(object["name"]);
  for (const nlohmann::json& child : object["children"]) CollectAll(child, out);
}

}  // namespace

TableView ReadTable(DriverProcess& game, const std::string& root) {
  TableView t;
  CollectAll(game.Ask("dump " + root)["roots"][0], t);
  // Sorted so that SameTable does not depend on the order of the children in the dump.
  std::sort(t.placed.begin(), t.placed.end());
  return t;
}

bool SameTable(const TableView& a, const TableView& b) {
  if (a.placed != b.placed || a.loose.size() != b.loose.size()) return false;
  for (const auto& [name, p] : a.loose) {
    auto it = b.loose.find(name);
    if (it == b.loose.end()) return false;
    // Depth is left out: two tables that differ only in z count as the same.
    for (int i = 0; i < 2; ++i) {
      if (std::fabs(p[static_cast<size_t>(i)] - it->second[static_cast<size_t>(i)]) > 1e-4f) return false;
    }
  }
  return true;
}

}  // namespace jig::test

namespace jig::test {
namespace {

void CollectWhole(const json& object, WholeTable& out) {
  const std::string tag = object["tag"];
  if (tag == kTagLoosePiece || tag == kTagPlacedPiece) {
    out.positions[object["name"]] = object["position"].get<std::vector<float>>();
    out.tags[object["name"]] = tag;
  }
  // A group is the set of its direct child pieces, so neither the order of its members nor that of
  // the groups matters in a comparison.
  if (object["name"] == kGroupName) {
    std::set<std::string> members;
    for (const json& child : object["children"]) {
      if (child["tag"] == kTagLoosePiece || child["tag"] == kTagPlacedPiece) members.insert(child["name"]);
    }
    out.groups.insert(members);
  }
  // The walk goes on into groups as well, which is how their members get their positions and tags.
  for (const json& child : object["children"]) CollectWhole(child, out);
}

}  // namespace

WholeTable ReadWholeTable(DriverProcess& game, const std::string& root) {
  WholeTable t;
  const json dump = game.Ask("dump " + root);
  // An error answer has no "roots" and leaves the table empty.
  if (dump.contains("roots")) CollectWhole(dump["roots"][0], t);
  return t;
}

std::string TableDifference(const WholeTable& a, const WholeTable& b, float tolerance) {
  if (a.tags != b.tags) return "the pieces or their tags differ";
  if (a.groups != b.groups) return "the groups differ";
  for (const auto& [name, p] : a.positions) {
    // The lookup finds every name: CollectWhole fills positions and tags together, and the tags
    // were just found equal.
    const std::vector<float>& q = b.positions.at(name);
    for (size_t i = 0; i < p.size() && i < q.size(); ++i) {
      if (std::fabs(p[i] - q[i]) > tolerance) {
        return name + " lies at " + std::to_string(p[i]) + " on axis " + std::to_string(i) + ", not " +
               std::to_string(q[i]);
      }
    }
  }
  return "";
}

}  // namespace jig::test
