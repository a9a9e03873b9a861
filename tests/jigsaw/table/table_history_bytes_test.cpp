// The undo history as kept with a save: it comes back exactly, stores only what each step changed,
// and anything but such a record for this table is refused.
#include "jigsaw/table/table_history_bytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

namespace jig {
namespace {

TableSnapshot Table(size_t n) {
  TableSnapshot s;
  for (size_t i = 0; i < n; ++i) s.positions.push_back({0.5f * static_cast<float>(i), -1.25f, -0.001f * static_cast<float>(i)});
  s.groups.assign(n, -1);
  s.placed.assign(n, 0);
  return s;
}

// A game of four drops back from `now`: a move, a join, a placement, a move of the group; and two
// steps undone (redo holds them).
struct Game {
  TableSnapshot now = Table(12);
  std::deque<TableSnapshot> undo, redo;
  Game() {
    TableSnapshot t = now;
    auto step = [&](std::deque<TableSnapshot>& into, const std::function<void(TableSnapshot&)>& change) {
      change(t);
      into.push_front(t);
    };
    // Built backwards from `now`: each earlier table differs in a piece or two.
    step(undo, [](TableSnapshot& s) { s.positions[3] = {2.5f, 3, -0.02f}; });
    step(undo, [](TableSnapshot& s) { s.groups[3] = s.groups[4] = 0; });
    step(undo, [](TableSnapshot& s) { s.placed[7] = 1; s.positions[7] = {0, 0, 1}; });
    step(undo, [](TableSnapshot& s) { s.positions[5].x += 0.125f; });
    t = now;
    step(redo, [](TableSnapshot& s) { s.positions[9] = {-4, 4, -0.05f}; });
    step(redo, [](TableSnapshot& s) { s.groups[9] = s.groups[10] = 1; });
  }
};

TEST(TableHistoryBytes, TheStepsComeBackExactlyAndEachCostsOnlyWhatItChanged) {
  const Game g;
  const std::vector<uint8_t> bytes = EncodeTableHistory(g.now, g.undo, g.redo);
  const auto steps = DecodeTableHistory(bytes, g.now);
  ASSERT_TRUE(steps);
  EXPECT_EQ(steps->undo, g.undo);
  EXPECT_EQ(steps->redo, g.redo);
  // Six steps of one or two pieces each, well under one whole table per step.
  EXPECT_LT(bytes.size(), 6 * 12 * 21 / 3);

  const auto none = DecodeTableHistory(EncodeTableHistory(g.now, {}, {}), g.now);
  ASSERT_TRUE(none);
  EXPECT_TRUE(none->undo.empty() && none->redo.empty());
}

TEST(TableHistoryBytes, AnythingButAWholeRecordForThisTableIsRefused) {
  const Game g;
  const std::vector<uint8_t> good = EncodeTableHistory(g.now, g.undo, g.redo);
  ASSERT_TRUE(DecodeTableHistory(good, g.now));
  EXPECT_FALSE(DecodeTableHistory(good, Table(11))) << "another table's history";
  for (size_t cut = 0; cut < good.size(); ++cut) {
    EXPECT_FALSE(DecodeTableHistory(std::span(good.data(), cut), g.now)) << "cut at " << cut;
  }
  std::vector<uint8_t> longer = good;
  longer.push_back(0);
  EXPECT_FALSE(DecodeTableHistory(longer, g.now)) << "trailing bytes";

  // The first change of the newest undo step: count at 16, then index, x, y, z, group.
  auto mangled = [&](size_t at, auto value) {
    std::vector<uint8_t> b = good;
    std::memcpy(b.data() + at, &value, sizeof(value));
    return b;
  };
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"magic", mangled(0, uint32_t{0x12345678})},
      {"piece count", mangled(4, uint32_t{13})},
      {"step count", mangled(8, uint32_t{1u << 30})},
      {"change count", mangled(16, uint32_t{13})},
      {"piece index", mangled(20, uint32_t{12})},
      {"position", mangled(24, std::numeric_limits<float>::quiet_NaN())},
      {"infinite depth", mangled(32, std::numeric_limits<float>::infinity())},
      {"group", mangled(36, int32_t{12})},
      {"group below alone", mangled(36, int32_t{-2})},
  };
  for (const auto& c : cases) EXPECT_FALSE(DecodeTableHistory(c.bytes, g.now)) << c.what;
}

}  // namespace
}  // namespace jig
