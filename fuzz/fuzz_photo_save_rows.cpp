// Fuzz target: an own-photo save's table bytes, read as --resume reads them and put back on a
// puzzle of their grid. A table is refused or decodes to one that encodes back to the same bytes;
// a decoded table on a freshly built puzzle of its size is applied whole.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <span>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/render/material.h"
#include "jigsaw/photo/photo_puzzle.h"
#include "jigsaw/photo/photo_save_store.h"
#include "jigsaw/table/attach_pieces.h"

namespace {

constexpr int kLargestAppliedSide = 6;  // building bigger puzzles per input would starve the search

struct BuiltPuzzle {
  std::unique_ptr<jig::World> world;
  jig::AttachPieces* attach = nullptr;
};

jig::AttachPieces* PuzzleOf(int columns, int rows) {
  static std::map<std::pair<int, int>, BuiltPuzzle> built;
  BuiltPuzzle& b = built[{columns, rows}];
  if (!b.world) {
    b.world = std::make_unique<jig::World>(jig::WorldOptions{.seed = 1});
    jig::PhotoCutPlan plan;
    plan.grid = {columns, rows};
    jig::SceneObject* root = jig::BuildPhotoPuzzle(*b.world, plan, std::make_shared<jig::Material>());
    b.world->Step(1.0f / 60);  // the attachment set-up runs on the root's first frame
    b.attach = root->GetComponent<jig::AttachPieces>();
  }
  return b.attach;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (jig::Log::SetEcho(false), true);
  (void)quiet;
  const std::span<const uint8_t> bytes(data, size);
  const auto table = jig::DecodePhotoTable(bytes);
  if (!table) return 0;
  const std::vector<uint8_t> again = jig::EncodePhotoTable(*table);
  if (!std::equal(again.begin(), again.end(), bytes.begin(), bytes.end())) {
    // Only the placed byte may differ (any non-zero reads as placed).
    if (again.size() != size) std::abort();
    if (jig::DecodePhotoTable(again) != table) std::abort();
  }
  if (table->columns < 2 || table->rows < 2 || table->columns > kLargestAppliedSide ||
      table->rows > kLargestAppliedSide) {
    return 0;
  }
  jig::AttachPieces* attach = PuzzleOf(table->columns, table->rows);
  if (!attach || !jig::ApplyPhotoTable(*attach, *table)) std::abort();
  return 0;
}
