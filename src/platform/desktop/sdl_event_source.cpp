#include "platform/desktop/sdl_event_source.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/input/keyboard.h"
#include "engine/platform/screen.h"
#include "platform/sdl/sdl_audio_output.h"

namespace jig {

std::optional<InputEvent> SdlEventSource::Poll() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (auto event = Translate(e)) return event;
  }
  return std::nullopt;
}

void SdlEventSource::WaitForEvent(double seconds) {
  if (seconds <= 0) return;
  // SDL_WaitEventTimeout takes whole milliseconds; rounding up keeps a short wait from spinning.
  const int ms = static_cast<int>(std::ceil(std::min(seconds, 3600.0) * 1000));
  if (!screen.IsOffscreen()) {
    SDL_WaitEventTimeout(nullptr, ms);
    return;
  }
  // The off-screen driver cannot block on its queue, and SDL would look every millisecond: look
  // every few instead (only a signal's quit arrives there).
  const Uint64 end = SDL_GetTicks64() + static_cast<Uint64>(ms);
  for (;;) {
    SDL_PumpEvents();
    if (SDL_PeepEvents(nullptr, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) return;
    const Uint64 now = SDL_GetTicks64();
    if (now >= end) return;
    SDL_Delay(static_cast<Uint32>(std::min<Uint64>(end - now, 10)));
  }
}

std::optional<InputEvent> SdlEventSource::Translate(const SDL_Event& e) {
  const Vec2i drawable = screen.DrawableSize();
  const Vec2i win = screen.WindowSize();
  const float sx = win.x > 0 ? static_cast<float>(drawable.x) / win.x : 1;
  const float sy = win.y > 0 ? static_cast<float>(drawable.y) / win.y : 1;
  switch (e.type) {
    case SDL_QUIT:
      return InputEvent{InputKind::Quit};
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          return InputEvent{InputKind::Resized};
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
          return InputEvent{InputKind::Exposed};
        default:
          return std::nullopt;
      }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return std::nullopt;
      return InputEvent{e.type == SDL_MOUSEBUTTONDOWN ? InputKind::PointerDown : InputKind::PointerUp,
                        {e.button.x * sx, e.button.y * sy}};
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return std::nullopt;
      return InputEvent{InputKind::PointerMove, {e.motion.x * sx, e.motion.y * sy}};
    case SDL_MOUSEWHEEL: {
      int mx = 0, my = 0;
      SDL_GetMouseState(&mx, &my);
      return InputEvent{InputKind::Wheel, {mx * sx, my * sy}, e.wheel.preciseY};
    }
    case SDL_KEYDOWN: {
      // Ctrl+Q leaves as the window's close button does, as on every desktop.
      if (e.key.keysym.sym == SDLK_q && (e.key.keysym.mod & KMOD_CTRL) != 0) return InputEvent{InputKind::Quit};
      // A held key repeats for moving (arrows, Tab, undo), never for a choice: a held Enter must not
      // lift and drop a piece over and over, nor a held Esc leave screen after screen.
      const SDL_Keycode sym = e.key.keysym.sym;
      if (e.key.repeat != 0 && (sym == SDLK_RETURN || sym == SDLK_KP_ENTER || sym == SDLK_SPACE || sym == SDLK_ESCAPE)) {
        return std::nullopt;
      }
      const char* name = SDL_GetKeyName(e.key.keysym.sym);
      if (!name || !*name) return std::nullopt;
      const bool ctrl = (e.key.keysym.mod & KMOD_CTRL) != 0, shift = (e.key.keysym.mod & KMOD_SHIFT) != 0;
      return InputEvent{InputKind::KeyDown, {}, 0, Keyboard::Chord(name, ctrl, shift)};
    }
    case SDL_TEXTINPUT:
      return InputEvent{InputKind::Text, {}, 0, e.text.text};
    case SDL_DROPFILE: {
      if (!e.drop.file) return std::nullopt;
      InputEvent drop{InputKind::FileDrop, {}, 0, e.drop.file};
      SDL_free(e.drop.file);
      return drop;
    }
    case SDL_MULTIGESTURE:
      // Pinch: a relative change of finger spread, as zoom steps about the fingers' centre.
      if (e.mgesture.numFingers < 2 || e.mgesture.dDist == 0) return std::nullopt;
      return InputEvent{InputKind::Wheel, {e.mgesture.x * drawable.x, e.mgesture.y * drawable.y},
                        e.mgesture.dDist * 20};
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
      if (e.type == SDL_FINGERDOWN && activeFinger == -1) activeFinger = e.tfinger.fingerId;
      if (e.tfinger.fingerId != activeFinger) return std::nullopt;
      const InputKind kind = e.type == SDL_FINGERDOWN ? InputKind::PointerDown
                             : e.type == SDL_FINGERUP ? InputKind::PointerUp
                                                      : InputKind::PointerMove;
      if (e.type == SDL_FINGERUP) activeFinger = -1;
      return InputEvent{kind, {e.tfinger.x * drawable.x, e.tfinger.y * drawable.y}};
    }
    default:
      return std::nullopt;
  }
}

void QuitSdl() {
  if (SdlAudioIsLeftToTheSystem() && SDL_WasInit(SDL_INIT_AUDIO) != 0) {
    // SDL_Quit would close the sound device and wait for it to drain.
    SDL_QuitSubSystem(SDL_WasInit(SDL_INIT_EVERYTHING) & ~SDL_INIT_AUDIO);
    return;
  }
  SDL_Quit();
}

}  // namespace jig
