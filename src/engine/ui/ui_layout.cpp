/*
 * Works out where interface objects lie on their canvas, each as a rectangle around its own pivot
 * plus a matrix to canvas space. WalkUi goes down from the root canvases and hands a visitor one
 * node per object, with alpha, interactability and clipping already inherited. PlaceUiObject
 * climbs from a single object to its canvas and comes back down for the placement alone. Both rely
 * on PlaceRoot and PlaceChild, so their placements agree as long as layout rules change only
 * there.
 */
#include "engine/ui/ui_layout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"

namespace jig {

std::optional<UiMatrix> UiMatrix::Inverse() const {
  const float det = a * d - b * c;
  // A matrix flattened by a zero scale has no inverse, and dividing by its determinant would give
  // infinities; callers must handle the empty result.
  if (std::fabs(det) < 1e-12f) return std::nullopt;
  const float inv = 1.0f / det;
  UiMatrix r;
  r.a = d * inv;
  r.b = -b * inv;
  r.c = -c * inv;
  r.d = a * inv;
  // The offset is undone after the inverse rotation and scale. With scale 2 and tx 10, 3 maps to
  // 16; here a is 0.5 and tx is -5, so 16 maps back to 3.
  r.tx = -(r.a * tx + r.c * ty);
  r.ty = -(r.b * tx + r.d * ty);
  return r;
}

// The corners go round the rectangle, so neighbours in the array share an edge.
std::array<Vec2, 4> MapCorners(const UiMatrix& m, const Rect& r) {
  return {m.Apply({r.x, r.y}), m.Apply({r.xMax(), r.y}), m.Apply({r.xMax(), r.yMax()}), m.Apply({r.x, r.yMax()})};
}

// For a rotated rectangle the box is larger than the shape: a square of side 10 turned 45 degrees
// gives about 14.1.
Rect BoundingBox(const std::array<Vec2, 4>& c) {
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (const Vec2& p : c) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

Rect Intersect(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
  // Rectangles that do not meet give size 0, never negative: 0..10 and 20..30 give x 20, width 0.
  // Intersecting that again stays empty.
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// The result is in the child's own space with its pivot at the origin; pivotInParent is where that
// origin sits in the parent. With a parent from -540 to 540, anchors 0 and 1, sizeDelta -40 and
// pivot 0.5, the width is 1080 - 40 = 1040, the pivot lands at 0 and the child spans -520 to 520.
// Equal anchors make sizeDelta the whole size.
Rect LayOutChild(const UiRect& r, const Rect& parent, Vec2& pivotInParent) {
  const Vec2 lo{parent.x + r.anchorMin.x * parent.width, parent.y + r.anchorMin.y * parent.height};
  const Vec2 hi{parent.x + r.anchorMax.x * parent.width, parent.y + r.anchorMax.y * parent.height};
  const Vec2 size = hi - lo + r.sizeDelta;
  pivotInParent = Vec2{Lerp(lo.x, hi.x, r.pivot.x), Lerp(lo.y, hi.y, r.pivot.y)} + r.anchoredPosition;
  return {-r.pivot.x * size.x, -r.pivot.y * size.y, size.x, size.y};
}

namespace {

// The transform's rotation and scale seen flat on the canvas: the images of its x and y axes.
UiMatrix RotationScale(const Transform& t, float extraScale) {
  const Vec3 s = t.LocalScale() * extraScale;
  const Quat q = t.LocalRotation();
  if (q == Quat{}) return {s.x, 0, 0, s.y, 0, 0};
  // Dropping z flattens a turn out of the plane: 60 degrees about the y axis halves the width.
  const Vec3 ex = q.Rotate({1, 0, 0});
  const Vec3 ey = q.Rotate({0, 1, 0});
  return {ex.x * s.x, ex.y * s.x, ey.x * s.y, ey.y * s.y, 0, 0};
}

// The root's rectangle is the whole canvas, around the root's own pivot.
void PlaceRoot(const UiRect* rect, const CanvasMetrics& m, Rect& out, UiMatrix& toCanvas) {
  // Whatever the pivot, the rectangle covers (0, 0) to the canvas size once mapped. The root's own
  // anchors, scale and rotation are not read.
  const Vec2 pivot = rect ? rect->pivot : Vec2{0.5f, 0.5f};
  out = {-pivot.x * m.size.x, -pivot.y * m.size.y, m.size.x, m.size.y};
  toCanvas = UiMatrix::Translate({pivot.x * m.size.x, pivot.y * m.size.y});
}

// A child's placement from its parent's.
void PlaceChild(const SceneObject& o, const UiRect* rect, const Rect& parentRect, const UiMatrix& parentToCanvas,
                Rect& out, UiMatrix& toCanvas) {
  Vec2 pivotPos{};
  // An object without a UiRect takes over its parent's rectangle, with both pivots at the same
  // point.
  out = rect ? LayOutChild(*rect, parentRect, pivotPos) : parentRect;
  // Scale and rotation act around the pivot because it is the rectangle's origin. The transform's
  // position plays no part; the offset comes from the layout.
  UiMatrix local = RotationScale(o.GetTransform(), rect ? rect->feedbackScale : 1.0f);
  local.tx = pivotPos.x;
  local.ty = pivotPos.y;
  toCanvas = parentToCanvas * local;
}

CanvasMetrics DefaultMetrics(const World& world) {
  // Without a canvas an object is laid out as if it were under a default one.
  CanvasMetrics m;
  m.screen = world.ScreenSize();
  const float wr = m.screen.x / 1080.0f, hr = m.screen.y / 1920.0f;
  // The smaller ratio lets the whole 1080 x 1920 area fit: a 540 x 1920 screen gives min(0.5, 1) =
  // 0.5 and a size of 1080 x 3840. An empty screen falls back to 1, which avoids dividing by zero.
  m.scale = std::min(wr, hr) > 0 ? std::min(wr, hr) : 1.0f;
  m.size = {m.screen.x / m.scale, m.screen.y / m.scale};
  return m;
}

}  // namespace

UiPlacement PlaceUiObject(const SceneObject& object) {
  std::vector<const SceneObject*> chain;
  size_t rootIndex = 0;
  const Canvas* canvas = nullptr;
  // The climb does not stop at the first canvas, so the outermost one becomes the root and nested
  // canvases are placed like other objects.
  for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
    chain.push_back(&t->Object());
    if (const Canvas* c = t->Object().GetComponent<Canvas>()) {
      canvas = c;
      rootIndex = chain.size() - 1;
    }
  }
  // With no canvas above, the topmost ancestor stands in as the root.
  if (!canvas) rootIndex = chain.size() - 1;

  UiPlacement p;
  p.canvas = canvas;
  p.metrics = canvas ? canvas->Metrics() : DefaultMetrics(object.GetWorld());
  PlaceRoot(chain[rootIndex]->GetComponent<UiRect>(), p.metrics, p.rect, p.toCanvas);
  // The chain runs from the object up, so counting down goes from the root's child to the object;
  // when the object is the root the loop does not run.
  for (size_t i = rootIndex; i-- > 0;) {
    Rect r;
    UiMatrix m;
    PlaceChild(*chain[i], chain[i]->GetComponent<UiRect>(), p.rect, p.toCanvas, r, m);
    p.rect = r;
    p.toCanvas = m;
  }
  return p;
}

namespace {

// Visits parents before children. Each node lives on the stack of its Walk call, so node.parent is
// valid during a visit but a visitor must not keep pointers to nodes.
class Walker {
 public:
  Walker(UiVisitor& visitor, const Canvas& canvas, const CanvasMetrics& metrics)
      : visitor(visitor), canvas(canvas), metrics(metrics) {}

  void Walk(SceneObject& o, const UiNode* parent) {
    UiNode node;
    node.object = &o;
    node.canvas = &canvas;
    node.metrics = &metrics;
    node.parent = parent;
    CanvasGroup* group = nullptr;
    bool mask = false;
    bool hexagon = false;
    // One pass sorts the components. The first rect, button and scroll view count, but the last
    // enabled group; graphics over kMaxGraphics are left out. A rect counts even when disabled,
    // since layout still needs it.
    for (const auto& c : o.Components()) {
      auto* u = dynamic_cast<UiComponent*>(c.get());
      if (!u) continue;
      switch (u->Kind()) {
        case UiKind::Rect:
          if (!node.uiRect) node.uiRect = static_cast<UiRect*>(u);
          break;
        case UiKind::Graphic:
          if (u->IsActiveAndEnabled() && node.graphicCount < UiNode::kMaxGraphics) {
            node.graphics[static_cast<size_t>(node.graphicCount++)] = static_cast<Graphic*>(u);
          }
          break;
        case UiKind::Mask:
          if (u->IsActiveAndEnabled()) {
            mask = true;
            hexagon = hexagon || static_cast<RectMask*>(u)->hexagon;
          }
          break;
        case UiKind::Group:
          if (u->IsActiveAndEnabled()) group = static_cast<CanvasGroup*>(u);
          break;
        case UiKind::Button:
          if (u->IsActiveAndEnabled() && !node.button) node.button = static_cast<Button*>(u);
          break;
        case UiKind::Scroll:
          if (u->IsActiveAndEnabled() && !node.scroll) node.scroll = static_cast<ScrollView*>(u);
          break;
        case UiKind::Canvas:
          break;
      }
    }
    if (parent) {
      PlaceChild(o, node.uiRect, parent->rect, parent->toCanvas, node.rect, node.toCanvas);
      node.alpha = parent->alpha;
      node.interactable = parent->interactable;
      node.blocksRaycasts = parent->blocksRaycasts;
      node.clipped = parent->clipped;
      node.clip = parent->clip;
      node.hexClipped = parent->hexClipped;
      node.hexClip = parent->hexClip;
    } else {
      PlaceRoot(node.uiRect, metrics, node.rect, node.toCanvas);
    }
    if (group) {
      // Such a group starts afresh from its own values; others combine, so alpha 0.5 inside 0.5
      // gives 0.25.
      if (group->ignoreParentGroups) {
        node.alpha = group->alpha;
        node.interactable = group->interactable;
        node.blocksRaycasts = group->blocksRaycasts;
      } else {
        node.alpha *= group->alpha;
        node.interactable = node.interactable && group->interactable;
        node.blocksRaycasts = node.blocksRaycasts && group->blocksRaycasts;
      }
    }
    // Done before Visit, so a mask clips its own object's graphics too. The clip is an upright
    // box, even for a rotated mask.
    if (mask) {
      const Rect own = BoundingBox(MapCorners(node.toCanvas, node.rect));
      node.clip = node.clipped ? Intersect(node.clip, own) : own;
      node.clipped = true;
      if (hexagon) {
        // The innermost hexagon replaces an outer one, while the rectangular clip above still
        // narrows with each mask.
        node.hexClipped = true;
        node.hexClip = own;
      }
    }
    if (!visitor.Visit(node)) return;
    for (Transform* child : o.GetTransform().Children()) {
      SceneObject& co = child->Object();
      if (co.ActiveInHierarchy() && !co.IsDestroyPending()) Walk(co, &node);
    }
  }

 private:
  UiVisitor& visitor;
  const Canvas& canvas;
  const CanvasMetrics& metrics;
};

}  // namespace

void WalkUi(World& world, UiVisitor& visitor) {
  // Looked up without creating the service; with no UiSystem there is nothing to walk.
  UiSystem* system = world.FindService<UiSystem>();
  if (!system) return;
  for (Canvas* canvas : system->RootCanvases()) {
    if (!canvas->IsActiveAndEnabled()) continue;
    // Nodes point at this local copy, so it lasts only for this canvas's walk; a visitor that
    // needs it later must copy it.
    const CanvasMetrics metrics = canvas->Metrics();
    if (!visitor.BeginCanvas(*canvas, metrics)) continue;
    Walker(visitor, *canvas, metrics).Walk(canvas->Object(), nullptr);
  }
}

}  // namespace jig
