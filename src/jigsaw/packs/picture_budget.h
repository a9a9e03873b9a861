// PictureBudget: which full-size pack pictures stay decoded. Every picture the list holds is
// counted at its pixel bytes; when a new one would take the total past the budget, the least
// recently used ones are let go (their cache entry brings them back when tapped). The picture
// just used is never let go, so one larger than the whole budget still plays.
//   for (int n : budget.Use(i, bytes)) list[n].reset();
#pragma once
#include <cstddef>
#include <list>
#include <vector>

namespace jig {

// About a dozen 1080 px pictures: the three packs a screen of buttons shows, each picture once.
inline constexpr size_t kPictureBudgetBytes = 48u * 1024u * 1024u;

class PictureBudget {
 public:
  explicit PictureBudget(size_t budgetBytes = kPictureBudgetBytes) : budget(budgetBytes) {}

  // Picture n (of `bytes`) is held and was just used: it becomes the most recent. Returns the
  // pictures to let go, least recent first, so that the total fits the budget again.
  std::vector<int> Use(int n, size_t bytes);
  // Picture n is no longer held (let go, rolled back or replaced by nothing).
  void Forget(int n);
  bool Holds(int n) const;

  size_t Bytes() const { return total; }
  size_t Budget() const { return budget; }

 private:
  struct Entry {
    int n;
    size_t bytes;
  };
  std::list<Entry>::iterator Find(int n);

  size_t budget;
  size_t total = 0;
  std::list<Entry> recent;  // most recent first
};

}  // namespace jig
