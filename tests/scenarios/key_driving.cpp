/*
 * Sends key chords to the game and learns from a dump of the FocusRing object where the focus
 * went. Each press runs one frame, so the focus is read after the key has been applied.
 */
#include "scenarios/key_driving.h"

#include <nlohmann/json.hpp>

#include "scenarios/jigsaw_driving.h"

namespace jig::test {

using nlohmann::json;

void PressKey(DriverProcess& game, const std::string& chord) {
  game.Ask("key " + chord);
  game.Ask("frames 1");
}

std::string FocusedPath(DriverProcess& game) {
  const json dump = game.Ask("dump FocusRing");
  if (!dump.contains("roots") || dump["roots"].empty()) return {};
  const json* ring = ComponentFields(dump["roots"][0], "FocusRing");
  // A target that is not a string means no focus.
  if (!ring || !(*ring)["target"].is_string()) return {};
  return (*ring)["target"].get<std::string>();
}

std::string TabUntil(DriverProcess& game, const std::function<bool(const std::string&)>& wanted, int limit,
                     const std::string& key) {
  // The key is pressed before the focus is read, so a path already focused at the start counts
  // only if the focus comes back to it.
  for (int i = 0; i < limit; ++i) {
    PressKey(game, key);
    const std::string path = FocusedPath(game);
    if (!path.empty() && wanted(path)) return path;
  }
  return {};
}

}  // namespace jig::test
