// Keyboard: keys pressed and text typed, as the game sees them, one set per frame. The platform's
// events queue them; they apply together at the start of the next frame, like the Pointer's events.
// A key held with Ctrl or Shift comes prefixed: "ctrl+Z", "ctrl+shift+Z", "shift+Tab".
//   if (Keyboard::Of(world).Pressed("escape")) Back();
#pragma once
#include <algorithm>
#include <string>
#include <string_view>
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
  // Whether a key with exactly these modifiers was pressed this frame ("ctrl+z"; any letter case).
  bool Pressed(std::string_view chord) const {
    return std::any_of(keys.begin(), keys.end(), [chord](const std::string& k) { return SameKey(k, chord); });
  }
  // The name a key press is queued under.
  static std::string Chord(std::string_view key, bool ctrl, bool shift) {
    return std::string(ctrl ? "ctrl+" : "") + (shift ? "shift+" : "") + std::string(key);
  }
  static bool SameKey(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) { return Lower(x) == Lower(y); });
  }
  // UTF-8 typed during the last frame.
  const std::string& TextThisFrame() const { return text; }

 private:
  static char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
  std::vector<std::string> keys, queuedKeys;
  std::string text, queuedText;
};

}  // namespace jig
