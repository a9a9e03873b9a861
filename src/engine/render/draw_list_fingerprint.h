// DrawListFingerprint: a 64-bit digest of everything a draw list shows: every command's fields, and
// for each texture and mesh its identity and content version (so a picture that finished loading or
// a text laid out anew counts as a change). The frame loop compares a frame's digest with the one on
// screen and draws only when they differ: the engine's dirty flag, raised by whatever changes what is
// drawn (transforms, sprites, text, interface rectangles, activation, a scene load), with nothing
// for a scene to remember to call.
#pragma once
#include <cstdint>

#include "engine/render/draw_list.h"

namespace jig {

uint64_t DrawListFingerprint(const DrawList& list);

// Remembers the picture on screen: Changed() is true (and remembers the new one) when a list differs
// from the last one shown, or after Invalidate() (the system lost the picture, the screen resized).
class ScreenPicture {
 public:
  bool Changed(const DrawList& list);
  void Invalidate() { known = false; }

 private:
  uint64_t shown = 0;
  bool known = false;
};

}  // namespace jig
