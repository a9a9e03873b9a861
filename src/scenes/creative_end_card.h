// CreativeEndCard: the last seconds of the advert creative: the game's name, its tagline and a call
// to action over the board. Show() brings it in (a fade and a bounce, with a sound); the call to
// action then pulses and sounds again a second later, so no second of the footage is still or silent.
#pragma once

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/ui/canvas_group.h"

namespace jig {

class World;
class SceneObject;

class CreativeEndCard final : public Component {
  JIG_COMPONENT(CreativeEndCard)
 public:
  static constexpr float kSeconds = 2;

  // The card on `canvas`, above everything there, hidden until Show().
  static CreativeEndCard* Build(World& world, SceneObject* canvas);

  void Show();
  bool IsShown() const { return shownAt >= 0; }

  void OnUpdate() override;
  void Describe(Inspector& in) override;

  Ref<CanvasGroup> fade;       // the whole card
  Ref<SceneObject> content;    // name, tagline and call to action: they bounce in
  Ref<SceneObject> callToAction;
  Ref<AudioSource> appearSound;
  Ref<AudioSource> callSound;

 private:
  float shownAt = -1;  // world time; -1 while hidden
  bool called = false;
};

}  // namespace jig
