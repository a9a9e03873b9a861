#include "engine/run/tween.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"

namespace jig {
namespace {

// A target whose Destroy was asked for is dead to its tweens already: its completion callback
// must not run in the frame it goes.
bool Doomed(Handleable* target) {
  if (!target) return true;
  if (const auto* c = dynamic_cast<const Component*>(target)) return c->IsDestroyPending();
  const SceneObject* o = target->HandleObject();
  return o && o->IsDestroyPending();
}

// A finished tween lets go of its callbacks: one that captured a handle of its own tween (a chain,
// a shake that restarts itself) would otherwise keep the two alive for ever.
void Forget(Tween::State& s) {
  s.apply = nullptr;
  s.onComplete = nullptr;
}

}  // namespace

Tween& Tween::OnComplete(std::function<void()> callback) {
  if (state) state->onComplete = std::move(callback);
  return *this;
}

Tween& Tween::SetEase(Ease ease) {
  if (state) state->ease = ease;
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  if (state) state->delay = seconds;
  return *this;
}

void Tween::Kill(bool complete) {
  if (!IsActive()) return;
  if (complete && *state->target) {
    state->apply(1.0f);
    state->completed = true;
    if (state->onComplete) state->onComplete();
  }
  state->killed = true;
}

Tween Tweens::Start(Handleable& target, float duration, std::function<void(float)> apply) {
  auto s = std::make_shared<Tween::State>();
  s->target = target.Slot();
  s->apply = std::move(apply);
  // A negative length becomes zero, and such a tween completes in the first Update that gets past
  // its delay.
  s->duration = std::max(0.0f, duration);
  active.push_back(s);
  return Tween(s);
}

void Tweens::Complete(Tween::State& s) {
  s.apply(1.0f);
  s.completed = true;
  if (s.onComplete) {
    // Moved out so that whatever the callback captured is released once it returns, even if a
    // handle keeps the State alive.
    auto callback = std::move(s.onComplete);
    callback();
  }
}

void Tweens::AfterUpdate() { Update(world.GetTime().deltaTime); }

void Tweens::Update(float dt) {
  // Tweens started by a callback during this pass begin on the next one.
  const size_t count = active.size();
  for (size_t i = 0; i < count; ++i) {
    std::shared_ptr<Tween::State> s = active[i];
    if (s->killed || s->completed) continue;
    if (Doomed(*s->target)) {
      s->killed = true;
      continue;
    }
    float step = dt;
    if (s->delay > 0) {
      s->delay -= step;
      if (s->delay > 0) continue;
      step = -s->delay;
      s->delay = 0;
    }
    s->elapsed += step;
    if (s->duration <= 0 || TimeReached(s->elapsed, s->duration)) {
      Complete(*s);
    } else {
      s->apply(Evaluate(s->ease, static_cast<float>(s->elapsed / s->duration)));
    }
  }
  std::erase_if(active, [](const std::shared_ptr<Tween::State>& s) {
    if (!s->killed && !s->completed) return false;
    Forget(*s);
    return true;
  });
}

Tweens::~Tweens() {
  for (auto& s : active) Forget(*s);
}

void Tweens::KillTweensOf(const Handleable* target, bool complete) {
  for (auto& s : active) {
    if (*s->target == target && !s->killed && !s->completed) Tween(s).Kill(complete);
  }
}

size_t Tweens::ActiveCount() const {
  return static_cast<size_t>(
      std::count_if(active.begin(), active.end(), [](const auto& s) { return !s->killed && !s->completed; }));
}

}  // namespace jig
