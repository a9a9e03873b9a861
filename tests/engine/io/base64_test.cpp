#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/io/base64.h"

namespace jig {
namespace {

std::vector<uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

TEST(IoBase64, MatchesRfc4648Vectors) {
  const std::pair<const char*, const char*> vectors[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
  };
  for (const auto& [plain, encoded] : vectors) {
    EXPECT_EQ(Base64Encode(Bytes(plain)), encoded) << plain;
    const auto decoded = Base64Decode(encoded);
    ASSERT_TRUE(decoded.Ok()) << encoded << ": " << decoded.Error();
    EXPECT_EQ(*decoded, Bytes(plain)) << encoded;
  }
}

TEST(IoBase64, UsesTheStandardAlphabetForHighBits) {
  const std::vector<uint8_t> bytes = {0xFB, 0xFF, 0xBF, 0x00, 0x10, 0x83};
  EXPECT_EQ(Base64Encode(bytes), "+/+/ABCD");
  EXPECT_EQ(*Base64Decode("+/+/ABCD"), bytes);
}

TEST(IoBase64, RoundTripsEveryLengthOfRandomBytes) {
  std::mt19937 random(7);
  for (size_t length = 0; length < 300; ++length) {
    std::vector<uint8_t> bytes(length);
    for (uint8_t& b : bytes) b = static_cast<uint8_t>(random());
    const std::string text = Base64Encode(bytes);
    EXPECT_EQ(text.size() % 4, 0u);
    EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos);
    const auto back = Base64Decode(text);
    ASSERT_TRUE(back.Ok()) << back.Error();
    EXPECT_EQ(*back, bytes) << length;
  }
}

TEST(IoBase64, RejectsMalformedText) {
  const char* bad[] = {
      "Zg=",       // wrong length
      "Zm9",       // wrong length, no padding
      "Zm9v\n",    // line break
      "Zm 9v",     // space
      "Zm9v!A==",  // character outside the alphabet
      "Zm-_",      // URL-safe alphabet is not ours
      "Z===",      // three padding characters
      "====",      // nothing but padding
      "Zg==Zg==",  // padding in the middle
      "Zm=v",      // padding then data
      "Zh==",      // stray bits after the last byte
      "Zm9=",      // stray bits before a single '='
  };
  for (const char* text : bad) {
    const auto result = Base64Decode(text);
    EXPECT_FALSE(result.Ok()) << '"' << text << '"';
    EXPECT_FALSE(result.Error().empty()) << text;
  }
  const std::string withNul("Zm9v\0AAA", 8);
  EXPECT_FALSE(Base64Decode(withNul).Ok());
}

}  // namespace
}  // namespace jig
