// The jigsaw's command-line options: --jigsaw D (scene 2 straight into play), --picture N, --pictures URL.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_line.h"

namespace jig {
namespace {

TEST(JigsawCommandLine, OptionsAndTheirErrors) {
  struct Case {
    std::vector<std::string> args;
    std::string error;  // a part of the expected error; empty: accepted
  };
  // The rows take both ends of the difficulty range, 0 and 4, and the first value past each, 5 and
  // -1. An option that ends the line with no word after it must give the "needs a value" message,
  // not the one for a bad value.
  const Case cases[] = {
      {{"--jigsaw", "4"}, ""},
      {{"--jigsaw", "0", "--picture", "7", "--scene", "2"}, ""},
      {{"--pictures", "http://127.0.0.1:8000/list.txt"}, ""},
      {{"--jigsaw", "5"}, "--jigsaw needs a difficulty from 0 to 4"},
      {{"--jigsaw", "-1"}, "--jigsaw needs a difficulty"},
      {{"--jigsaw", "two"}, "--jigsaw needs a difficulty"},
      {{"--jigsaw"}, "--jigsaw needs a value"},
      {{"--jigsaw", "1", "--scene", "1"}, "--jigsaw plays in scene 2"},
      {{"--picture", "-3"}, "--picture needs a picture number"},
      {{"--pictures"}, "--pictures needs a value"},
  };
  for (const Case& c : cases) {
    std::string joined;
    for (const std::string& a : c.args) joined += a + " ";
    // The rows have no names, so a failure is told apart by its joined arguments.
    SCOPED_TRACE(joined);
    const CommandLineResult r = ParseCommandLine(c.args);
    // An accepted row needs the exact comparison: an empty part is found in every string, so the
    // search below would pass whatever the error.
    if (c.error.empty()) {
      EXPECT_EQ(r.error, "");
    } else {
      EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
    }
  }
  const CommandLineResult r = ParseCommandLine({"--jigsaw", "3", "--picture", "7", "--pictures", "file:///tmp/l"});
  // Stops here on an error, so the options are read only from an accepted line.
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.options.scene, 2);  // --jigsaw alone means scene 2
  EXPECT_EQ(r.options.jigsawDifficulty, 3);
  EXPECT_EQ(r.options.jigsawPicture, 7);
  EXPECT_EQ(r.options.pictureListUrl, "file:///tmp/l");
  EXPECT_FALSE(ParseCommandLine({}).options.jigsawDifficulty);
}

}  // namespace
}  // namespace jig
