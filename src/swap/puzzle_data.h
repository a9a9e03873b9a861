// PuzzleData: the data asset that holds one mask sprite per piece shape. The grid builder looks the
// level's shape up in MasksSprites(); a mask's bounds give the cell size and its visible outline the
// cut-out of the picture and the piece's collider. Made once by the scene content and shared.
//   auto masks = data->MasksSprites();  auto it = masks.find(MasksType::Circle);
#pragma once
#include <map>
#include <memory>

#include "engine/render/sprite.h"
#include "shared/masks_type.h"

namespace jig {

struct PuzzleData {
  SpritePtr triangleMask;
  SpritePtr squareMask;
  SpritePtr circleMask;
  SpritePtr hexMask;

  // A new map on every call, with exactly the four shapes that have a sprite field; Ticks has no
  // entry, so looking it up finds nothing.
  std::map<MasksType, SpritePtr> MasksSprites() const {
    return {{MasksType::Triangle, triangleMask},
            {MasksType::Circle, circleMask},
            {MasksType::Square, squareMask},
            {MasksType::Hex, hexMask}};
  }
};

using PuzzleDataPtr = std::shared_ptr<const PuzzleData>;

}  // namespace jig
