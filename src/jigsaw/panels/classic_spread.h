// SPREAD, the free help of the classic jigsaw's in-game menu: every loose piece and group glides to a
// place of its own around the board (none over another, over the board or under the interface strips)
// and the view frames them all. The depths are renumbered first, so every piece stays pickable.
//   SpreadLoosePieces(controlUI, *root, board, view, move);
#pragma once

namespace jig {

class Component;
class MovePieces;
class SceneObject;
class TableCamera;

// Glide speed of SPREAD (as the sorts').
inline constexpr float kSpreadSpeed = 5;

// The glides run on `owner`; without a view the layout keeps the window's portrait shape.
void SpreadLoosePieces(Component& owner, SceneObject& root, const SceneObject* board, TableCamera* view,
                       MovePieces* move);

}  // namespace jig
