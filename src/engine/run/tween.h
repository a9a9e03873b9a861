// Tweens: animations of a value over a duration with an easing curve (OutQuad unless set), never
// snapped to whole units, with a completion callback. Each tween is tied to a target object and
// dies, without its callback, when the target is destroyed. Helpers for the common animations are
// in tween_helpers.h (MoveTo, ScaleTo, ...); a Tween handle is awaitable in frame routines.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/world.h"
#include "engine/core/world_service.h"
#include "engine/run/easing.h"

namespace jig {

class Tween {
 public:
  struct State {
    std::shared_ptr<Handleable*> target;
    std::function<void(float)> apply;  // eased progress 0..1
    std::function<void()> onComplete;
    float duration = 0;
    float delay = 0;
    double elapsed = 0;  // summed in double so that a tween ends on the last frame of its duration
    Ease ease = Ease::OutQuad;
    bool killed = false;
    bool completed = false;
  };

  Tween() = default;
  explicit Tween(std::shared_ptr<State> s) : state(std::move(s)) {}

  Tween& OnComplete(std::function<void()> callback);
  Tween& SetEase(Ease ease);
  Tween& SetDelay(float seconds);
  // Stops the tween; with complete, jumps to the end and runs the callback first.
  void Kill(bool complete = false);
  bool IsActive() const { return state && !state->killed && !state->completed; }
  bool IsDone() const { return !IsActive(); }
  bool IsCompleted() const { return state && state->completed; }

 private:
  std::shared_ptr<State> state;
};

// The world's running tweens, advanced once per frame after routines and delayed calls.
class Tweens final : public WorldService {
 public:
  explicit Tweens(World& world) : WorldService(world) {}
  ~Tweens() override;
  static Tweens& Of(World& world) { return world.Service<Tweens>(); }
  void AfterUpdate() override;

  // A tween on `target` that calls apply(eased progress) every frame for `duration` seconds.
  Tween Start(Handleable& target, float duration, std::function<void(float)> apply);
  void Update(float deltaSeconds);
  void KillTweensOf(const Handleable* target, bool complete = false);
  size_t ActiveCount() const;

 private:
  void Complete(Tween::State& s);
  std::vector<std::shared_ptr<Tween::State>> active;
};

}  // namespace jig
