// Whole-frame guard for the piece drawing: seeded 4 x 5 levels (one per shape, plus a piece lifted over
// the others) are drawn off screen and compared with reference images kept in tests/swap/reference.
// Any change to how pieces, masks and pictures reach the screen must leave these frames as they were.
// Set JIGSWAP_WRITE_REFERENCES=1 to (re)write the references from the current code; a failing run
// writes what it drew beside the test's temporary folder so the difference can be looked at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/io/image_codec.h"
#include "engine/render/draw_list.h"
#include "engine/render/world_draw_list.h"
#include "scenarios/game_test_world.h"
#include "scenarios/swap_scenarios.h"
#include "support/gl_test_support.h"
#include "swap/puzzle_single_piece.h"
#include "swap/puzzles_group.h"

namespace jig {
namespace {

constexpr uint64_t kSeed = 17;

std::filesystem::path ReferencePath(const std::string& name) {
  return std::filesystem::path(JIGSWAP_SOURCE_DIR) / "tests" / "swap" / "reference" / (name + ".png");
}

struct Difference {
  int maxChannel = 0;
  long long pixelsOverTolerance = 0;
  double meanChannel = 0;
};

Difference Compare(const Texture& a, const Texture& b, int tolerance) {
  Difference d;
  long long sum = 0;
  for (size_t i = 0; i < a.Pixels().size(); ++i) {
    const Rgba8 p = a.Pixels()[i], q = b.Pixels()[i];
    const int m = std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b), std::abs(p.a - q.a)});
    d.maxChannel = std::max(d.maxChannel, m);
    d.pixelsOverTolerance += m > tolerance ? 1 : 0;
    sum += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
  }
  d.meanChannel = a.Pixels().empty() ? 0 : static_cast<double>(sum) / (3.0 * static_cast<double>(a.Pixels().size()));
  return d;
}

class LevelReferenceImageTest : public test::GlWorldFixture {
 protected:
  Texture Draw(test::GameTestWorld& t) { return DrawWorld(t.world); }

  void ExpectMatchesReference(const Texture& frame, const std::string& name) {
    ASSERT_EQ(frame.Width(), kWidth);
    ASSERT_EQ(frame.Height(), kHeight);
    const std::filesystem::path path = ReferencePath(name);
    if (const char* write = std::getenv("JIGSWAP_WRITE_REFERENCES"); write && std::string(write) == "1") {
      std::filesystem::create_directories(path.parent_path());
      ASSERT_TRUE(WritePngFile(frame, path)) << path;
      return;
    }
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << "no reference image " << path << " (JIGSWAP_WRITE_REFERENCES=1 writes it)";
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    auto reference = DecodeImage(bytes);
    ASSERT_TRUE(reference) << reference.Error();
    ASSERT_EQ(reference->Width(), frame.Width());
    ASSERT_EQ(reference->Height(), frame.Height());

    // Edges may land a pixel differently after a change in how quads are cut; the picture may not.
    const Difference d = Compare(frame, *reference, 24);
    const long long allowed = static_cast<long long>(kWidth) * kHeight / 2000;  // 0.05 %
    const bool ok = d.pixelsOverTolerance <= allowed && d.meanChannel < 0.5;
    if (!ok) {
      const auto got = std::filesystem::temp_directory_path() / ("jigswap-" + name + "-drawn.png");
      (void)WritePngFile(frame, got);
      ADD_FAILURE() << name << ": " << d.pixelsOverTolerance << " pixels differ by more than 24 (allowed " << allowed
                    << "), largest difference " << d.maxChannel << ", mean " << d.meanChannel << "; drawn frame in "
                    << got;
    }
  }

};

TEST_F(LevelReferenceImageTest, SeededLevelsOfEveryShapeDrawAsTheReference) {
  const std::pair<MasksType, const char*> shapes[] = {
      {MasksType::Triangle, "level_4x5_triangle"},
      {MasksType::Circle, "level_4x5_circle"},
      {MasksType::Square, "level_4x5_square"},
  };
  for (const auto& [type, name] : shapes) {
    SCOPED_TRACE(name);
    test::GameTestWorld t(kSeed);
    t.world.SetScreenSize(backend->ScreenSize());
    test::BuildStagedLevel(t.world, {4, 5}, type);
    t.Step(2);
    ExpectMatchesReference(Draw(t), name);
  }
}

// The stress grid: 320 small pieces, most of them far from their neighbours in drawing order.
TEST_F(LevelReferenceImageTest, ALargeShuffledGridDrawsAsTheReference) {
  test::GameTestWorld t(kSeed);
  t.world.SetScreenSize(backend->ScreenSize());
  test::BuildStagedLevel(t.world, {16, 20}, MasksType::Square);
  t.Step(2);
  ExpectMatchesReference(Draw(t), "level_16x20_square");
}

TEST_F(LevelReferenceImageTest, APieceLiftedOverTheOthersDrawsAsTheReference) {
  test::GameTestWorld t(kSeed);
  t.world.SetScreenSize(backend->ScreenSize());
  PuzzleStage stage = test::BuildTriangleLevel4x5(t.world);
  t.Step(2);
  const std::vector<PuzzleSinglePiece*> pieces = test::Pieces(stage);
  ASSERT_GE(pieces.size(), 12u);
  PuzzleSinglePiece* lifted = pieces[2];
  const Vec3 over = pieces[9]->GetTransform().Position() + Vec3{0.3f, 0.2f, 0};
  t.Down(t.ScreenOf(lifted->GetTransform().Position()));
  t.Step();
  t.Move(t.ScreenOf(over));
  t.Step(30);  // the pick-up scale has settled
  ASSERT_TRUE(lifted->isDragging);
  ExpectMatchesReference(Draw(t), "level_4x5_lifted");
}

}  // namespace
}  // namespace jig
