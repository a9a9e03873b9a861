// Small fixtures shared by the engine core and run tests: a Journal that records lifecycle hooks
// as "name.hook@frame" lines ("@out" outside a frame), a Recorder component that writes to it (with
// optional per-hook actions), a bare Host component, and a StepWorld fixture with a fixed 1/60 s frame.
//   auto* r = obj->AddComponent<Recorder>(&journal, "A");  world.Step(kFrame);  journal.Take();
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/world.h"

namespace jig::test {

constexpr float kFrame = 1.0f / 60.0f;

struct Journal {
  World* world = nullptr;
  std::vector<std::string> lines;

  void Add(const std::string& who, const char* hook) {
    lines.push_back(who + "." + hook + "@" +
                    (world && world->InFrame() ? std::to_string(world->GetTime().frameCount) : "out"));
  }
  std::vector<std::string> Take() {
    std::vector<std::string> out;
    out.swap(lines);
    return out;
  }
};

class Recorder : public Component {
  JIG_COMPONENT(Recorder)

 public:
  Recorder(Journal* journal, std::string label) : journal(journal), label(std::move(label)) {}

  // Extra work done inside a hook, after the hook has been journaled.
  std::function<void(Recorder&)> onEnable, onStart, onUpdate, onDestroy;

  void OnCreate() override { journal->Add(label, "create"); }
  void OnEnable() override {
    journal->Add(label, "enable");
    if (onEnable) onEnable(*this);
  }
  void OnStart() override {
    journal->Add(label, "start");
    if (onStart) onStart(*this);
  }
  void OnUpdate() override {
    journal->Add(label, "update");
    if (onUpdate) onUpdate(*this);
  }
  void OnDisable() override { journal->Add(label, "disable"); }
  void OnDestroy() override {
    journal->Add(label, "destroy");
    if (onDestroy) onDestroy(*this);
  }

  Journal* journal;
  std::string label;
};

// A component with no behaviour of its own: an owner for routines, calls and tweens.
class Host : public Component {
  JIG_COMPONENT(Host)
};

class StepWorld : public ::testing::Test {
 protected:
  StepWorld() : world(WorldOptions{.seed = 7}) { journal.world = &world; }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) world.Step(kFrame);
  }
  // Frames completed so far; inside a frame, the number of the running one.
  long long Frame() const { return world.GetTime().frameCount; }

  Journal journal;  // outlives the world: OnDestroy hooks write to it while the world goes
  World world;
};

}  // namespace jig::test
