// SdlEventPump: reads the SDL event queue of a window once per frame and turns the mouse's left button
// and the first finger into the engine's pointer events (window units scaled to drawable pixels), the
// wheel and a pinch into Wheel steps and a file dropped on the window into a FileDrop.
// Pump(world) returns false when the player closed the window. QuitSdl() closes what is left of SDL
// at the very end of the process (but a sound device left to the system, see sdl_audio_output.h).
#pragma once
#include <cstdint>

namespace jig {

class World;
class SdlWindow;

class SdlEventPump {
 public:
  explicit SdlEventPump(const SdlWindow& window) : window(window) {}
  // False when the window was closed.
  bool Pump(World& world);

 private:
  const SdlWindow& window;
  int64_t activeFinger = -1;  // the finger that drives the pointer until it lifts
};

void QuitSdl();

}  // namespace jig
