/*
 * Feeds argument lists to ParseCommandLine and compares the exact error text, then checks the
 * options that accepted photo command lines yield.
 */
#include <gtest/gtest.h>

#include "app/command_line.h"

namespace jig {
namespace {

TEST(PhotoCommandLine, PhotoPiecesAndResumeOpenScene2AndBadCombinationsAreRefused) {
  struct Case {
    std::vector<std::string> args;
    std::string error;  // empty: accepted
  };
  // A number off the list (999) and a non-number ("ten") must give the same message.
  const Case cases[] = {
      {{"--photo", "a.jpg"}, ""},
      {{"--photo", "a.jpg", "--pieces", "1000"}, ""},
      {{"--resume"}, ""},
      {{"--photo", "a.jpg", "--pieces", "999"}, "--pieces needs one of 24, 48, 96, 150, 300, 500, 750, 1000"},
      {{"--photo", "a.jpg", "--pieces", "ten"}, "--pieces needs one of 24, 48, 96, 150, 300, 500, 750, 1000"},
      {{"--photo"}, "--photo needs a value"},
      {{"--photo", "a.jpg", "--resume"}, "--photo and --resume do not go together"},
      {{"--photo", "a.jpg", "--jigsaw", "1"}, "--photo and --resume do not go with --jigsaw"},
      {{"--resume", "--scene", "0"}, "--photo and --resume play in scene 2"},
  };
  for (const Case& c : cases) {
    const CommandLineResult r = ParseCommandLine(c.args);
    // front() and back() require each row to hold at least one argument.
    EXPECT_EQ(r.error, c.error) << c.args.front() << " ... " << c.args.back();
    // Refused rows stop here, their options unchecked. No accepted row passes --scene, so the 2
    // below must follow from --photo or --resume alone.
    if (!c.error.empty()) continue;
    EXPECT_EQ(r.options.scene, 2);
  }
  const CommandLine o = ParseCommandLine({"--photo", "a.jpg", "--pieces", "300"}).options;
  EXPECT_EQ(o.photoFile, "a.jpg");
  EXPECT_EQ(o.photoPieces, 300);
  EXPECT_FALSE(o.photoResume);
  // Without --pieces the count defaults to 96.
  EXPECT_EQ(ParseCommandLine({"--photo", "a.jpg"}).options.photoPieces, 96);
}

}  // namespace
}  // namespace jig
