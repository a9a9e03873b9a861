// --date YYYY-MM-DD: the local date of a run, refused with a clear error unless it is a real date.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_line.h"
#include "shared/local_day.h"

namespace jig {
namespace {

TEST(DateCommandLine, TakesARealDateAndRefusesAnythingElse) {
  const CommandLineResult ok = ParseCommandLine({"--date", "2027-02-28", "--scene", "0"});
  ASSERT_EQ(ok.error, "");
  EXPECT_EQ(ok.options.date, LocalDay::FromCivil(2027, 2, 28));
  EXPECT_FALSE(ParseCommandLine({}).options.date);  // the system's date holds
  for (const char* bad : {"2027-02-29", "2027-1-5", "tomorrow", "05/01/2027", ""}) {
    const CommandLineResult r = ParseCommandLine({"--date", bad});
    EXPECT_EQ(r.error, std::string("--date needs a real date as YYYY-MM-DD, not '") + bad + "'");
  }
  EXPECT_EQ(ParseCommandLine({"--date"}).error, "--date needs a value");
}

}  // namespace
}  // namespace jig
