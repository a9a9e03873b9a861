/*
 * Checks loading, merging, reading and describing JSON settings. The fixture writes small files
 * into a temporary folder, Settings::Load or MergeText reads them, and the typed getters show
 * which value won. A LogCapture around a call records its messages, because many rules here are
 * about what must be logged, what must stay silent and which secrets must not appear.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/core/log.h"
#include "engine/io/settings.h"
#include "support/temp_dir.h"

namespace jig {
namespace {

// The defaults are built from these two constants and the leak checks search for the same
// constants, so the text looked for is exactly the text that was written.
constexpr const char* kSdkKey = "QWERTYsdkkey_0123456789_abcdefghij";
constexpr const char* kAnalyticsKey = "0123456789abcdef0123456789abcdef";

// Raw string pieces are joined around the two keys. The first piece is wrapped in std::string
// because two character pointers cannot be added with +. The nested objects give the merge tests
// something to keep at more than one depth.
const std::string kDefaults = std::string(R"({
  "ads": {"sdkKey": ")") + kSdkKey +
                              R"(", "interstitialId": "00112233aabbccdd", "failLoads": false,
          "retry": {"seconds": 2.5, "max": 3}},
  "analytics": {"amplitude": {"apiKey": ")" +
                              kAnalyticsKey + R"("}},
  "jigsaw": {"listUrl": "https://pictures.example/list.txt"},
  "window": {"width": 540, "height": 960},
  "tags": ["a", "b"]
})";

// Gives each test its own temporary folder and the log searches the tests share.
class IoSettings : public ::testing::Test {
 protected:
  // Binary mode keeps the bytes as given, which matters for the invalid UTF-8 case. The unnamed
  // stream closes at the end of its statement, so the content is on disk before the path is
  // returned.
  std::filesystem::path Write(const std::string& name, const std::string& text) {
    const auto path = dir.Path() / name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  // The level must match exactly: the same text logged as an error would not count as the expected
  // warning.
  bool LogMentions(const LogCapture& log, const std::string& text, LogLevel level) const {
    for (const LogLine& line : log.Lines()) {
      if (line.level == level && line.text.find(text) != std::string::npos) return true;
    }
    return false;
  }
  // Looks at every line whatever its level, since a key must not slip out in a debug message
  // either.
  bool LogLeaksSecrets(const LogCapture& log) const {
    for (const LogLine& line : log.Lines()) {
      if (line.text.find(kSdkKey) != std::string::npos || line.text.find(kAnalyticsKey) != std::string::npos) {
        return true;
      }
    }
    return false;
  }
  test::TempDir dir;
};

TEST_F(IoSettings, UserFileMergesOverDefaultsObjectByObject) {
  const auto defaults = Write("defaults.json", kDefaults);
  // Each top-level entry shows a different merge rule: "ads" is object over object and merges,
  // "window" is a number over an object, "tags" is an array over an array, and "extra" has no
  // default at all.
  const auto user = Write("user.json", R"({"ads": {"failLoads": true, "retry": {"max": 9}},
                                          "window": 5, "tags": ["c"], "extra": {"on": true}})");
  const Settings settings = Settings::Load(defaults, user);
  EXPECT_EQ(settings.GetString("ads.sdkKey"), kSdkKey);           // kept from the defaults
  EXPECT_TRUE(settings.GetBool("ads.failLoads"));                 // user wins
  EXPECT_EQ(settings.GetInt("ads.retry.max"), 9);                 // nested user value wins
  EXPECT_FLOAT_EQ(settings.GetFloat("ads.retry.seconds"), 2.5f);  // nested default survives
  EXPECT_EQ(settings.GetInt("window"), 5);                        // a user value replaces an object
  EXPECT_FALSE(settings.Has("window.width"));
  EXPECT_EQ(settings.Values()["tags"], nlohmann::json::array({"c"}));  // arrays are replaced, not merged
  EXPECT_TRUE(settings.GetBool("extra.on"));
}

TEST_F(IoSettings, TypedGettersFallBackOnAbsenceAndWrongTypes) {
  Settings settings;
  // "whole" is 3.0, which reads as the int 3, while 1.5 has a fraction. 1e20 and 4294967296, which
  // is 2 to the power 32, do not fit a 32-bit int.
  ASSERT_TRUE(settings.MergeText(R"({"s": "text", "i": 7, "f": 1.5, "whole": 3.0, "b": true, "neg": -4,
                                     "huge": 1e20, "big": 4294967296, "o": {"x": 1}})",
                                 "inline"));
  // Starts after the merge, so the lines it holds come from the getters alone.
  LogCapture log;
  EXPECT_EQ(settings.GetString("missing", "dflt"), "dflt");
  EXPECT_EQ(settings.GetInt("o.y", 11), 11);
  EXPECT_EQ(settings.GetInt("s.deeper", 12), 12);  // a path through a non-object
  EXPECT_TRUE(log.Lines().empty()) << "absent values are normal, not warnings";

  EXPECT_EQ(settings.GetInt("i"), 7);
  EXPECT_EQ(settings.GetInt("neg"), -4);
  EXPECT_EQ(settings.GetInt("whole"), 3);
  // Integers widen to float without complaint; only the lossy direction is refused.
  EXPECT_FLOAT_EQ(settings.GetFloat("i"), 7.0f);
  EXPECT_FLOAT_EQ(settings.GetFloat("f"), 1.5f);
  EXPECT_TRUE(settings.GetBool("b"));
  EXPECT_EQ(settings.GetString("s"), "text");

  // All getters run while this array is being filled, so their warnings are already in the log
  // when the loop searches it. Each fallback differs from the stored value, which makes a true
  // flag mean that the fallback was really returned.
  const std::pair<bool, const char*> wrong[] = {
      {settings.GetInt("f", -1) == -1, "f"},       {settings.GetInt("huge", -1) == -1, "huge"},
      {settings.GetInt("big", -1) == -1, "big"},   {settings.GetInt("s", -1) == -1, "s"},
      {settings.GetString("i", "d") == "d", "i"},  {settings.GetBool("i", false) == false, "i"},
      {settings.GetFloat("b", 9.0f) == 9.0f, "b"}, {settings.GetString("o", "d") == "d", "o"},
  };
  for (const auto& [fellBack, path] : wrong) {
    EXPECT_TRUE(fellBack) << path;
    // The quotes around the path are part of the search. Without them a path such as "i" would be
    // found inside almost any word of a message.
    EXPECT_TRUE(LogMentions(log, std::string("\"") + path + "\"", LogLevel::Warning)) << path;
  }
}

TEST_F(IoSettings, MalformedFilesAreLoggedByNameAndIgnored) {
  const auto defaults = Write("defaults.json", kDefaults);
  struct Case {
    const char* name;
    std::string text;
  };
  // The first two texts carry the key inside broken JSON, so a parser message that quotes its
  // input would leak it. "[1, 2, 3]" and "42" are valid JSON but have no object at the root. The
  // last one is a valid object whose only fault is its depth of 80 levels.
  const Case cases[] = {
      {"truncated.json", std::string(R"({"ads": {"sdkKey": ")") + kSdkKey},
      {"trailing-comma.json", std::string(R"({"ads": {"sdkKey": ")") + kSdkKey + "\",}}"},
      {"array.json", "[1, 2, 3]"},
      {"number.json", "42"},
      {"empty.json", ""},
      {"bad-utf8.json", "{\"a\": \"\xff\xfe\"}"},
      {"deep.json", std::string(100, '[') + std::string(100, ']')},
      {"deep-object.json",
       [] {
         // Builds 80 nested objects around the number 1, with as many closing braces as opening
         // ones, so that the text is well formed.
         std::string text;
         for (int i = 0; i < 80; ++i) text += "{\"a\":";
         return text + "1" + std::string(80, '}');
       }()},
  };
  for (const Case& c : cases) {
    const auto user = Write(c.name, c.text);
    // A new capture for each case keeps the warning of one file from satisfying the check of the
    // next.
    LogCapture log;
    const Settings settings = Settings::Load(defaults, user);
    EXPECT_TRUE(LogMentions(log, user.string(), LogLevel::Warning)) << c.name;
    EXPECT_FALSE(LogLeaksSecrets(log)) << c.name;
    EXPECT_EQ(settings.GetString("ads.sdkKey"), kSdkKey) << c.name;  // defaults kept
    EXPECT_EQ(settings.GetInt("window.width"), 540) << c.name;
  }

  LogCapture log;
  // Here the defaults are the broken file and no user file exists, so nothing is loaded and the
  // getter's own fallback, 1080, comes back instead of the 540 seen above.
  const Settings broken = Settings::Load(Write("broken-defaults.json", "{nope"), dir.Path() / "absent.json");
  EXPECT_TRUE(LogMentions(log, "broken-defaults.json", LogLevel::Warning));
  EXPECT_EQ(broken.GetInt("window.width", 1080), 1080);
}

TEST_F(IoSettings, MissingUserFileIsSilentMissingDefaultsAreNot) {
  const auto defaults = Write("defaults.json", kDefaults);
  {
    // The inner scope ends this capture before the second one starts, so the silent case and the
    // warned case are judged apart.
    LogCapture log;
    const Settings settings = Settings::Load(defaults, dir.Path() / "no-user-file.json");
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(settings.GetInt("window.height"), 960);
  }
  LogCapture log;
  const Settings settings = Settings::Load(dir.Path() / "no-defaults.json", dir.Path() / "no-user-file.json");
  EXPECT_TRUE(LogMentions(log, "no-defaults.json", LogLevel::Warning));
  EXPECT_EQ(settings.GetString("jigsaw.listUrl", "fallback"), "fallback");
}

TEST_F(IoSettings, ANamedSettingsFileThatIsMissingOrNotAFileIsNamedAndTheDefaultsKept) {
  const auto defaults = Write("defaults.json", kDefaults);
  std::filesystem::create_directories(dir.Path() / "a-folder.json");
  struct Case {
    std::filesystem::path user;
    // Passed as the third argument of Load; true stands for a file that was asked for by name. A
    // missing file is worth a warning only then, while a folder in its place is reported in both
    // cases.
    bool named;
    const char* said;  // nullptr: nothing to say
  } cases[] = {
      {dir.Path() / "typo.json", true, "does not exist"},
      {dir.Path() / "a-folder.json", true, "is not a file"},
      {dir.Path() / "a-folder.json", false, "is not a file"},
      {dir.Path() / "typo.json", false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.user.string() + (c.named ? " named" : " default"));
    LogCapture log;
    const Settings settings = Settings::Load(defaults, c.user, c.named);
    EXPECT_EQ(settings.GetInt("window.height"), 960);
    if (c.said == nullptr) {
      EXPECT_TRUE(log.Lines().empty());
    } else {
      // Must be an ASSERT: the lines below index Lines()[0], which would be out of range on an
      // empty log.
      ASSERT_EQ(log.Lines().size(), 1u);
      EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
      EXPECT_NE(log.Lines()[0].text.find(c.user.string()), std::string::npos);
      EXPECT_NE(log.Lines()[0].text.find(c.said), std::string::npos) << log.Lines()[0].text;
    }
  }
}

TEST_F(IoSettings, DescribeHidesSecretsByNameAndByMark) {
  Settings settings;
  ASSERT_TRUE(settings.MergeText(kDefaults, "defaults"));
  // "token", "password" and "mySecretThing" are recognised by their names. "credentials.user" is
  // not expected to be, which is why it is marked by hand below.
  ASSERT_TRUE(settings.MergeText(R"({"backend": {"token": "tok-123", "password": "pw-456"},
                                     "credentials": {"user": "u-789"}, "mySecretThing": "s-000"})",
                                 "more"));
  // Marking a parent covers everything below it, so "credentials.user" becomes secret too, and
  // Describe shows the whole object as one "<hidden>" string.
  settings.MarkSecret("credentials");
  EXPECT_TRUE(settings.IsSecret("ads.sdkKey"));
  EXPECT_TRUE(settings.IsSecret("analytics.amplitude.apiKey"));
  EXPECT_TRUE(settings.IsSecret("credentials.user"));
  EXPECT_FALSE(settings.IsSecret("ads.interstitialId"));
  EXPECT_FALSE(settings.IsSecret("jigsaw.listUrl"));

  const std::string text = settings.Describe();
  // Searches the entire text, so a secret would be found even if it were printed under another
  // key.
  for (const char* secret : {kSdkKey, kAnalyticsKey, "tok-123", "pw-456", "u-789", "s-000"}) {
    EXPECT_EQ(text.find(secret), std::string::npos) << secret << " in " << text;
  }
  EXPECT_NE(text.find("<hidden>"), std::string::npos);
  EXPECT_NE(text.find("00112233aabbccdd"), std::string::npos);  // ordinary values stay readable
  EXPECT_NE(text.find("pictures.example"), std::string::npos);
  // The description has to remain valid JSON with its types intact: the width comes back as the
  // number 540, not as text.
  const auto shown = nlohmann::json::parse(text);
  EXPECT_EQ(shown["ads"]["sdkKey"], "<hidden>");
  EXPECT_EQ(shown["credentials"], "<hidden>");
  EXPECT_EQ(shown["window"]["width"], 540);
  // The getters still give the real value to the code that needs it.
  EXPECT_EQ(settings.GetString("ads.sdkKey"), kSdkKey);
}

}  // namespace
}  // namespace jig
