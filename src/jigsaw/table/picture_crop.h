// A picture cut to the board's shape as a photo app frames it: the largest centred part of that
// width / height, never stretched. The pack's buttons, the preview and the pieces all take this crop,
// so a landscape picture on a portrait board shows its middle, undistorted.
//   const TexturePtr board = CenterCrop(picture, 3.6f / 5.4f);
#pragma once
#include "engine/render/texture.h"

namespace jig {

// The same texture when it already has the shape (or aspect <= 0); otherwise a new texture holding
// the centred crop, with the source's name, filter and mipmap setting.
TexturePtr CenterCrop(const TexturePtr& picture, float aspect);

}  // namespace jig
