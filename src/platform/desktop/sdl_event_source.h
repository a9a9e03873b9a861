// SdlEventSource: the desktop's EventSource over SDL's event queue. The mouse's left button and the
// first finger become pointer events (window units scaled to drawable pixels), the wheel and a pinch
// zoom steps, key presses and typed text keys and text, a file dropped on the window a file drop,
// size changes and uncovering redraw requests, and closing the window a quit.
// QuitSdl() closes what is left of SDL at the very end of the process (but a sound device left to the
// system, see sdl_audio_output.h).
#pragma once
#include <cstdint>
#include <optional>

#include "engine/platform/event_source.h"

union SDL_Event;

namespace jig {

class Screen;

class SdlEventSource final : public EventSource {
 public:
  explicit SdlEventSource(const Screen& screen) : screen(screen) {}

  std::optional<InputEvent> Poll() override;
  void WaitForEvent(double seconds) override;

 private:
  // The engine's event for one SDL event; nullopt for those the game does not use.
  std::optional<InputEvent> Translate(const SDL_Event& e);

  const Screen& screen;
  int64_t activeFinger = -1;  // the finger that drives the pointer until it lifts
};

void QuitSdl();

}  // namespace jig
