// ParticleBurst: a burst is thrown on the first update after enabling, moves and falls, fades out,
// ends after its lifetime (destroying its object when asked), is drawn at its sorting order with
// its colours, and a copy starts a burst of its own instead of carrying the original's particles.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/core/handle.h"
#include "engine/render/particle_burst.h"
#include "support/render_test_support.h"

namespace jig::test {
namespace {

class RenderParticles : public RenderWorld {
 protected:
  ParticleBurst* MakeBurst(Vec3 at) {
    SceneObject* o = world.CreateObject("Confetti");
    o->GetTransform().SetPosition(at);
    auto* burst = o->AddComponent<ParticleBurst>();
    burst->count = 12;
    burst->lifetime = 0.5f;
    burst->colors = {red, blue};
    burst->sortingOrder = 500;
    return burst;
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) world.Step(kRenderFrame);
  }
  Color red{1, 0, 0, 1}, blue{0, 0, 1, 1};
};

TEST_F(RenderParticles, BurstsMovesFallsFadesAndDestroysItsObject) {
  ParticleBurst* burst = MakeBurst({2, 1, 0});
  burst->destroyObjectWhenDone = true;
  Ref<SceneObject> object = &burst->Object();
  EXPECT_TRUE(burst->Particles().empty());  // set up first, thrown on the first update

  Steps(1);
  ASSERT_EQ(burst->Particles().size(), 12u);
  for (const auto& p : burst->Particles()) {
    EXPECT_EQ(p.position, (Vec3{2, 1, 0}));
    EXPECT_TRUE(p.color == red || p.color == blue);
    const float speed = p.velocity.Length();
    EXPECT_GE(speed, burst->startSpeedMin - 1e-4f);
    EXPECT_LE(speed, burst->startSpeedMax + 1e-4f);
  }
  const std::vector<ParticleBurst::Particle> start(burst->Particles().begin(), burst->Particles().end());

  Steps(6);  // 0.1 s
  ASSERT_EQ(burst->Particles().size(), 12u);
  for (size_t i = 0; i < start.size(); ++i) {
    const auto& p = burst->Particles()[i];
    EXPECT_GT(Distance(p.position, start[i].position), 0.05f);
    EXPECT_NEAR(p.velocity.y, start[i].velocity.y - burst->gravity * 0.1f, 1e-3f);
    EXPECT_NEAR(p.velocity.x, start[i].velocity.x, 1e-5f);
    EXPECT_NEAR(burst->CurrentColor(p).a, 1 - 0.1f / 0.5f, 1e-3f);
  }

  // Drawn as quads at its order, with the faded colours.
  const auto drawn = Flatten(Build());
  ASSERT_EQ(drawn.size(), 12u);
  for (const Drawn& d : drawn) EXPECT_EQ(d.sortingOrder, 500);
  for (const DrawCommand& c : list.commands) {
    if (const auto* q = std::get_if<QuadCmd>(&c)) {
      EXPECT_NEAR(q->color.a, 0.8f, 1e-3f);
      EXPECT_NEAR(Distance(q->corners[0], q->corners[2]), burst->startSize * std::sqrt(2.0f), 1e-4f);
    }
  }

  Steps(25);  // past 0.5 s in all: every particle has lived its lifetime
  EXPECT_EQ(object.Get(), nullptr);
  EXPECT_TRUE(Flatten(Build()).empty());
}

TEST_F(RenderParticles, WithoutDestroyTheObjectStaysAndCanBurstAgain) {
  ParticleBurst* burst = MakeBurst({});
  Steps(35);
  EXPECT_FALSE(burst->IsPlaying());
  EXPECT_TRUE(burst->Particles().empty());
  ASSERT_NE(world.Find("Confetti"), nullptr);

  burst->Play();
  EXPECT_EQ(burst->Particles().size(), 12u);
  EXPECT_TRUE(burst->IsPlaying());
  burst->Stop();
  EXPECT_TRUE(Flatten(Build()).empty());
}

TEST_F(RenderParticles, ACopyBurstsOnItsOwnWhereItIsPut) {
  ParticleBurst* original = MakeBurst({0, 0, 0});
  Steps(3);
  ASSERT_FALSE(original->Particles().empty());
  SceneObject* copy = world.Clone(original->Object(), Vec3{5, 5, 0}, Quat{});
  auto* copied = copy->GetComponent<ParticleBurst>();
  EXPECT_TRUE(copied->Particles().empty());
  EXPECT_EQ(copied->sortingOrder, 500);
  Steps(1);
  ASSERT_EQ(copied->Particles().size(), 12u);
  EXPECT_EQ(copied->Particles()[0].position, (Vec3{5, 5, 0}));
  // Different directions come from the world's random source.
  std::set<float> directions;
  for (const auto& p : copied->Particles()) directions.insert(std::atan2(p.velocity.y, p.velocity.x));
  EXPECT_GT(directions.size(), 6u);
}

}  // namespace
}  // namespace jig::test
