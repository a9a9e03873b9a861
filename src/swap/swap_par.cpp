#include "swap/swap_par.h"

#include <map>
#include <utility>

namespace jig {

int SwapPar(const std::vector<Vec2i>& home, const std::vector<Vec2i>& current) {
  const size_t n = std::min(home.size(), current.size());
  std::map<std::pair<int, int>, size_t> ownerOf;  // cell -> the piece whose home it is
  for (size_t i = 0; i < n; ++i) ownerOf[{home[i].x, home[i].y}] = i;
  std::vector<bool> seen(n, false);
  int par = 0;
  for (size_t start = 0; start < n; ++start) {
    if (seen[start] || home[start] == current[start]) continue;
    // Walk from the piece to the owner of the cell it holds until the walk closes: one cycle.
    int length = 0;
    size_t at = start;
    while (!seen[at]) {
      seen[at] = true;
      ++length;
      const auto owner = ownerOf.find({current[at].x, current[at].y});
      if (owner == ownerOf.end()) break;  // a cell no piece calls home ends the walk
      at = owner->second;
    }
    par += length - 1;
  }
  return par;
}

}  // namespace jig
