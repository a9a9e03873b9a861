// Keyboard: keys pressed and text typed, as the game sees them, one set per frame. The platform's
// events queue them; they apply together at the start of the next frame, like the Pointer's events.
//   for (const std::string& key : Keyboard::Of(world).KeysPressedThisFrame()) if (key == "Escape") Back();
#pragma once
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/core/world_service.h"

namespace jig {

class Keyboard final : public WorldService {
 public:
  explicit Keyboard(World& world) : WorldService(world) {}
  static Keyboard& Of(World& world) { return world.Service<Keyboard>(); }
  int Order() const override { return -1000; }
  void EarlyUpdate() override {
    keys.clear();
    keys.swap(queuedKeys);
    text.clear();
    text.swap(queuedText);
  }

  void QueueKey(std::string name) { queuedKeys.push_back(std::move(name)); }
  void QueueText(const std::string& typed) { queuedText += typed; }
  // Key names as the platform gives them ("Escape", "Return", "A", ...).
  const std::vector<std::string>& KeysPressedThisFrame() const { return keys; }
  // UTF-8 typed during the last frame.
  const std::string& TextThisFrame() const { return text; }

 private:
  std::vector<std::string> keys, queuedKeys;
  std::string text, queuedText;
};

}  // namespace jig
