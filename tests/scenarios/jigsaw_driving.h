// Playing the classic jigsaw through the driver, as the end-to-end tests do: read the pieces of a
// dumped puzzle root, and drag one home (press on it, glide in a few moves to the screen point of
// its home, release) the way a player's mouse would, or tap it home (tap it, tap where it goes).
//   std::vector<DrivenPiece> pieces;  CollectPieces(root, pieces);
//   DragPieceHome(game, pieces[0], *ComponentFields(root, "AttachPieces"), pixelsPerUnit);
#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "scenarios/driver_process.h"

namespace jig::test {

struct DrivenPiece {
  std::string path, name, tag;
  std::vector<float> position;
};

// Every piece, loose or placed, anywhere under a dumped object.
void CollectPieces(const nlohmann::json& object, std::vector<DrivenPiece>& out);
// The fields of the object's first component of `type`; null when it has none.
const nlohmann::json* ComponentFields(const nlohmann::json& object, const std::string& type);
// A driver coordinate: whole pixels.
std::string Pixel(float v);
// Drags `piece` onto its home (read from AttachPieces' initialPiecePosArray) in `moves` steps, then
// lets two frames pass. pixelsPerUnit: driver pixels per world unit of the main camera.
// False when the name gives no cell or the driver refuses the press.
bool DragPieceHome(DriverProcess& game, const DrivenPiece& piece, const nlohmann::json& attachFields,
                   float pixelsPerUnit, int moves = 5);
// The same without dragging: a tap on the piece lifts it, a tap on the screen point of its home puts
// it down there.
bool TapPieceHome(DriverProcess& game, const DrivenPiece& piece, const nlohmann::json& attachFields,
                  float pixelsPerUnit);

// Placed pieces and every loose piece's position, from a dump of the puzzle root.
struct TableView {
  std::map<std::string, std::vector<float>> loose;
  std::vector<std::string> placed;
};
TableView ReadTable(DriverProcess& game, const std::string& root);
// The same pieces placed and every loose piece at the same x, y.
bool SameTable(const TableView& a, const TableView& b);

// Every piece's world position and tag, and the groups (the names of each group's pieces).
struct WholeTable {
  std::map<std::string, std::vector<float>> positions;
  std::map<std::string, std::string> tags;
  std::set<std::set<std::string>> groups;
};
WholeTable ReadWholeTable(DriverProcess& game, const std::string& root);
// The first difference between two tables, positions to `tolerance`; empty when they are alike.
std::string TableDifference(const WholeTable& a, const WholeTable& b, float tolerance);

}  // namespace jig::test
