/*
 * Looks a sprite up by address, compares the stored entry with the sprite's current state and
 * retraces only on a mismatch. Each retrace also checks whether a sweep of dead entries is due.
 */
#include "engine/physics/sprite_outlines.h"

#include "engine/geometry/outline.h"

namespace jig {

const SpriteOutlines::Paths& SpriteOutlines::Get(const SpritePtr& sprite) {
  static const Paths kNone;
  if (!sprite) return kNone;
  Entry& e = entries[sprite.get()];
  // A new sprite can reuse a dead one's address, so the weak pointers must still lock to the same
  // objects.
  const bool fresh = e.sprite.lock() == sprite && e.texture.lock() == sprite->texture && sprite->texture &&
                     e.version == sprite->texture->Version() && e.rect == sprite->rect && e.pivot == sprite->pivot &&
                     e.pixelsPerUnit == sprite->pixelsPerUnit;
  if (fresh) return e.paths;
  e.sprite = sprite;
  e.texture = sprite->texture;
  e.version = sprite->texture ? sprite->texture->Version() : 0;
  e.rect = sprite->rect;
  e.pivot = sprite->pivot;
  e.pixelsPerUnit = sprite->pixelsPerUnit;
  e.paths = TraceOutline(*sprite);
  ++traces;
  if (entries.size() >= sweepAt) {
    for (auto it = entries.begin(); it != entries.end();) {
      it = it->second.sprite.expired() ? entries.erase(it) : std::next(it);
    }
    // With 40 survivors the next sweep waits for 80 entries.
    sweepAt = std::max<size_t>(64, entries.size() * 2);
  }
  // The sweep kept this entry (its sprite is alive), but rehashing may have moved it.
  return entries.at(sprite.get()).paths;
}

}  // namespace jig
