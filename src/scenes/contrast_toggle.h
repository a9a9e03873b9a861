// The "high-contrast marks" switch of the options panels: a button whose box shows a tick while the
// marks are in high contrast (a shape, not a colour, like the marks themselves); a tap flips the
// player's choice, which every mark follows at once and the store keeps.
//   MakeContrastToggle(world, panel, "ContrastButton", {0, -340}, {600, 130}, Palette::Purple);
#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace jig {

class AudioSource;
class Button;
class SceneObject;
class World;

class ContrastToggle final : public Component {
  JIG_COMPONENT(ContrastToggle)

 public:
  Ref<Button> button;
  Ref<SceneObject> tick;  // shown while on
  Ref<AudioSource> clickSound;

  void OnStart() override;
  void OnEnable() override;
  void Describe(Inspector& in) override;
  void Flip();

 private:
  void ShowState();
};

// The box beside the label (a wide button), or above it (a narrow one, where long words need the
// whole width).
enum class TickBoxAt { Beside, Above };

SceneObject* MakeContrastToggle(World& world, SceneObject* parent, std::string name, Vec2 position, Vec2 size,
                                Color color, Vec2 anchor = {0.5f, 0.5f}, TickBoxAt box = TickBoxAt::Beside);

}  // namespace jig
