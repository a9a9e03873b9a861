// The picture a pack button shows for a picture that could not be loaded: a pale card with a
// crossed-out landscape; the label over it says "picture unavailable" in the player's language.
// The controller draws it once and shares it between such buttons.
#pragma once
#include "engine/render/texture.h"

namespace jig {

// 2:3 like the game's pictures, so the button keeps its look.
TexturePtr UnavailableTileTexture();

}  // namespace jig
