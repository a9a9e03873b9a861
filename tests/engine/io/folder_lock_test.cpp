#include "engine/io/folder_lock.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace jig {
namespace {

TEST(FolderLock, TheFirstTakesTheFolderAndItIsFreeAgainWhenItGoes) {
  test::TempDir dir;
  {
    FolderLock first = FolderLock::Take(dir.Path());
    EXPECT_TRUE(first.Held());
    // flock locks belong to the open file: a second open, as a second game makes, is refused.
    FolderLock second = FolderLock::Take(dir.Path());
    EXPECT_FALSE(second.Held());
    EXPECT_TRUE(second.HeldElsewhere());
  }
  EXPECT_TRUE(FolderLock::Take(dir.Path()).Held());
  EXPECT_FALSE(FolderLock::Take(dir.Path() / "missing" / "folder").HeldElsewhere());
}

}  // namespace
}  // namespace jig
