#include "jigsaw/table/find_pieces.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "jigsaw/table/attach_pieces.h"
#include "jigsaw/table/free_table.h"
#include "jigsaw/table/jigsaw_names.h"
#include "jigsaw/table/piece_marks.h"
#include "jigsaw/table/table_camera.h"

namespace jig {
namespace {

struct Unit {
  Transform* t;
  float z;  // smaller: nearer the camera
  Rect box;
};

bool Within(Rect inner, Rect outer) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.xMax() <= outer.xMax() && inner.yMax() <= outer.yMax();
}

bool IsLoose(const Transform& t) {
  if (t.Object().CompareTag(kTagLoosePiece)) return true;
  if (t.Object().Name() != kGroupName) return false;
  return std::any_of(t.Children().begin(), t.Children().end(),
                     [](const Transform* c) { return c->Object().CompareTag(kTagLoosePiece); });
}

std::vector<Unit> LooseUnits(SceneObject& root) {
  std::vector<Unit> units;
  for (Transform* child : root.GetTransform().Children()) {
    if (!child->Object().ActiveSelf() || !IsLoose(*child)) continue;
    const std::optional<Rect> box = DrawnRect(child->Object());
    if (!box) continue;
    float z = child->Position().z;
    if (child->Object().Name() == kGroupName && child->ChildCount() > 0) z = child->Child(0)->Position().z;
    units.push_back({child, z, *box});
  }
  return units;
}

Routine Pulse(World& world, Ref<SceneObject> piece) {
  if (!piece) co_return;
  const Vec3 rest = piece->GetTransform().LocalScale();
  for (float t = 0; t < kPulseSeconds; t += world.GetTime().deltaTime) {
    if (!piece) co_return;
    // Up and back down once, smoothly.
    const float k = 1 + (kPulseScale - 1) * std::sin(3.14159265f * t / kPulseSeconds);
    piece->GetTransform().SetLocalScale(rest * k);
    co_await NextFrame{};
  }
  if (piece) piece->GetTransform().SetLocalScale(rest);
}

// The rects that can hide another unit: each piece of a group (its box is not all piece), or the
// piece itself.
std::vector<Rect> CoveringRects(const Unit& over) {
  if (over.t->Object().Name() != kGroupName) return {over.box};
  std::vector<Rect> covers;
  for (Transform* member : over.t->Children()) {
    if (const auto box = DrawnRect(member->Object())) covers.push_back(*box);
  }
  return covers;
}

// The rect of `over` that hides `under` wholly, when `over` lies in front of it.
std::optional<Rect> CoverOf(const Unit& under, const Unit& over) {
  if (over.t == under.t || over.z >= under.z) return std::nullopt;
  for (Rect c : CoveringRects(over)) {
    if (Within(under.box, c)) return c;
  }
  return std::nullopt;
}

void Shift(Unit& unit, float dx) {
  const Vec3 p = unit.t->Position();
  unit.t->SetPosition({p.x + dx, p.y, p.z});
  unit.box.x += dx;
}

}  // namespace

bool UncoverLoosePieces(SceneObject& root) {
  bool movedAny = false;
  std::vector<Unit> units = LooseUnits(root);
  // A unit counts as hidden only under one piece that is in front of it. Each pass puts the hidden
  // units just right of what hides them; one put beside a piece may land under another, so passes
  // repeat (bounded).
  for (size_t pass = 0; pass < units.size() * 2; ++pass) {
    bool moved = false;
    for (Unit& under : units) {
      for (const Unit& over : units) {
        const std::optional<Rect> cover = CoverOf(under, over);
        if (!cover) continue;
        Shift(under, cover->xMax() - under.box.x + 0.02f);
        moved = true;
        break;
      }
    }
    movedAny = movedAny || moved;
    if (!moved) break;
  }
  return movedAny;
}

bool NudgeDropped(SceneObject& root, const SceneObject& dropped) {
  std::vector<Unit> units = LooseUnits(root);
  const auto it = std::find_if(units.begin(), units.end(), [&](const Unit& u) { return &u.t->Object() == &dropped; });
  if (it == units.end()) return false;
  Unit& mine = *it;
  bool moved = false;
  // Each step clears one unit the drop hides or is hidden by; the new place may meet another, so
  // steps repeat (bounded).
  for (size_t step = 0; step < units.size() * 2; ++step) {
    bool clear = true;
    for (const Unit& other : units) {
      if (other.t == mine.t) continue;
      if (const auto cover = CoverOf(mine, other)) {
        Shift(mine, cover->xMax() - mine.box.x + 0.02f);  // hidden: out to the right of what hides it
      } else if (const auto hiding = CoverOf(other, mine)) {
        Shift(mine, other.box.xMax() - hiding->x + 0.02f);  // hiding: its hiding piece clears the other
      } else {
        continue;
      }
      clear = false;
      moved = true;
      break;
    }
    if (clear) break;
  }
  return moved;
}

void FindLoosePieces(Component& owner, AttachPieces& attach, TableCamera* view) {
  SceneObject& root = attach.Object();
  UncoverLoosePieces(root);
  const bool last = attach.unplacedPieces.size() < static_cast<size_t>(kFrameBelow);
  for (const Ref<SceneObject>& piece : attach.unplacedPieces) {
    if (!piece || !piece->ActiveInHierarchy()) continue;
    owner.StartRoutine(Pulse(owner.GetWorld(), piece));
    if (last) PieceMarks::Of(owner.GetWorld()).Flash(*piece, MarkKind::Hint, kFindMarkSeconds);
  }
  if (!view || !last) return;
  std::optional<Rect> all;
  for (const Unit& unit : LooseUnits(root)) all = all ? UnionRect(*all, unit.box) : unit.box;
  if (!all) return;
  view->Fit({all->x + all->width / 2, all->y + all->height / 2}, {all->width, all->height});
}

}  // namespace jig
