// Engine core costs: one World::Step over a scene of 2,000 objects with one updating component
// each (the frame loop's own overhead; goal under 0.1 ms), the same with every component moving
// its transform, and Clone of a 50-object hierarchy whose components hold references inside it.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/world.h"

namespace jig {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class Ticker : public Component {
  JIG_COMPONENT(Ticker)

 public:
  void OnUpdate() override { elapsed += GetWorld().GetTime().deltaTime; }
  float elapsed = 0;
};

class Drifter : public Component {
  JIG_COMPONENT(Drifter)

 public:
  void OnUpdate() override {
    Transform& t = GetTransform();
    t.SetLocalPosition(t.LocalPosition() + Vec3{GetWorld().GetTime().deltaTime, 0, 0});
  }
};

template <typename C>
void StepScene(benchmark::State& state) {
  World world(WorldOptions{.seed = 1});
  const int count = static_cast<int>(state.range(0));
  // Ten roots of 200 children, the shape of a board of pieces under a few parents.
  for (int r = 0; r < count / 200; ++r) {
    SceneObject* root = world.CreateObject("Root" + std::to_string(r));
    for (int i = 0; i < 200; ++i) world.CreateObject("O" + std::to_string(i), &root->GetTransform())->AddComponent<C>();
  }
  world.Step(kFrame);  // everyone's OnStart
  for (auto _ : state) world.Step(kFrame);
  state.counters["components"] = static_cast<double>(world.AllComponents().size());
}

void BM_WorldStepTickers(benchmark::State& state) { StepScene<Ticker>(state); }
void BM_WorldStepMovers(benchmark::State& state) { StepScene<Drifter>(state); }
BENCHMARK(BM_WorldStepTickers)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WorldStepMovers)->Arg(2000)->Unit(benchmark::kMicrosecond);

class Linked : public Component {
  JIG_COMPONENT(Linked)

 public:
  Ref<SceneObject> parentObject;
  Ref<Component> rootLink;
  void Describe(Inspector& in) override {
    in.Field("parentObject", parentObject);
    in.Field("rootLink", rootLink);
  }
};

// A root, 7 children and 6 grandchildren under each: 50 objects, each with a component pointing
// at its parent and at the root's component.
void BM_Clone50(benchmark::State& state) {
  World world(WorldOptions{.seed = 1});
  SceneObject* root = world.CreateObject("Puzzle");
  Linked* rootLink = root->AddComponent<Linked>();
  for (int c = 0; c < 7; ++c) {
    SceneObject* child = world.CreateObject("Row" + std::to_string(c), &root->GetTransform());
    Linked* l = child->AddComponent<Linked>();
    l->parentObject = root;
    l->rootLink = rootLink;
    for (int g = 0; g < 6; ++g) {
      SceneObject* grand = world.CreateObject("Piece" + std::to_string(g), &child->GetTransform());
      grand->GetTransform().SetLocalPosition({static_cast<float>(g), static_cast<float>(c), 0});
      Linked* gl = grand->AddComponent<Linked>();
      gl->parentObject = child;
      gl->rootLink = rootLink;
    }
  }
  for (auto _ : state) {
    SceneObject* copy = world.Clone(*root);
    benchmark::DoNotOptimize(copy);
    state.PauseTiming();
    world.Destroy(copy);
    state.ResumeTiming();
  }
  state.counters["objects"] = static_cast<double>(world.ObjectCount());
}
BENCHMARK(BM_Clone50)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace jig
