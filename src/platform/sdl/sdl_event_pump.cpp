/*
 * Drains SDL's event queue into the world's Pointer, Wheel and FileDrop queues, with positions in
 * drawable pixels. Mouse positions arrive in window units and are scaled, while touch positions
 * arrive as fractions of the window and are multiplied by the drawable size. QuitSdl is the
 * matching last step of the process.
 */
#include "platform/sdl/sdl_event_pump.h"

#include <SDL.h>

#include "engine/core/world.h"
#include "engine/input/file_drop.h"
#include "engine/input/pointer.h"
#include "engine/input/wheel.h"
#include "platform/sdl/sdl_audio_output.h"
#include "platform/sdl/sdl_window.h"

namespace jig {

bool SdlEventPump::Pump(World& world) {
  Pointer& pointer = Pointer::Of(world);
  SDL_Event e;
  const Vec2i drawable = window.DrawableSize();
  const Vec2i win = window.WindowSize();
  // A window 540 wide with 1080 drawable pixels gives 2, so a click at x 100 lands at 200. A zero
  // size falls back to 1 instead of dividing by zero.
  const float sx = win.x > 0 ? static_cast<float>(drawable.x) / win.x : 1;
  const float sy = win.y > 0 ? static_cast<float>(drawable.y) / win.y : 1;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        return false;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        // SDL also reports touches as mouse events; without this check a touch would be queued
        // twice, since the finger cases handle it.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        pointer.QueueEvent({e.type == SDL_MOUSEBUTTONDOWN ? PointerEventType::Down : PointerEventType::Up,
                            {e.button.x * sx, e.button.y * sy}});
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        pointer.QueueEvent({PointerEventType::Move, {e.motion.x * sx, e.motion.y * sy}});
        break;
      case SDL_MOUSEWHEEL: {
        int mx = 0, my = 0;
        SDL_GetMouseState(&mx, &my);
        Wheel::Of(world).Queue(e.wheel.preciseY, {mx * sx, my * sy});
        break;
      }
      case SDL_DROPFILE:
        if (e.drop.file) {
          FileDrop::Of(world).Queue(e.drop.file);
          SDL_free(e.drop.file);
        }
        break;
      case SDL_MULTIGESTURE:
        // Pinch: a relative change of finger spread, as zoom steps about the fingers' centre.
        if (e.mgesture.numFingers >= 2 && e.mgesture.dDist != 0) {
          // A dDist of 0.05 becomes 1 step.
          Wheel::Of(world).Queue(e.mgesture.dDist * 20, {e.mgesture.x * drawable.x, e.mgesture.y * drawable.y});
        }
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERUP:
      case SDL_FINGERMOTION: {
        // The first finger down takes the pointer; events of other fingers are dropped until it
        // lifts, so a second finger cannot make the pointer jump.
        if (e.type == SDL_FINGERDOWN && activeFinger == -1) activeFinger = e.tfinger.fingerId;
        if (e.tfinger.fingerId != activeFinger) break;
        const Vec2 p{e.tfinger.x * drawable.x, e.tfinger.y * drawable.y};
        const PointerEventType type = e.type == SDL_FINGERDOWN ? PointerEventType::Down
                                      : e.type == SDL_FINGERUP ? PointerEventType::Up
                                                               : PointerEventType::Move;
        pointer.QueueEvent({type, p});
        if (e.type == SDL_FINGERUP) activeFinger = -1;
        break;
      }
      default:
        break;
    }
  }
  return true;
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
