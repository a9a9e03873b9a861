// The desktop's events: the left mouse button and the first finger become pointer events in drawable
// pixels, other buttons, mouse events made from touches and second fingers are ignored, keys and text
// reach the keyboard, and closing the window or Ctrl+Q ends the run.
#include "platform/desktop/sdl_event_source.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/world.h"
#include "engine/input/keyboard.h"
#include "engine/input/pointer.h"
#include "engine/platform/deliver_input.h"
#include "platform/desktop/sdl_screen.h"

namespace jig {
namespace {

void PushButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.which = which;
  e.button.x = x;
  e.button.y = y;
  SDL_PushEvent(&e);
}

void PushFinger(Uint32 type, SDL_FingerID finger, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = finger;
  e.tfinger.x = x;
  e.tfinger.y = y;
  SDL_PushEvent(&e);
}

class SdlEventSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WindowOptions options;
    options.width = 200;
    options.height = 100;
    options.offscreen = true;
    WindowResult result = SdlScreen::Create(options);
    if (!result.Ok()) GTEST_SKIP() << "No off-screen window here: " << result.error;
    window = std::move(result.window);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }

  // Pumps what was pushed and returns the events the pointer applies on the next frame.
  std::vector<PointerEvent> PumpAndStep(SdlEventSource& pump, bool* open = nullptr) {
    const bool stillOpen = !PumpEvents(pump, world).quit;
    if (open) *open = stillOpen;
    world.Step(1.0f / 60.0f);
    return Pointer::Of(world).RawEventsThisFrame();
  }

  std::unique_ptr<SdlScreen> window;
  World world{WorldOptions{.seed = 1}};
};

TEST_F(SdlEventSourceTest, MouseAndFirstFingerDriveThePointer) {
  SdlEventSource pump(*window);
  PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 20, 30);
  PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 50, 50);                  // not the pointer
  PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 60, 70, SDL_TOUCH_MOUSEID);  // a touch seen as a mouse
  PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 40, 30);
  bool open = false;
  std::vector<PointerEvent> events = PumpAndStep(pump, &open);
  EXPECT_TRUE(open);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].type, PointerEventType::Down);
  EXPECT_EQ(events[0].screenPos, (Vec2{20, 30}));
  EXPECT_EQ(events[1].type, PointerEventType::Up);

  // Fingers arrive in 0..1 of the drawable; a second finger down is ignored until the first lifts.
  PushFinger(SDL_FINGERDOWN, 7, 0.5f, 0.5f);
  PushFinger(SDL_FINGERDOWN, 8, 0.1f, 0.1f);
  PushFinger(SDL_FINGERMOTION, 7, 0.25f, 0.5f);
  PushFinger(SDL_FINGERUP, 7, 0.25f, 0.5f);
  PushFinger(SDL_FINGERMOTION, 8, 0.2f, 0.2f);  // the second finger never took over
  events = PumpAndStep(pump);
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].type, PointerEventType::Down);
  EXPECT_EQ(events[0].screenPos, (Vec2{100, 50}));
  EXPECT_EQ(events[1].type, PointerEventType::Move);
  EXPECT_EQ(events[1].screenPos, (Vec2{50, 50}));
  EXPECT_EQ(events[2].type, PointerEventType::Up);

  // After the first finger lifted, the next finger down drives the pointer.
  PushFinger(SDL_FINGERDOWN, 8, 0.1f, 0.2f);
  events = PumpAndStep(pump);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].screenPos, (Vec2{20, 20}));
}

TEST_F(SdlEventSourceTest, KeysAndTextReachTheKeyboard) {
  SdlEventSource pump(*window);
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_ESCAPE;
  SDL_PushEvent(&key);
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  SDL_strlcpy(text.text.text, "\xC3\xA9t\xC3\xA9", sizeof(text.text.text));
  SDL_PushEvent(&text);
  PumpAndStep(pump);
  const Keyboard& keyboard = Keyboard::Of(world);
  EXPECT_EQ(keyboard.KeysPressedThisFrame(), (std::vector<std::string>{"Escape"}));
  EXPECT_EQ(keyboard.TextThisFrame(), "\xC3\xA9t\xC3\xA9");
  world.Step(1.0f / 60.0f);  // a frame's keys are gone in the next
  EXPECT_TRUE(keyboard.KeysPressedThisFrame().empty());
  EXPECT_TRUE(keyboard.TextThisFrame().empty());
}

TEST_F(SdlEventSourceTest, AHeldKeyRepeatsForMovingButNotForAChoice) {
  struct Case {
    SDL_Keycode sym;
    const char* name;
    bool repeats;
  };
  for (const Case c : {Case{SDLK_RIGHT, "Right", true}, Case{SDLK_TAB, "Tab", true}, Case{SDLK_RETURN, "Return", false},
                       Case{SDLK_SPACE, "Space", false}, Case{SDLK_ESCAPE, "Escape", false}}) {
    SCOPED_TRACE(c.name);
    SdlEventSource pump(*window);
    for (Uint8 repeat : {0, 1}) {
      SDL_Event key{};
      key.type = SDL_KEYDOWN;
      key.key.keysym.sym = c.sym;
      key.key.repeat = repeat;
      SDL_PushEvent(&key);
    }
    PumpAndStep(pump);
    const std::vector<std::string> once{c.name}, twice{c.name, c.name};
    EXPECT_EQ(Keyboard::Of(world).KeysPressedThisFrame(), c.repeats ? twice : once);
  }
}

TEST_F(SdlEventSourceTest, ClosingTheWindowEndsTheRun) {
  SdlEventSource pump(*window);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  bool open = true;
  PumpAndStep(pump, &open);
  EXPECT_FALSE(open);
}

TEST_F(SdlEventSourceTest, CtrlQEndsTheRunAndAPlainQIsAKey) {
  struct Case {
    Uint16 mod;
    bool quits;
  };
  for (const Case c : {Case{KMOD_LCTRL, true}, Case{KMOD_RCTRL, true}, Case{KMOD_NONE, false}, Case{KMOD_LALT, false}}) {
    SCOPED_TRACE(c.mod);
    SdlEventSource pump(*window);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_q;
    key.key.keysym.mod = c.mod;
    SDL_PushEvent(&key);
    bool open = true;
    PumpAndStep(pump, &open);
    EXPECT_EQ(open, !c.quits);
    EXPECT_EQ(Keyboard::Of(world).KeysPressedThisFrame().empty(), c.quits);
  }
}

}  // namespace
}  // namespace jig
