// UiComponent: the common base of the interface's components (rectangle, graphics, masks, groups,
// buttons, scroll views). The layout walk looks at an object's components once and sorts them by
// Kind() instead of asking for each type in turn, which keeps drawing and hit tests cheap.
// Game code never derives from it; it uses Image, Text, Button, ScrollView and friends.
#pragma once
#include "engine/core/component.h"

namespace jig {

enum class UiKind { Rect, Canvas, Graphic, Mask, Group, Button, Scroll };

class UiComponent : public Component {
 public:
  virtual UiKind Kind() const = 0;

 protected:
  UiComponent() = default;
  UiComponent(const UiComponent&) = default;
};

}  // namespace jig
