/*
 * Checks that a JPEG decoded with a single target number shrinks only while its width still
 * reaches that number, and that a PNG ignores it.
 */
#include <gtest/gtest.h>

#include "engine/io/image_codec.h"

namespace jig {
namespace {

TEST(ImageCodecReduce, AJpegComesBackAsSmallAsAllowedAndNoSmaller) {
  const std::vector<uint8_t> jpeg = *EncodeJpeg(Texture(1000, 600, {200, 40, 40, 255}), 90);
  struct Case {
    int reduceToward, width, height;
  };
  // Asking for 400 gives 500, since halving again to 250 would fall short. Zero means full size,
  // 5000 does not enlarge, and 1 stops at an eighth, 125.
  for (const Case c : {Case{0, 1000, 600}, Case{1000, 1000, 600}, Case{999, 1000, 600}, Case{500, 500, 300},
                       Case{400, 500, 300}, Case{250, 250, 150}, Case{1, 125, 75}, Case{5000, 1000, 600}}) {
    const auto t = DecodeImage(jpeg, c.reduceToward);
    ASSERT_TRUE(t) << t.Error();
    EXPECT_EQ(t->Width(), c.width) << c.reduceToward;
    EXPECT_EQ(t->Height(), c.height) << c.reduceToward;
    EXPECT_NEAR(t->GetPixel(t->Width() / 2, t->Height() / 2).r, 200, 4);
  }
  // PNGs always come whole.
  const std::vector<uint8_t> png = *EncodePng(Texture(64, 32, {1, 2, 3, 255}));
  EXPECT_EQ(DecodeImage(png, 8)->Width(), 64);
}

}  // namespace
}  // namespace jig
