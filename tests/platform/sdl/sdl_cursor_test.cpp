// The SDL system pointer: never starts SDL video behind the game's back, and off screen there is no
// pointer to draw, so the interface draws the image.
#include "platform/sdl/sdl_cursor_backend.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/world.h"
#include "engine/input/cursor.h"

namespace jig {
namespace {

TEST(SdlCursor, WithoutVideoNothingStartsIt) {
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "SDL video is up in this process";
  World world(WorldOptions{.seed = 1});
  Cursor& cursor = Cursor::Of(world);
  cursor.SetBackend(MakeSdlCursorBackend());
  cursor.SetCursor(std::make_shared<Texture>(16, 16, Rgba8{255, 255, 255, 255}), {2, 3}, CursorMode::Auto);
  EXPECT_FALSE(cursor.IsHardware());
  EXPECT_TRUE(cursor.DrawsSoftware());
  cursor.SetCursor(nullptr, {}, CursorMode::Auto);
  EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
}

TEST(SdlCursor, OffScreenVideoHasNoSystemPointer) {
  const char* old = std::getenv("SDL_VIDEODRIVER");
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  const bool up = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  if (old)
    setenv("SDL_VIDEODRIVER", old, 1);
  else
    unsetenv("SDL_VIDEODRIVER");
  if (!up) GTEST_SKIP() << "no offscreen video driver: " << SDL_GetError();
  {
    World world(WorldOptions{.seed = 1});
    Cursor& cursor = Cursor::Of(world);
    cursor.SetBackend(MakeSdlCursorBackend());
    cursor.SetCursor(std::make_shared<Texture>(8, 8, Rgba8{255, 0, 0, 255}), {0, 0}, CursorMode::Auto);
    EXPECT_FALSE(cursor.IsHardware());
    EXPECT_TRUE(cursor.DrawsSoftware());
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
}  // namespace jig
