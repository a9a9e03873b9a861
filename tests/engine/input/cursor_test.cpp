// The pointer image: kept inspectable and drawn by the interface when no system cursor can be used
// (headless, off screen, or forced), and set without touching SDL video when SDL video is not up.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/world.h"
#include "engine/input/cursor.h"

namespace jig {
namespace {

TEST(Cursor, HeadlessKeepsTheImageAndDrawsItInSoftware) {
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "SDL video is up in this process";
  World world(WorldOptions{.seed = 1});
  Cursor& cursor = Cursor::Of(world);
  auto released = std::make_shared<Texture>(16, 16, Rgba8{255, 255, 255, 255});
  auto pressed = std::make_shared<Texture>(16, 16, Rgba8{0, 0, 0, 255});
  cursor.SetCursor(released, {2, 3}, CursorMode::Auto);
  EXPECT_EQ(cursor.CurrentImage(), released);
  EXPECT_EQ(cursor.HotSpot(), (Vec2{2, 3}));
  EXPECT_FALSE(cursor.IsHardware());
  EXPECT_TRUE(cursor.DrawsSoftware());
  cursor.SetCursor(pressed, {2, 3}, CursorMode::Auto);
  EXPECT_EQ(cursor.CurrentImage(), pressed);
  EXPECT_EQ(cursor.ChangeCount(), 2);
  EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);  // nothing started SDL video behind our back

  cursor.SetCursor(nullptr, {}, CursorMode::Auto);
  EXPECT_FALSE(cursor.DrawsSoftware());
  DrawList list;
  cursor.AppendSoftwareQuad(list, {10, 10});
  EXPECT_TRUE(list.commands.empty());
}

TEST(Cursor, OffScreenVideoHasNoSystemPointer) {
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
    cursor.SetCursor(std::make_shared<Texture>(8, 8, Rgba8{255, 0, 0, 255}), {0, 0}, CursorMode::Auto);
    EXPECT_FALSE(cursor.IsHardware());
    EXPECT_TRUE(cursor.DrawsSoftware());
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
}  // namespace jig
