// Interface layout: where each interface object lies, computed from the UiRects down from its canvas.
// PlaceUiObject answers for one object (walking up its parents); the draw list and the hit tests use
// WalkUi, which visits every active object of every root canvas once, in drawing order (canvases by
// sortingOrder, parents before children, siblings in order) with its placement, group alpha and clip.
// An object without a UiRect inside a canvas fills its parent's rectangle.
#pragma once
#include <array>
#include <optional>

#include "engine/core/math.h"
#include "engine/ui/canvas.h"

namespace jig {

class SceneObject;
class UiRect;
class Graphic;
class RectMask;
class CanvasGroup;
class Button;
class ScrollView;
class World;

// A 2D affine map: x' = a x + c y + tx, y' = b x + d y + ty.
struct UiMatrix {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static UiMatrix Translate(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
  Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  UiMatrix operator*(const UiMatrix& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  // Null when the map is degenerate (a zero scale).
  std::optional<UiMatrix> Inverse() const;
  // No rotation or mirroring: rectangles stay axis-aligned rectangles.
  bool IsAxisAligned() const { return b == 0 && c == 0 && a > 0 && d > 0; }
};

// The corners of a rectangle through a matrix: lower-left, lower-right, upper-right, upper-left.
std::array<Vec2, 4> MapCorners(const UiMatrix& m, const Rect& r);
Rect BoundingBox(const std::array<Vec2, 4>& corners);
// Overlap of two rectangles; width or height 0 when they do not meet.
Rect Intersect(const Rect& a, const Rect& b);

struct UiPlacement {
  Rect rect;                       // local rectangle, pivot at the origin
  UiMatrix toCanvas;               // local -> canvas reference pixels
  const Canvas* canvas = nullptr;  // the root canvas; null when the object is under none
  CanvasMetrics metrics;           // of that canvas (the reference screen when there is none)
};

UiPlacement PlaceUiObject(const SceneObject& object);

// The rectangle a UiRect gets inside `parentRect` (both local, pivot at the origin) and where its
// pivot lies in the parent's local space.
Rect LayOutChild(const UiRect& rect, const Rect& parentRect, Vec2& pivotInParent);

// One visited object with what the walk found on it.
struct UiNode {
  SceneObject* object = nullptr;
  UiRect* uiRect = nullptr;
  Rect rect;
  UiMatrix toCanvas;
  const Canvas* canvas = nullptr;
  const CanvasMetrics* metrics = nullptr;
  float alpha = 1;           // product of the CanvasGroups above and on it
  bool interactable = true;  // no CanvasGroup above or on it says otherwise
  bool blocksRaycasts = true;
  bool clipped = false;  // a RectMask above or on it limits drawing and hits to `clip`
  Rect clip;             // canvas space
  bool hexClipped = false;  // the nearest hexagon RectMask cuts drawing to the hexagon inscribed in `hexClip`
  Rect hexClip;             // canvas space
  static constexpr int kMaxGraphics = 4;
  std::array<Graphic*, kMaxGraphics> graphics{};  // enabled graphics on the object, in component order
  int graphicCount = 0;
  Button* button = nullptr;        // enabled Button on the object
  ScrollView* scroll = nullptr;    // enabled ScrollView on the object
  const UiNode* parent = nullptr;  // the enclosing visited object (valid during the visit)
};

class UiVisitor {
 public:
  virtual ~UiVisitor() = default;
  // Called for every active object in drawing order; return false to skip its children.
  virtual bool Visit(const UiNode& node) = 0;
  // The canvas about to be walked; return false to skip it.
  virtual bool BeginCanvas(const Canvas&, const CanvasMetrics&) { return true; }
};

void WalkUi(World& world, UiVisitor& visitor);

}  // namespace jig
