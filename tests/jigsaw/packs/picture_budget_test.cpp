#include "jigsaw/packs/picture_budget.h"

#include <gtest/gtest.h>

namespace jig {
namespace {

TEST(PictureBudget, LetsGoTheLeastRecentlyUsedToStayWithinIt) {
  PictureBudget budget(300);
  EXPECT_TRUE(budget.Use(0, 100).empty());
  EXPECT_TRUE(budget.Use(1, 100).empty());
  EXPECT_TRUE(budget.Use(2, 100).empty());
  EXPECT_TRUE(budget.Use(0, 100).empty());  // used again: now the most recent, same bytes
  EXPECT_EQ(budget.Use(3, 150), (std::vector<int>{1, 2}));
  EXPECT_EQ(budget.Bytes(), 250u);
  EXPECT_TRUE(budget.Holds(0));
  EXPECT_FALSE(budget.Holds(1));

  budget.Forget(0);
  budget.Forget(7);  // never held: nothing changes
  EXPECT_EQ(budget.Bytes(), 150u);
  // One picture larger than the whole budget is still held: it is the one being shown.
  EXPECT_EQ(budget.Use(4, 1000), (std::vector<int>{3}));
  EXPECT_TRUE(budget.Holds(4));
  EXPECT_EQ(budget.Bytes(), 1000u);
  EXPECT_EQ(budget.Use(5, 10), (std::vector<int>{4}));
  EXPECT_LE(budget.Bytes(), budget.Budget());
}

}  // namespace
}  // namespace jig
