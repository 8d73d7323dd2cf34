#include "platform/jpeg_writer.h"

#include "support/jpeg_probe.h"

#include <gtest/gtest.h>

namespace {

TEST(JpegWriter, EncodesSizeAndQuality) {
  std::vector<uint32_t> pixels(7 * 5, 0xFF336699u);
  std::string jpeg;
  ASSERT_TRUE(EncodeJpeg(pixels, 7, 5, 90, &jpeg));
  const testutil::JpegFacts facts = testutil::ProbeJpeg(jpeg);
  ASSERT_TRUE(facts.valid);
  EXPECT_EQ(facts.width, 7);
  EXPECT_EQ(facts.height, 5);
  EXPECT_EQ(facts.firstQuantValue, 3);
}

TEST(JpegWriter, RefusesMismatchedOrEmptyPictures) {
  std::string jpeg;
  EXPECT_FALSE(EncodeJpeg(std::vector<uint32_t>(10), 3, 3, 90, &jpeg));
  EXPECT_FALSE(EncodeJpeg({}, 0, 0, 90, &jpeg));
  EXPECT_TRUE(jpeg.empty());
}

}  // namespace
