/*
 * Turns each frame's queued keys into moves of one focus over buttons and source items, shown by a
 * ring or by the source's own mark. EarlyUpdate handles the pointer, then the keys; LateUpdate
 * checks again that the focus is still in reach. Reach is never stored: Targets and Current work
 * it out afresh from the layout and from ray casts, so the focus is just an object reference
 * tested when needed. Showing it goes through ShowRing, which also records lastCenter, the point a
 * later Tab goes on from if the object is gone.
 */
#include "engine/ui/ui_focus.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/input/keyboard.h"
#include "engine/input/pointer.h"
#include "engine/render/camera.h"
#include "engine/ui/back_action.h"
#include "engine/ui/button.h"
#include "engine/ui/focus_ring.h"
#include "engine/ui/focus_source.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_event_system.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_rect.h"

namespace jig {
namespace {

// A canvas rectangle (y up) as screen pixels (y down).
Rect ToScreenRect(const CanvasMetrics& m, const Rect& canvas) {
  // The canvas's upper edge is yMax, which becomes the smaller screen y, so this pairing of
  // corners keeps width and height positive.
  const Vec2 topLeft = m.ToScreen({canvas.x, canvas.yMax()});
  const Vec2 bottomRight = m.ToScreen({canvas.xMax(), canvas.y});
  return {topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y};
}

// Gathers candidate buttons in drawing order, with no test yet of what covers them; Targets and
// CancelButtons do that afterwards.
class ButtonCollector final : public UiVisitor {
 public:
  bool BeginCanvas(const Canvas&, const CanvasMetrics& m) override {
    metrics = m;
    return true;
  }

  bool Visit(const UiNode& node) override {
    // False skips the children as well, so a nested group with ignoreParentGroups cannot bring its
    // buttons back.
    if (!node.blocksRaycasts) return false;  // taps pass through the whole group
    // A button that fails here is left out, but true keeps the walk going into its children.
    if (!node.button || !node.interactable || node.alpha <= 0.01f || !node.button->IsInteractable()) return true;
    const Rect whole = BoundingBox(MapCorners(node.toCanvas, node.rect));
    ScrollView* scroll = nullptr;
    // The search starts at the parent, so a scroll view on the button's own object does not count;
    // the nearest one above wins.
    for (const UiNode* n = node.parent; n && !scroll; n = n->parent) scroll = n->scroll;
    if (scroll) {  // out of view or not, the scroll view can bring it in
      found.push_back({node.object, ToScreenRect(metrics, whole), node.button, nullptr, scroll, whole});
      return true;
    }
    // Only the part left by the masks is kept, so the centre that is tapped and sorted by lies on
    // the visible part.
    const Rect r = node.clipped ? Intersect(whole, node.clip) : whole;
    if (r.width <= 0 || r.height <= 0) return true;
    found.push_back({node.object, ToScreenRect(metrics, r), node.button, nullptr, nullptr, whole});
    return true;
  }

  std::vector<FocusTarget> found;

 private:
  CanvasMetrics metrics;
};

// Reading order: rows from the top (bands of kRowBand pixels), then from the left.
void SortReadingOrder(std::vector<FocusTarget>& targets) {
  constexpr float kRowBand = 48;
  // Fixed bands keep the order consistent, which a "closer than 48" test would not, as it is not
  // transitive. Centres at y 100 and 140 share band 2 and sort by x; 143 and 145 fall in bands 2
  // and 3. Equal centres keep their incoming order.
  std::stable_sort(targets.begin(), targets.end(), [](const FocusTarget& a, const FocusTarget& b) {
    const float rowA = std::floor(a.screen.Center().y / kRowBand), rowB = std::floor(b.screen.Center().y / kRowBand);
    if (rowA != rowB) return rowA < rowB;
    return a.screen.Center().x < b.screen.Center().x;
  });
}

// Directions are in screen space, so Up is negative y. `large` is set by the shifted arrow; both
// outputs stay untouched when false is returned.
bool IsArrow(const std::string& key, Vec2& direction, bool& large) {
  static constexpr std::pair<const char*, Vec2> kArrows[] = {
      {"Left", {-1, 0}}, {"Right", {1, 0}}, {"Up", {0, -1}}, {"Down", {0, 1}}};
  for (const auto& [name, dir] : kArrows) {
    for (bool shift : {false, true}) {
      if (Keyboard::SameKey(key, Keyboard::Chord(name, false, shift))) {
        direction = dir;
        large = shift;
        return true;
      }
    }
  }
  return false;
}

// Whether a tap somewhere on the button would take it: its centre first, then points across it, so a
// backdrop button partly under a panel (the tap that closes a drawer) still counts.
bool TapReaches(const UiEventSystem& events, const Rect& screen, const Button* button) {
  if (events.ButtonAt(screen.Center()) == button) return true;
  // A 600 x 300 button at the origin is probed at x 100, 300, 500 and y 50, 150, 250. One
  // uncovered only between these points counts as out of reach.
  for (float fy : {1.0f / 6, 0.5f, 5.0f / 6}) {
    for (float fx : {1.0f / 6, 0.5f, 5.0f / 6}) {
      if (events.ButtonAt({screen.x + screen.width * fx, screen.y + screen.height * fy}) == button) return true;
    }
  }
  return false;
}

}  // namespace

Rect ScreenRectOf(const Camera& cam, const Rect& world) {
  // Two opposite corners at z = 0 are enough for a view that is not rotated; min and fabs give a
  // positive size whichever way the screen axes run.
  const Vec3 a = cam.WorldToScreenPoint({world.x, world.y, 0});
  const Vec3 b = cam.WorldToScreenPoint({world.xMax(), world.yMax(), 0});
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

bool UiFocus::IsActivateKey(const std::string& key) {
  return Keyboard::SameKey(key, "Return") || Keyboard::SameKey(key, "Keypad Enter") || Keyboard::SameKey(key, "Space");
}

// Null and repeated sources are ignored. The pointer is not owned, so a source must be removed
// before it is destroyed. The order of adding is the order in which sources are asked to steer,
// cancel or locate an item.
void UiFocus::AddSource(FocusSource* source) {
  if (source && std::find(sources.begin(), sources.end(), source) == sources.end()) sources.push_back(source);
}

void UiFocus::RemoveSource(FocusSource* source) {
  std::erase(sources, source);
  // The mark is forgotten without a MarkFocus(false) call, so a departing source is not called
  // back.
  if (markedSource == source) {
    marked = nullptr;
    markedSource = nullptr;
  }
}

std::vector<FocusTarget> UiFocus::Targets() const {
  ButtonCollector collector;
  WalkUi(world, collector);
  const UiEventSystem& events = UiEventSystem::Of(world);
  std::vector<FocusTarget> targets;
  for (FocusTarget& t : collector.found) {
    // A button in a scroll view is judged by its view alone, since it may be scrolled out and no
    // tap could hit it yet.
    if (t.scroll ? Reachable(*t.scroll) : TapReaches(events, t.screen, t.button)) targets.push_back(std::move(t));
  }
  SortReadingOrder(targets);
  std::vector<FocusTarget> items;
  for (FocusSource* source : sources) {
    std::vector<FocusItem> offered;
    source->CollectFocusItems(offered);
    for (FocusItem& item : offered) {
      if (item.object) items.push_back({std::move(item.object), item.screen, nullptr, source, nullptr, {}});
    }
  }
  // Items are sorted apart from the buttons and appended, so Tab goes through every button before
  // the first item.
  SortReadingOrder(items);
  targets.insert(targets.end(), items.begin(), items.end());
  return targets;
}

bool UiFocus::Reachable(const ScrollView& scroll) const {
  if (!scroll.IsActiveAndEnabled()) return false;
  const UiRect* view = scroll.viewport ? scroll.viewport.Get() : scroll.Object().GetComponent<UiRect>();
  if (!view) return false;
  // One cast at the viewport's centre decides: the topmost hit must belong to this scroll view, so
  // a pop-up covering the centre rules out all its buttons.
  const std::vector<UiHit> hits = UiEventSystem::Of(world).RaycastAll(view->ScreenCenter());
  return !hits.empty() && hits.front().scroll == &scroll;
}

void UiFocus::Take(const FocusTarget& target) {
  // The focus is set first because Current reads it, and Reveal comes before Current so that the
  // ring gets the scrolled position. If Current finds nothing, the rectangle collected earlier
  // serves until LateUpdate checks again.
  focused = target.object;
  if (target.scroll) target.scroll->Reveal(target.canvasRect);
  if (auto now = Current()) {
    ShowRing(*now);
  } else {
    ShowRing(target);
  }
}

std::vector<Button*> UiFocus::CancelButtons() const {
  ButtonCollector collector;
  WalkUi(world, collector);  // drawing order: the topmost last
  const UiEventSystem& events = UiEventSystem::Of(world);
  std::vector<Button*> out;
  for (const FocusTarget& t : collector.found) {
    // Unlike Targets, this wants a real tap to land even inside a scroll view, because Back clicks
    // the button without scrolling to it.
    if (t.button->cancels && TapReaches(events, t.screen, t.button)) out.push_back(t.button);
  }
  return out;
}

std::optional<FocusTarget> UiFocus::Current() const {
  SceneObject* object = focused.Get();
  if (!object || object->IsDestroyPending() || !object->ActiveInHierarchy()) return std::nullopt;
  // An object with a Button is judged as a button only; sources are not asked about it. The result
  // carries no scroll view or canvas rectangle, so passing it to Take would not scroll.
  if (Button* button = object->GetComponent<Button>()) {
    const UiPlacement place = PlaceUiObject(*object);
    const Rect screen = ToScreenRect(place.metrics, BoundingBox(MapCorners(place.toCanvas, place.rect)));
    if (!button->IsInteractable() || !TapReaches(UiEventSystem::Of(world), screen, button)) return std::nullopt;
    return FocusTarget{object, screen, button, nullptr, nullptr, {}};
  }
  // A world item: its source says where it is, or that it is out of reach.
  for (FocusSource* source : sources) {
    if (auto rect = source->FocusRectOf(*object)) return FocusTarget{object, *rect, nullptr, source, nullptr, {}};
  }
  return std::nullopt;
}

void UiFocus::Focus(SceneObject* object) {
  // Set on trial, since Current reads the field; an object out of reach, or null, ends with no
  // focus and a hidden ring.
  focused = object;
  if (auto current = Current()) {
    ShowRing(*current);
  } else {
    focused = nullptr;
    HideRing();
  }
}

void UiFocus::SetRingLook(std::function<MarkStyle(float size)> look) {
  // Kept for rings made later, for instance after a scene change, as well as given to the present
  // one.
  ringLook = std::move(look);
  if (FocusRing* r = ring.Get()) r->look = ringLook;
}

void UiFocus::ShowRing(const FocusTarget& target) {
  if (!ring) {
    ring = CreateFocusRing(world);
    ring->look = ringLook;
  }
  lastCenter = target.screen.Center();
  // This comes before the test of `marked` below, which tells whether the source draws the mark
  // itself or the ring has to.
  MoveMark(&target);
  SceneObject* object = target.object.Get();
  if (!object) return;
  if (marked.Get() == object) {
    ring->MarkedElsewhere(*object);
  } else {
    ring->Show(*object, target.screen);
  }
}

void UiFocus::HideRing() {
  MoveMark(nullptr);
  if (FocusRing* r = ring.Get()) r->Hide();
}

void UiFocus::MoveMark(const FocusTarget* target) {
  SceneObject* next = target ? target->object.Get() : nullptr;
  // LateUpdate shows the focus every frame, so this return spares the source repeated calls for an
  // item already marked. A source that declined is asked again each time, as `marked` stays null.
  if (marked && marked.Get() == next) return;
  if (SceneObject* old = marked.Get(); old && markedSource) markedSource->MarkFocus(*old, false);
  marked = nullptr;
  markedSource = nullptr;
  if (next && target->source && target->source->MarkFocus(*next, true)) {
    marked = next;
    markedSource = target->source;
  }
}

void UiFocus::EarlyUpdate() {
  // The pointer takes over: the ring goes until the next key.
  if (world.Service<Pointer>().PressedThisFrame()) {
    keyboardMode = false;
    // After a press no opener gets the focus back. lastCenter is kept, so the next Tab still goes
    // on from the old place.
    openers.clear();
    if (focused) {
      focused = nullptr;
      HideRing();
    }
  }
  // A copy: a key may load a scene or open a panel that queues nothing, but keeps us out of the list.
  const std::vector<std::string> keys = Keyboard::Of(world).KeysPressedThisFrame();
  for (const std::string& key : keys) OnKey(key);
}

void UiFocus::OnKey(const std::string& key) {
  Vec2 direction;
  bool large = false;
  // Any key sets this, even one that no branch below handles.
  keyboardMode = true;
  if (Keyboard::SameKey(key, "Tab")) {
    Step(1);
  } else if (Keyboard::SameKey(key, "shift+Tab")) {
    Step(-1);
  } else if (IsArrow(key, direction, large)) {
    // The first source that accepts the arrow uses it up; the focus moves only when none does.
    // `large` matters to sources alone.
    for (FocusSource* source : sources) {
      if (source->Steer(direction, large)) return;
    }
    MoveToward(direction);
  } else if (IsActivateKey(key)) {
    Activate();
  } else if (Keyboard::SameKey(key, "Escape")) {
    Back();
  }
}

void UiFocus::Step(int by) {
  const std::vector<FocusTarget> targets = Targets();
  if (targets.empty()) {
    Focus(nullptr);
    return;
  }
  const int n = static_cast<int>(targets.size());
  int index = -1;
  for (int i = 0; i < n && focused; ++i) {
    if (targets[static_cast<size_t>(i)].object.Get() == focused.Get()) index = i;
  }
  if (index >= 0) {
    // The second modulo handles stepping back past the start: with n = 5, index 0 and by = -1, -1
    // % 5 is -1, plus 5 is 4, the last target.
    index = ((index + by) % n + n) % n;
  } else if (lastCenter) {
    // The focused thing went away (a pop-up closed, a piece was placed): go on from the nearest.
    float best = 0;
    // The nearest target is taken itself, not the one after it, whichever way Tab was going.
    for (int i = 0; i < n; ++i) {
      const float d = (targets[static_cast<size_t>(i)].screen.Center() - *lastCenter).Length();
      if (index < 0 || d < best) {
        index = i;
        best = d;
      }
    }
  } else {
    index = by > 0 ? 0 : n - 1;
  }
  Take(targets[static_cast<size_t>(index)]);
}

void UiFocus::MoveToward(Vec2 direction) {
  const std::optional<FocusTarget> current = Current();
  // With no focus in reach, any arrow acts like Tab.
  if (!current) {
    Step(1);
    return;
  }
  const Vec2 from = current->screen.Center();
  const FocusTarget* best = nullptr;
  float bestScore = 0;
  const std::vector<FocusTarget> targets = Targets();
  for (const FocusTarget& t : targets) {
    if (t.object.Get() == focused.Get()) continue;
    const Vec2 d = t.screen.Center() - from;
    const float along = d.x * direction.x + d.y * direction.y;
    // Targets level with the focus or behind it are skipped; one pixel of slack absorbs rounding.
    if (along <= 1) continue;
    // Straight ahead beats a shorter step off to the side.
    const float across = std::fabs(d.x * direction.y - d.y * direction.x);
    // Going right, a target 100 ahead scores 100, while one 40 ahead and 40 aside scores 40 + 80 =
    // 120 and loses. On a tie the earlier in Tab order stays.
    const float score = along + 2 * across;
    if (!best || score < bestScore) {
      best = &t;
      bestScore = score;
    }
  }
  if (!best) return;  // nothing further that way: the focus stays
  Take(*best);
}

void UiFocus::Activate() {
  const std::optional<FocusTarget> current = Current();
  if (!current) return;
  if (current->button) {
    // Noted before Click, whose handler may change screens or focus; LateUpdate compares a lost
    // focus with it.
    pressedByKey = current->object;
    current->button->Click();
  } else if (current->source) {
    if (SceneObject* object = current->object.Get()) current->source->Activate(*object);
  }
}

void UiFocus::Back() {
  for (FocusSource* source : sources) {
    if (source->Cancel()) return;
  }
  const std::vector<Button*> cancels = CancelButtons();
  if (!cancels.empty()) {
    // The list follows drawing order, so its last entry is the topmost; one Escape does one thing
    // only.
    cancels.back()->Click();
    return;
  }
  const std::vector<BackAction*> actions = world.FindObjectsOfType<BackAction>();
  for (auto it = actions.rbegin(); it != actions.rend(); ++it) {
    if ((*it)->IsActiveAndEnabled() && (*it)->run) {
      const std::function<void()> run = (*it)->run;  // it may close the screen that holds it
      run();
      return;
    }
  }
}

void UiFocus::LateUpdate() {
  if (focused) {
    // Testing every frame also keeps the ring on a target that moves.
    if (auto current = Current()) {
      ShowRing(*current);
      return;
    }
    // Pressed by key, still there and live but out of reach: it opened something over itself.
    SceneObject* lost = focused.Get();
    const Button* button = lost ? lost->GetComponent<Button>() : nullptr;
    if (lost == pressedByKey.Get() && button && button->IsInteractable() && !lost->IsDestroyPending()) {
      openers.emplace_back(lost);
    }
    focused = nullptr;
    HideRing();
  }
  // Reached only without a focus. When a pop-up closes and takes the focused button with it, the
  // focus goes back to its opener in this same frame.
  if (keyboardMode) ReturnToOpener();
}

void UiFocus::ReturnToOpener() {
  // Openers that are gone are dropped, but a live one still covered ends the search: older ones
  // wait until it is back in reach.
  while (!openers.empty()) {
    SceneObject* opener = openers.back().Get();
    if (!opener || opener->IsDestroyPending() || !opener->ActiveInHierarchy()) {
      openers.pop_back();
      continue;
    }
    focused = opener;
    if (auto current = Current()) {
      openers.pop_back();
      ShowRing(*current);
    } else {
      focused = nullptr;  // still covered
    }
    return;
  }
}

void UiFocus::OnSceneUnload() {
  // References into the old scene are dropped with no calls to sources. The sources and the ring's
  // look stay, and the next ShowRing makes a new ring.
  focused = nullptr;
  openers.clear();
  pressedByKey = nullptr;
  keyboardMode = false;
  marked = nullptr;
  markedSource = nullptr;
  lastCenter.reset();
  ring = nullptr;
}

}  // namespace jig
