// The browser build's command line: the page address's query read as options, each value one
// argument, percent escapes decoded, the page's own `lang` left out.
#include "app/url_query_args.h"

#include <gtest/gtest.h>

#include "app/command_line.h"

namespace jig {
namespace {

using Args = std::vector<std::string>;

TEST(UrlQueryArgs, ReadsTheQueryAsOptions) {
  struct Case {
    const char* query;
    Args args;
  };
  const Case cases[] = {
      {"", {}},
      {"?", {}},
      {"?scene=2&seed=7", {"--scene", "2", "--seed", "7"}},
      {"scene=2", {"--scene", "2"}},  // without the question mark
      {"?driver&scene=0", {"--driver", "--scene", "0"}},
      {"?lang=de&scene=1", {"--scene", "1"}},
      {"?pictures=http%3A%2F%2F127.0.0.1%3A8080%2Flist.json", {"--pictures", "http://127.0.0.1:8080/list.json"}},
      {"?photo=my+photo%2Ejpg", {"--photo", "my photo.jpg"}},
      {"?scene=2&&seed=3&", {"--scene", "2", "--seed", "3"}},  // empty pairs
      {"?scene=2#top", {"--scene", "2"}},                      // the fragment is no part of it
      {"?seed=%zz%4", {"--seed", "%zz%4"}},                    // broken escapes stay as written
      {"?pictures=a%26scene%3D3", {"--pictures", "a&scene=3"}},  // an escaped & is data, not a new option
      {"?=5", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ArgsFromUrlQuery(c.query), c.args) << c.query;
  }
}

TEST(UrlQueryArgs, TheGamesParserJudgesWhatTheQueryAsks) {
  const CommandLineResult good = ParseCommandLine(ArgsFromUrlQuery("?scene=2&seed=7"));
  EXPECT_TRUE(good.error.empty()) << good.error;
  EXPECT_EQ(good.options.scene, 2);
  EXPECT_EQ(good.options.seed, 7u);
  // A value that looks like an option stays the value of its key.
  EXPECT_FALSE(ParseCommandLine(ArgsFromUrlQuery("?scene=--headless")).error.empty());
  EXPECT_FALSE(ParseCommandLine(ArgsFromUrlQuery("?no-such-option=1")).error.empty());
}

}  // namespace
}  // namespace jig
