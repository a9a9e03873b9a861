// The pointer as the game sees it: queued events take effect at the start of the next frame, a down
// and an up in one frame are a press and a release of that frame, and a blocked pointer (an advert on
// screen) reports nothing while the raw device state goes on.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/input/pointer.h"

namespace jig {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct State {
  bool pressed, held, released;
  bool operator==(const State&) const = default;
};
std::ostream& operator<<(std::ostream& os, const State& s) {
  return os << "{pressed " << s.pressed << ", held " << s.held << ", released " << s.released << "}";
}

class PointerTest : public ::testing::Test {
 protected:
  State Now() const { return {pointer.PressedThisFrame(), pointer.Held(), pointer.ReleasedThisFrame()}; }
  void Step() { world.Step(kFrame); }
  World world{WorldOptions{.seed = 1}};
  Pointer& pointer = Pointer::Of(world);
};

TEST_F(PointerTest, EventsApplyAtTheStartOfTheNextFrame) {
  pointer.QueueEvent({PointerEventType::Down, {100, 200}});
  EXPECT_EQ(Now(), (State{false, false, false}));
  Step();
  EXPECT_EQ(Now(), (State{true, true, false}));
  EXPECT_EQ(pointer.Position(), (Vec2{100, 200}));
  EXPECT_EQ(pointer.PressPosition(), (Vec2{100, 200}));
  Step();
  EXPECT_EQ(Now(), (State{false, true, false}));

  pointer.QueueEvent({PointerEventType::Move, {110, 180}});
  pointer.QueueEvent({PointerEventType::Move, {130, 170}});
  Step();
  EXPECT_EQ(pointer.Delta(), (Vec2{30, -30}));
  EXPECT_EQ(pointer.EventsThisFrame().size(), 2u);
  Step();
  EXPECT_EQ(pointer.Delta(), (Vec2{}));

  pointer.QueueEvent({PointerEventType::Up, {130, 170}});
  Step();
  EXPECT_EQ(Now(), (State{false, false, true}));
  Step();
  EXPECT_EQ(Now(), (State{false, false, false}));
}

TEST_F(PointerTest, DownAndUpInOneFrameArePressAndReleaseOfThatFrame) {
  pointer.QueueEvent({PointerEventType::Down, {10, 10}});
  pointer.QueueEvent({PointerEventType::Up, {12, 10}});
  Step();
  EXPECT_EQ(Now(), (State{true, true, true}));
  EXPECT_EQ(pointer.PressPosition(), (Vec2{10, 10}));
  EXPECT_EQ(pointer.Position(), (Vec2{12, 10}));
  Step();
  EXPECT_EQ(Now(), (State{false, false, false}));
}

TEST_F(PointerTest, RepeatedDownsAndStrayUpsAreMoves) {
  pointer.QueueEvent({PointerEventType::Up, {5, 5}});
  Step();
  EXPECT_EQ(Now(), (State{false, false, false}));
  EXPECT_EQ(pointer.Position(), (Vec2{5, 5}));
  pointer.QueueEvent({PointerEventType::Down, {5, 5}});
  Step();
  pointer.QueueEvent({PointerEventType::Down, {50, 5}});
  Step();
  EXPECT_EQ(Now(), (State{false, true, false}));
  EXPECT_EQ(pointer.Delta(), (Vec2{45, 0}));
}

TEST_F(PointerTest, BlockedPointerReportsNothingToTheGame) {
  pointer.SetBlocked(true);
  pointer.QueueEvent({PointerEventType::Down, {10, 10}});
  Step();
  EXPECT_EQ(Now(), (State{false, false, false}));
  EXPECT_TRUE(pointer.EventsThisFrame().empty());
  EXPECT_TRUE(pointer.RawPressedThisFrame());  // the advert's own close button still sees it
  pointer.QueueEvent({PointerEventType::Up, {10, 10}});
  Step();
  EXPECT_EQ(Now(), (State{false, false, false}));
  EXPECT_TRUE(pointer.RawReleasedThisFrame());

  // Blocking in the middle of a hold drops it: no release is reported, even after unblocking.
  pointer.SetBlocked(false);
  pointer.QueueEvent({PointerEventType::Down, {20, 20}});
  Step();
  EXPECT_EQ(Now(), (State{true, true, false}));
  pointer.SetBlocked(true);
  EXPECT_EQ(Now(), (State{false, false, false}));
  Step();
  pointer.SetBlocked(false);
  Step();
  EXPECT_EQ(Now(), (State{false, false, false}));
  EXPECT_TRUE(pointer.RawHeld());
  pointer.QueueEvent({PointerEventType::Up, {20, 20}});
  Step();
  EXPECT_EQ(Now(), (State{false, false, false}));

  // The next press is seen again.
  pointer.QueueEvent({PointerEventType::Down, {30, 30}});
  Step();
  EXPECT_EQ(Now(), (State{true, true, false}));
}

}  // namespace
}  // namespace jig
