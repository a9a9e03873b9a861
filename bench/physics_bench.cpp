// Physics layer costs: the pointer's "which collider is here" query among a level's worth of
// polygon colliders, one physics step with the drag trigger among them, and turning a
// 256 x 256 mask into collider pieces (trace, simplify, decompose).
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/geometry/douglas_peucker.h"
#include "engine/geometry/outline.h"
#include "engine/physics/physics_world_2d.h"
#include "engine/geometry/triangulate.h"

namespace jig {
namespace {

enum class Mask { Disc, Triangle, Notch };

// Antialiased edges (2 x 2 supersampling), like the mask art.
SpritePtr MakeMask(Mask kind, int size, float pixelsPerUnit = 100) {
  auto tex = std::make_shared<Texture>(size, size);
  const float s = static_cast<float>(size);
  auto inside = [&](float x, float y) {
    switch (kind) {
      case Mask::Disc:
        return std::hypot(x - s / 2, y - s / 2) < s * 0.45f;
      case Mask::Triangle:
        return std::fabs(x - s / 2) < (s / 2) * (1 - y / s);
      case Mask::Notch: {
        const bool square = x > s * 0.05f && x < s * 0.95f && y > s * 0.05f && y < s * 0.95f;
        const bool notch = x > s * 0.4f && x < s * 0.6f && y > s * 0.3f;
        return square && !notch;
      }
    }
    return false;
  };
  for (int row = 0; row < size; ++row) {
    for (int x = 0; x < size; ++x) {
      int covered = 0;
      for (int k = 0; k < 4; ++k)
        covered += inside(x + 0.25f + 0.5f * (k % 2), size - 1 - row + 0.25f + 0.5f * (k / 2));
      tex->SetPixel(x, row, {255, 255, 255, static_cast<uint8_t>(covered * 255 / 4)});
    }
  }
  return Sprite::Create(tex, {0.5f, 0.5f}, pixelsPerUnit);
}

std::vector<Vec2> PieceOutline(const Sprite& sprite) { return DouglasPeucker(TraceOutline(sprite)[0], 0.03f, true); }

// 20 pieces of 1.28 units in a 5 x 4 grid, alternating triangles and notched squares.
void BuildGrid(PhysicsWorld2D& world) {
  const auto triangle = PieceOutline(*MakeMask(Mask::Triangle, 128));
  const auto notch = PieceOutline(*MakeMask(Mask::Notch, 128));
  for (int i = 0; i < 20; ++i) {
    const uint64_t id = 100 + i;
    BodyDef def;
    def.position = {(i % 5) * 1.3f, (i / 5) * 1.3f};
    world.CreateBody(id, def);
    world.SetShapes(id, {ShapeDef::Polygon(i % 2 ? notch : triangle)});
  }
}

void BM_PointQuery20Polygons(benchmark::State& state) {
  PhysicsWorld2D world;
  BuildGrid(world);
  std::vector<Vec2> points;
  for (int k = 0; k < 97; ++k)
    points.push_back({std::fmod(k * 0.377f, 6.5f) - 0.65f, std::fmod(k * 0.611f, 5.2f) - 0.65f});
  size_t k = 0, hits = 0;
  for (auto _ : state) {
    const auto hit = world.OverlapPoint(points[k]);
    hits += hit.has_value();
    benchmark::DoNotOptimize(hit);
    k = (k + 1) % points.size();
  }
  state.counters["hitRate"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PointQuery20Polygons);

void BM_StepWithDragTrigger20Polygons(benchmark::State& state) {
  PhysicsWorld2D world;
  BuildGrid(world);
  BodyDef def;
  def.type = BodyType::Dynamic;
  def.gravityScale = 0;
  world.CreateBody(1, def);
  world.SetShapes(1, {ShapeDef::Circle(0.2f, {}, true)});
  float x = 0;
  size_t reports = 0;
  for (auto _ : state) {
    x = std::fmod(x + 0.05f, 6.5f);
    world.SetTransform(1, {x, 1.3f}, 0);
    world.Step(0.02f);
    reports += world.Overlaps().size();
  }
  state.counters["overlapsPerStep"] = static_cast<double>(reports) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_StepWithDragTrigger20Polygons);

void BM_TraceOutline256(benchmark::State& state) {
  const auto sprite = MakeMask(static_cast<Mask>(state.range(0)), 256);
  for (auto _ : state) benchmark::DoNotOptimize(TraceOutline(*sprite));
}
BENCHMARK(BM_TraceOutline256)
    ->Arg(static_cast<int>(Mask::Disc))
    ->Arg(static_cast<int>(Mask::Notch))
    ->Unit(benchmark::kMicrosecond);

// The whole way from a 256 x 256 mask to Box2D-ready convex pieces, as a piece collider takes it.
void BM_TraceSimplifyDecompose256(benchmark::State& state) {
  const auto sprite = MakeMask(static_cast<Mask>(state.range(0)), 256);
  size_t pieces = 0;
  for (auto _ : state) {
    const auto path = DouglasPeucker(TraceOutline(*sprite)[0], 0.03f, true);
    const auto convex = ConvexDecompose(path);
    pieces = convex.size();
    benchmark::DoNotOptimize(convex);
  }
  state.counters["pieces"] = static_cast<double>(pieces);
}
BENCHMARK(BM_TraceSimplifyDecompose256)
    ->Arg(static_cast<int>(Mask::Disc))
    ->Arg(static_cast<int>(Mask::Notch))
    ->Unit(benchmark::kMicrosecond);

// Decomposing the traced outline without the coarse simplification: the worst case the
// triangulator meets (every half-pixel bend of a 256 pixel disc).
void BM_ConvexDecomposeFullTrace256(benchmark::State& state) {
  const auto path = TraceOutline(*MakeMask(Mask::Disc, 256))[0];
  for (auto _ : state) benchmark::DoNotOptimize(ConvexDecompose(path));
  state.counters["points"] = static_cast<double>(path.size());
}
BENCHMARK(BM_ConvexDecomposeFullTrace256)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace jig
