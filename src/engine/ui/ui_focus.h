// UiFocus: keyboard play over every screen. Tab / Shift+Tab step a focus through what a tap could
// reach now, in reading order (the interface's buttons, then the world's items that FocusSources
// offer, such as pieces); the arrow keys move it to the nearest target that way, or steer what a
// source holds (a lifted piece). Enter or Space presses the focused button or hands the item to its
// source. Esc first lets a source put down what it holds, then presses the topmost reachable button
// marked `cancels` (a pop-up's close, a screen's back), else runs the screen's BackAction.
// A button counts as reachable where a tap on it would take it, so the buttons under an open pop-up
// are passed over as a tap passes them; a button in a scroll view counts while the view does, and is
// scrolled into view when focused. The FocusRing shows the focus from the first key that moves it
// until the pointer is pressed. A button pressed by key that opens something over itself gets the
// focus back once it is in reach again (the pop-up closed).
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/world.h"
#include "engine/core/world_service.h"
#include "engine/ui/focus_ring.h"

namespace jig {

class Button;
class FocusSource;
class SceneObject;
class ScrollView;

struct FocusTarget {
  Ref<SceneObject> object;
  Rect screen;                    // screen pixels, origin top-left, y down
  Button* button = nullptr;       // an interface button, or
  FocusSource* source = nullptr;  // the source of a world item
  ScrollView* scroll = nullptr;   // a button's scroll view, which brings it into view when focused
  Rect canvasRect;                // a button's whole rectangle, canvas reference pixels
};

class UiFocus final : public WorldService {
 public:
  explicit UiFocus(World& world) : WorldService(world) {}
  static UiFocus& Of(World& world) { return world.Service<UiFocus>(); }
  int Order() const override { return -850; }  // after the pointer's taps, before the components
  void EarlyUpdate() override;
  void LateUpdate() override;
  void OnSceneUnload() override;

  void AddSource(FocusSource* source);
  void RemoveSource(FocusSource* source);

  // Everything the focus can reach now, in Tab order.
  std::vector<FocusTarget> Targets() const;
  // The buttons marked `cancels` that a tap could reach now, topmost last.
  std::vector<Button*> CancelButtons() const;
  SceneObject* Focused() const { return focused.Get(); }
  // Moves the focus (and shows the ring); null hides it.
  void Focus(SceneObject* object);
  const FocusRing* Ring() const { return ring.Get(); }
  // The ring's look (the game's focus mark); unset: FocusRing::DefaultLook.
  void SetRingLook(std::function<MarkStyle(float size)> look);

  // Enter, keypad Enter or Space, by SDL's names as the Keyboard queues them.
  static bool IsActivateKey(const std::string& key);

 private:
  void OnKey(const std::string& key);
  void Step(int by);
  void MoveToward(Vec2 direction);
  void Activate();
  void Back();
  // The focused target as it is now; none when it can no longer be reached.
  std::optional<FocusTarget> Current() const;
  void ShowRing(const FocusTarget& target);
  void HideRing();
  // The latest opener in reach takes the focus back.
  void ReturnToOpener();
  // Moves the source-drawn focus mark to `target` (null: off everything).
  void MoveMark(const FocusTarget* target);
  // Focuses `target`, scrolled into view first when it lies in a scroll view.
  void Take(const FocusTarget& target);
  // Whether a tap on the scroll view's viewport would reach it (no pop-up over it).
  bool Reachable(const ScrollView& scroll) const;

  std::vector<FocusSource*> sources;
  Ref<SceneObject> focused;
  // Where the focus last was, so that the next key goes on from there when its target went away.
  std::optional<Vec2> lastCenter;
  Ref<FocusRing> ring;
  std::function<MarkStyle(float size)> ringLook;
  // Buttons pressed by key that opened something over themselves, the latest last.
  std::vector<Ref<SceneObject>> openers;
  Ref<SceneObject> pressedByKey;
  bool keyboardMode = false;  // a key moved or used the focus since the pointer was last pressed
  Ref<SceneObject> marked;  // the item its source marks as focused, if any
  FocusSource* markedSource = nullptr;
};

}  // namespace jig
