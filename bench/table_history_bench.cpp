// The undo history kept with every jigsaw save, at its fullest: 500 steps on a 1,000-piece table,
// each step a drop that moved two pieces.
// - TableHistoryEncodeFull: the drop frame's share of a save, the history as bytes; goal < 2 ms.
// - TableHistoryDecodeFull: a resume taking it up again; goal < 5 ms.
#include <benchmark/benchmark.h>

#include <deque>

#include "jigsaw/table/table_history_bytes.h"

namespace jig {
namespace {

constexpr size_t kPieces = 1000;
constexpr size_t kSteps = TableHistory::kMaxSteps;

struct FullHistory {
  TableSnapshot now;
  std::deque<TableSnapshot> undo;
  FullHistory() {
    now.positions.resize(kPieces);
    for (size_t i = 0; i < kPieces; ++i) now.positions[i] = {static_cast<float>(i % 40), static_cast<float>(i / 40), -0.001f};
    now.groups.assign(kPieces, -1);
    now.placed.assign(kPieces, 0);
    TableSnapshot t = now;
    for (size_t s = 0; s < kSteps; ++s) {
      t.positions[(s * 7) % kPieces].x += 0.5f;
      t.positions[(s * 13 + 1) % kPieces].y -= 0.25f;
      undo.push_front(t);
    }
  }
};

void BM_TableHistoryEncodeFull(benchmark::State& state) {
  const FullHistory h;
  for (auto _ : state) benchmark::DoNotOptimize(EncodeTableHistory(h.now, h.undo, {}));
}
BENCHMARK(BM_TableHistoryEncodeFull)->Unit(benchmark::kMillisecond);

void BM_TableHistoryDecodeFull(benchmark::State& state) {
  const FullHistory h;
  const std::vector<uint8_t> bytes = EncodeTableHistory(h.now, h.undo, {});
  for (auto _ : state) benchmark::DoNotOptimize(DecodeTableHistory(bytes, h.now));
}
BENCHMARK(BM_TableHistoryDecodeFull)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace jig
