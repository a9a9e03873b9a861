// The SDL window: display detection, off-screen creation and clear failures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/desktop/sdl_screen.h"
#include "support/scoped_env.h"

namespace jig {
namespace {

// Checks the rule that says whether a display is usable, then makes real windows through
// SdlScreen::Create. The rule takes its three strings as arguments, so its table runs without
// touching the environment. The other tests choose the SDL driver through SDL_VIDEODRIVER or the
// offscreen option, and read the outcome from the WindowResult: either a window to query or an
// error text.
TEST(GlWindowTest, HasDisplayDecidesFromDriverAndDisplayVariables) {
  struct Case {
    const char* driver;
    const char* x11;
    const char* wayland;
    bool expected;
  };
  // An unset or empty driver needs either display variable to be non-empty, while a named x11 or
  // wayland needs its own. In a list one usable entry is enough: with only DISPLAY set, "wayland"
  // fails but "wayland,x11" passes.
  const Case cases[] = {
      {nullptr, nullptr, nullptr, false},      {nullptr, ":0", nullptr, true},
      {nullptr, nullptr, "wayland-0", true},   {nullptr, "", "", false},
      {"offscreen", ":0", "wayland-0", false}, {"dummy", ":0", nullptr, false},
      {"x11", nullptr, "wayland-0", false},    {"x11", ":1", nullptr, true},
      {"wayland", ":0", nullptr, false},       {"Wayland", nullptr, "wayland-1", true},
      {"wayland,x11", ":0", nullptr, true},    {"offscreen, dummy", ":0", nullptr, false},
      {"kmsdrm", nullptr, nullptr, true},      {"", ":0", nullptr, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HasDisplayFor(c.driver, c.x11, c.wayland), c.expected)
        << "driver=" << (c.driver ? c.driver : "(unset)") << " DISPLAY=" << (c.x11 ? c.x11 : "(unset)")
        << " WAYLAND_DISPLAY=" << (c.wayland ? c.wayland : "(unset)");
  }
}

TEST(GlWindowTest, OffscreenWindowHasAnEsContextOfTheAskedSize) {
  // Declared before the result, so the window is destroyed first, while this object is still
  // alive.
  ScopedEnv driver("SDL_VIDEODRIVER", "offscreen");
  WindowOptions options;
  options.width = 1080;
  options.height = 1920;
  options.offscreen = true;
  WindowResult result = SdlScreen::Create(options);
  // GTEST_SKIP returns from the test, so the window below is dereferenced only after a successful
  // creation.
  if (!result.Ok()) GTEST_SKIP() << "No off-screen GL here: " << result.error;
  SdlScreen& window = *result.window;
  EXPECT_TRUE(window.IsOffscreen());
  EXPECT_EQ(window.VideoDriver(), "offscreen");
  EXPECT_EQ(window.DrawableSize(), (Vec2i{1080, 1920}));
  // A substring match leaves the minor version and any driver text after it free.
  EXPECT_NE(window.GlVersion().find("OpenGL ES 3"), std::string::npos) << window.GlVersion();
  // Eight bits hold the values 0 to 255, which the backend's numbering of up to 255 stencil passes
  // needs.
  EXPECT_GE(window.StencilBits(), 8);
  EXPECT_NE(window.Handle(), nullptr);
  EXPECT_NE(window.GlContext(), nullptr);
  EXPECT_FALSE(window.PresentWaitsForDisplay());  // a pbuffer is never paced: the loop paces itself
  EXPECT_GT(window.RefreshRate(), 0);
  window.Present();  // nothing to present off screen; must be harmless
}

TEST(GlWindowTest, OffscreenOptionWinsOverTheEnvironment) {
  // The environment asks for a driver without GL; the option forces the off-screen one.
  ScopedEnv driver("SDL_VIDEODRIVER", "dummy");
  WindowOptions options;
  // Unequal sides, so a swapped width and height would show in DrawableSize.
  options.width = 32;
  options.height = 48;
  options.offscreen = true;
  WindowResult result = SdlScreen::Create(options);
  if (!result.Ok()) GTEST_SKIP() << "No off-screen GL here: " << result.error;
  EXPECT_TRUE(result.window->IsOffscreen());
  EXPECT_EQ(result.window->DrawableSize(), (Vec2i{32, 48}));
}

// Each case has its own block, so its driver setting ends before the next case starts.
TEST(GlWindowTest, FailuresComeBackAsErrors) {
  {
    // The dummy driver has no GL at all.
    ScopedEnv driver("SDL_VIDEODRIVER", "dummy");
    WindowResult result = SdlScreen::Create(WindowOptions{});
    EXPECT_FALSE(result.Ok());
    EXPECT_FALSE(result.error.empty());
  }
  {
    ScopedEnv driver("SDL_VIDEODRIVER", "no-such-driver");
    WindowResult result = SdlScreen::Create(WindowOptions{});
    EXPECT_FALSE(result.Ok());
    // The error has to name the rejected driver, not just report a failure.
    EXPECT_NE(result.error.find("no-such-driver"), std::string::npos) << result.error;
  }
  {
    WindowOptions options;
    // Only the width is bad: the height keeps the default that the last window here is also made
    // with.
    options.width = 0;
    options.offscreen = true;
    EXPECT_FALSE(SdlScreen::Create(options).Ok());
  }
  // After the failures a good window can still be made.
  ScopedEnv driver("SDL_VIDEODRIVER", "offscreen");
  WindowOptions options;
  options.offscreen = true;
  WindowResult result = SdlScreen::Create(options);
  EXPECT_TRUE(result.Ok()) << result.error;
}

}  // namespace
}  // namespace jig
