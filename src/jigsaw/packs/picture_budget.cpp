/*
 * Keeps a recency list and a byte total in step: an entry's size is added when it goes in and
 * subtracted when it comes out.
 */
#include "jigsaw/packs/picture_budget.h"

#include <algorithm>

namespace jig {

std::list<PictureBudget::Entry>::iterator PictureBudget::Find(int n) {
  return std::find_if(recent.begin(), recent.end(), [n](const Entry& e) { return e.n == n; });
}

std::vector<int> PictureBudget::Use(int n, size_t bytes) {
  // Drops the old entry first, so a picture used again is not counted twice.
  Forget(n);
  recent.push_front({n, bytes});
  total += bytes;
  std::vector<int> released;
  // With budget 10, held sizes 4 and 4 and a new 5, the total of 13 drops the oldest and stops at
  // 9.
  while (total > budget && recent.size() > 1) {
    released.push_back(recent.back().n);
    total -= recent.back().bytes;
    recent.pop_back();
  }
  return released;
}

void PictureBudget::Forget(int n) {
  if (auto found = Find(n); found != recent.end()) {
    total -= found->bytes;
    recent.erase(found);
  }
}

bool PictureBudget::Holds(int n) const {
  return std::any_of(recent.begin(), recent.end(), [n](const Entry& e) { return e.n == n; });
}

}  // namespace jig
