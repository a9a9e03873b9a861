// The undo history as bytes, so it is kept with a puzzle's save and an undo after a resume still
// goes back to the start. Each step is stored as the pieces it differs in from the table after it
// (the newest from the table as saved), so a drop costs a few pieces, not the whole table.
//   save.history = EncodeTableHistory(now, undo, redo);
//   auto steps = DecodeTableHistory(bytes, now);  if (steps) history->Adopt(...)
#pragma once
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <vector>

#include "jigsaw/table/table_history.h"

namespace jig {

struct HistorySteps {
  std::deque<TableSnapshot> undo, redo;  // oldest first; the back is taken first
};

// `now`: the table the history ends at (the one saved with it). Snapshots of another size than
// `now` are left out.
std::vector<uint8_t> EncodeTableHistory(const TableSnapshot& now, const std::deque<TableSnapshot>& undo,
                                        const std::deque<TableSnapshot>& redo);
// None when the bytes are not exactly such a record for a table of now's size.
std::optional<HistorySteps> DecodeTableHistory(std::span<const uint8_t> bytes, const TableSnapshot& now);

}  // namespace jig
