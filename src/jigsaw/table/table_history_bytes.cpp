#include "jigsaw/table/table_history_bytes.h"

#include <cmath>
#include <cstring>

namespace jig {
namespace {

constexpr uint32_t kHistoryMagic = 0x3148'534A;  // "JSH1"
constexpr size_t kHeaderBytes = 16;              // magic, pieces, undo steps, redo steps
constexpr size_t kChangeBytes = 4 + 4 * 3 + 4 + 1;  // index, x, y, z, group, placed

template <typename T>
void Put(std::vector<uint8_t>& out, T v) {
  const size_t at = out.size();
  out.resize(at + sizeof(T));
  std::memcpy(out.data() + at, &v, sizeof(T));
}

// Reads from a span, refusing to run past its end.
class Reader {
 public:
  explicit Reader(std::span<const uint8_t> bytes) : bytes(bytes) {}
  template <typename T>
  bool Get(T& v) {
    if (bytes.size() - at < sizeof(T)) return false;
    std::memcpy(&v, bytes.data() + at, sizeof(T));
    at += sizeof(T);
    return true;
  }
  size_t Left() const { return bytes.size() - at; }

 private:
  std::span<const uint8_t> bytes;
  size_t at = 0;
};

bool SameSize(const TableSnapshot& a, size_t n) {
  return a.positions.size() == n && a.groups.size() == n && a.placed.size() == n;
}

// The pieces of `step` that differ from `after`.
void PutChanges(std::vector<uint8_t>& out, const TableSnapshot& step, const TableSnapshot& after) {
  const size_t countAt = out.size();
  Put<uint32_t>(out, 0);
  uint32_t count = 0;
  for (size_t i = 0; i < step.positions.size(); ++i) {
    if (step.positions[i] == after.positions[i] && step.groups[i] == after.groups[i] &&
        step.placed[i] == after.placed[i]) {
      continue;
    }
    Put<uint32_t>(out, static_cast<uint32_t>(i));
    Put<float>(out, step.positions[i].x);
    Put<float>(out, step.positions[i].y);
    Put<float>(out, step.positions[i].z);
    Put<int32_t>(out, step.groups[i]);
    Put<uint8_t>(out, step.placed[i]);
    ++count;
  }
  std::memcpy(out.data() + countAt, &count, sizeof(count));
}

// The newest `keep` snapshots of `stack`, newest first, each against the one after it.
void PutStack(std::vector<uint8_t>& out, const TableSnapshot& now, const std::deque<TableSnapshot>& stack, size_t keep) {
  const TableSnapshot* after = &now;
  for (size_t n = 0; n < keep; ++n) {
    const TableSnapshot& step = stack[stack.size() - 1 - n];
    PutChanges(out, step, *after);
    after = &step;
  }
}

// How many of the newest snapshots are of the table's size: one of another size (never so in play)
// would break the chain, so it and every older one are left out.
size_t Fitting(const std::deque<TableSnapshot>& stack, size_t n) {
  size_t keep = 0;
  while (keep < stack.size() && SameSize(stack[stack.size() - 1 - keep], n)) ++keep;
  return keep;
}

bool GetStack(Reader& in, const TableSnapshot& now, uint32_t steps, std::deque<TableSnapshot>& stack) {
  const int n = static_cast<int>(now.positions.size());
  TableSnapshot step = now;
  for (uint32_t s = 0; s < steps; ++s) {
    uint32_t count = 0;
    if (!in.Get(count) || count > static_cast<uint32_t>(n) || in.Left() < count * kChangeBytes) return false;
    for (uint32_t c = 0; c < count; ++c) {
      uint32_t index = 0;
      Vec3 p;
      int32_t group = 0;
      uint8_t placed = 0;
      in.Get(index);
      in.Get(p.x);
      in.Get(p.y);
      in.Get(p.z);
      in.Get(group);
      in.Get(placed);
      if (index >= static_cast<uint32_t>(n) || group < -1 || group >= n || !std::isfinite(p.x) ||
          !std::isfinite(p.y) || !std::isfinite(p.z)) {
        return false;
      }
      step.positions[index] = p;
      step.groups[index] = group;
      step.placed[index] = placed ? 1 : 0;
    }
    stack.push_front(step);
  }
  return true;
}

}  // namespace

std::vector<uint8_t> EncodeTableHistory(const TableSnapshot& now, const std::deque<TableSnapshot>& undo,
                                        const std::deque<TableSnapshot>& redo) {
  const size_t n = now.positions.size();
  const size_t undoKept = Fitting(undo, n), redoKept = Fitting(redo, n);
  std::vector<uint8_t> out;
  Put<uint32_t>(out, kHistoryMagic);
  Put<uint32_t>(out, static_cast<uint32_t>(n));
  Put<uint32_t>(out, static_cast<uint32_t>(undoKept));
  Put<uint32_t>(out, static_cast<uint32_t>(redoKept));
  PutStack(out, now, undo, undoKept);
  PutStack(out, now, redo, redoKept);
  return out;
}

std::optional<HistorySteps> DecodeTableHistory(std::span<const uint8_t> bytes, const TableSnapshot& now) {
  const size_t n = now.positions.size();
  if (!SameSize(now, n) || bytes.size() < kHeaderBytes) return std::nullopt;
  Reader in(bytes);
  uint32_t magic = 0, pieces = 0, undoSteps = 0, redoSteps = 0;
  in.Get(magic);
  in.Get(pieces);
  in.Get(undoSteps);
  in.Get(redoSteps);
  if (magic != kHistoryMagic || pieces != n) return std::nullopt;
  // Every step holds at least its count: more steps than that cannot fit the bytes.
  if (static_cast<uint64_t>(undoSteps) + redoSteps > in.Left() / 4) return std::nullopt;
  HistorySteps steps;
  if (!GetStack(in, now, undoSteps, steps.undo) || !GetStack(in, now, redoSteps, steps.redo)) return std::nullopt;
  if (in.Left() != 0) return std::nullopt;
  return steps;
}

}  // namespace jig
