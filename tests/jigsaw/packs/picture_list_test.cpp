#include "jigsaw/packs/picture_list.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/io/base64.h"
#include "engine/io/image_codec.h"
#include "jigsaw/packs/picture_cache.h"

namespace jig {
namespace {

TEST(PictureList, SplitsAtEverySemicolonAndDropsOnlyAnEmptyLastPiece) {
  struct Case {
    std::string text;
    std::vector<std::string> entries;
  };
  const std::vector<Case> cases = {
      {"a;b;c;", {"a", "b", "c"}},
      {"a;b;c", {"a", "b", "c"}},
      {"a;;b", {"a", "", "b"}},
      {"a;b;c; \r\n", {"a", "b", "c"}},
      {" a ; b\n;c", {" a ", " b\n", "c"}},  // trimmed only right before the request
      {"a; ;b;", {"a", " ", "b"}},
      {"", {}},
      {";", {""}},
      {";;", {"", ""}},
      {"\n", {}},
      {"only", {"only"}},
  };
  for (const Case& c : cases) EXPECT_EQ(ParsePictureList(c.text), c.entries) << '"' << c.text << '"';
}

TEST(PictureList, AHugeListIsCutWithAWarning) {
  LogCapture log;
  const std::string text(kMaxPictureListEntries * 2, ';');
  EXPECT_EQ(ParsePictureList(text).size(), kMaxPictureListEntries);
  EXPECT_TRUE(log.ContainsAny("entries; the rest are left out"));
}

TEST(PictureList, TrimAndStamp) {
  EXPECT_EQ(TrimAddress("  \thttp://a/b.jpg\r\n "), "http://a/b.jpg");
  EXPECT_EQ(TrimAddress(" \n "), "");
  EXPECT_EQ(TrimAddress("http://a/b c.jpg"), "http://a/b c.jpg");
  EXPECT_EQ(ListRequestUrl("http://h/list.txt", 0), "http://h/list.txt?t=0");
  EXPECT_EQ(ListRequestUrl("http://h/list?v=2", 999), "http://h/list?v=2?t=999");
}

TEST(PictureList, LoggedAddressesLeaveOutCredentials) {
  EXPECT_EQ(AddressForLog("https://me:s3cret@pics.example/a.jpg"), "https://pics.example/a.jpg");
  EXPECT_EQ(AddressForLog("http://token@h:8080/a.jpg?x=1"), "http://h:8080/a.jpg?\u2026");
  EXPECT_EQ(AddressForLog("https://h/a.jpg?token=s3cret&size=2#top"), "https://h/a.jpg?\u2026");
  EXPECT_EQ(AddressForLog("https://h?token=s3cret@x"), "https://h?\u2026");
  EXPECT_EQ(AddressForLog("http://h/a@b.jpg"), "http://h/a@b.jpg");
  EXPECT_EQ(AddressForLog("http://h/a.jpg"), "http://h/a.jpg");
  EXPECT_EQ(AddressForLog("no scheme@all"), "no scheme@all");
  EXPECT_EQ(AddressForLog(""), "");
}

TEST(PictureCache, DecodingRefusesWhatIsNotACachedPicture) {
  const Texture picture(16, 24, Rgba8{90, 120, 200, 255});
  auto text = EncodeCachedPicture(picture);
  ASSERT_TRUE(text);
  auto back = DecodeCachedPicture(*text);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Width(), 16);
  EXPECT_EQ(back->Height(), 24);

  std::string truncated = *text;
  truncated.resize(truncated.size() / 2 / 4 * 4);
  for (const std::string& bad : {std::string(), std::string("%%%"), std::string("AAA"), *text + "=",
                                 Base64Encode(std::vector<uint8_t>{1, 2, 3, 4}), truncated}) {
    EXPECT_FALSE(DecodeCachedPicture(bad).Ok()) << bad.substr(0, 20);
  }
}

TEST(PictureCache, LargePicturesAreScaledToTheSideTheBoardNeeds) {
  struct Case {
    int width, height;
    bool png;
    int wantWidth, wantHeight;
  };
  const std::vector<Case> cases = {
      {5000, 4000, false, kMaxPictureSide, kMaxPictureSide * 4 / 5},  // a camera photo, scaled in the decoder
      {3000, 8192, false, 3000 * kMaxPictureSide / 8192 + 1, kMaxPictureSide},
      {2400, 1600, true, kMaxPictureSide, kMaxPictureSide * 2 / 3},
      {720, 1080, false, 720, 1080},  // already the board's size: untouched
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    Texture picture(c.width, c.height, Rgba8{30, 140, 220, 255});
    const auto bytes = c.png ? EncodePng(picture) : EncodeJpeg(picture, 60);
    ASSERT_TRUE(bytes);
    const auto decoded = DecodePictureBytes(*bytes);
    ASSERT_TRUE(decoded) << decoded.Error();
    EXPECT_NEAR(decoded->Width(), c.wantWidth, 1);
    EXPECT_NEAR(decoded->Height(), c.wantHeight, 1);
    const Rgba8 middle = decoded->GetPixel(decoded->Width() / 2, decoded->Height() / 2);
    EXPECT_NEAR(middle.b, 220, 6);
  }
  // Past the decoder's own limit it is still an error, not a crash. The encoder refuses such a
  // picture too, so its header is made to claim the width.
  auto tooWide = EncodePng(Texture(8192, 4, Rgba8{1, 1, 1, 255}));
  ASSERT_TRUE(tooWide) << tooWide.Error();
  const uint32_t width = 8200;  // IHDR's width, big-endian, after the signature, length and type
  for (int i = 0; i < 4; ++i) (*tooWide)[16 + i] = static_cast<uint8_t>(width >> (24 - 8 * i));
  EXPECT_FALSE(DecodePictureBytes(*tooWide).Ok());
}

}  // namespace
}  // namespace jig
