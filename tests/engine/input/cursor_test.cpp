// The pointer image: kept inspectable and drawn by the interface when no system pointer can be used
// (no backend, headless, off screen, or forced), and handed to the system pointer when one can.
#include "engine/input/cursor.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/world.h"

namespace jig {
namespace {

TEST(Cursor, WithoutASystemPointerKeepsTheImageAndDrawsItInSoftware) {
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

  DrawList list;
  cursor.AppendSoftwareQuad(list, {10, 10});
  ASSERT_EQ(list.commands.size(), 1u);
  cursor.SetCursor(nullptr, {}, CursorMode::Auto);
  EXPECT_FALSE(cursor.DrawsSoftware());
  list.commands.clear();
  cursor.AppendSoftwareQuad(list, {10, 10});
  EXPECT_TRUE(list.commands.empty());
}

// A system pointer that records what it was asked to show and can be told to refuse images.
class RecordingBackend final : public CursorBackend {
 public:
  struct Calls {
    std::vector<const Texture*> shown;
    int defaults = 0;
    int hides = 0;
  };
  RecordingBackend(Calls& calls, bool available, bool accepts) : calls(calls), available(available), accepts(accepts) {}
  bool SystemCursorsAvailable() const override { return available; }
  bool ShowImage(const TexturePtr& image, Vec2) override {
    if (!accepts) return false;
    calls.shown.push_back(image.get());
    return true;
  }
  void ShowDefault() override { ++calls.defaults; }
  void HideSystemPointer() override { ++calls.hides; }

 private:
  Calls& calls;
  bool available, accepts;
};

TEST(Cursor, TheSystemPointerDrawsTheImageUnlessForcedOrRefused) {
  struct Case {
    const char* name;
    bool available, accepts;
    CursorMode mode;
    bool hardware;
    int hides;
  };
  const Case cases[] = {
      {"system pointer", true, true, CursorMode::Auto, true, 0},
      {"forced software", true, true, CursorMode::ForceSoftware, false, 1},
      {"image refused", true, false, CursorMode::Auto, false, 1},
      {"no pointer on this screen", false, true, CursorMode::Auto, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingBackend::Calls calls;
    {
      World world(WorldOptions{.seed = 1});
      Cursor& cursor = Cursor::Of(world);
      cursor.SetBackend(std::make_unique<RecordingBackend>(calls, c.available, c.accepts));
      auto image = std::make_shared<Texture>(8, 8, Rgba8{255, 0, 0, 255});
      cursor.SetCursor(image, {1, 1}, c.mode);
      EXPECT_EQ(cursor.IsHardware(), c.hardware);
      EXPECT_EQ(cursor.DrawsSoftware(), !c.hardware);
      EXPECT_EQ(calls.hides, c.hides);
      EXPECT_EQ(calls.shown.size(), c.hardware ? 1u : 0u);
    }
    // A world that goes away gives the system its own arrow back, if it had taken it.
    EXPECT_EQ(calls.defaults, c.hardware ? 1 : 0);
  }
}

}  // namespace
}  // namespace jig
