#include "core/progress_text.h"

#include <gtest/gtest.h>

namespace {

TEST(FormatDurationTest, HoursMinutesSecondsAndDays) {
  struct Case {
    int64_t ms;
    const char* expected;
  };
  const int64_t second = 1000, minute = 60 * second, hour = 60 * minute, day = 24 * hour;
  const Case cases[] = {
      {-5000, "00:00:00"},
      {0, "00:00:00"},
      {999, "00:00:00"},
      {1000, "00:00:01"},
      {1999, "00:00:01"},
      {2400 * 10, "00:00:24"},
      {hour + 2 * minute + 3 * second, "01:02:03"},
      {day - 1, "23:59:59"},
      {day + hour + minute + second, "1d:01:01:01"},
      {2 * day + 3 * hour, "2d:03:00:00"},
      // Past 2^31 seconds the count goes on instead of wrapping.
      {100000 * day, "100000d:00:00:00"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatDuration(c.ms), c.expected) << c.ms;
}

TEST(ShortenMiddleTest, KeepsBothEndsAndWholeCharacters) {
  const std::string sixty = "/home/user/pictures/icons/a-rather-long-folder/name/file.ico";
  ASSERT_EQ(sixty.size(), 60u);
  EXPECT_EQ(ShortenMiddle(sixty, 40), sixty.substr(0, 18) + "..." + sixty.substr(42));
  EXPECT_EQ(ShortenMiddle(sixty, 40).size(), 39u);
  EXPECT_EQ(ShortenMiddle(sixty, 41).size(), 41u);
  EXPECT_EQ(ShortenMiddle(sixty, 60), sixty);
  EXPECT_EQ(ShortenMiddle("", 0), "");

  // Ten two-byte characters cut to seven: two at each end, never half a character.
  std::string accents;
  for (int i = 0; i < 10; ++i) accents += "\xC3\xA9";
  EXPECT_EQ(ShortenMiddle(accents, 7), "\xC3\xA9\xC3\xA9...\xC3\xA9\xC3\xA9");
  EXPECT_EQ(ShortenMiddle(accents, 10), accents);
  EXPECT_EQ(CountTextCharacters(accents), 10);
  // A byte that is not UTF-8 is one character of its own.
  EXPECT_EQ(ShortenMiddle("\xFF" "bcdefgh\xFF", 7), "\xFF" "b...h\xFF");
  // No room beyond the dots.
  EXPECT_EQ(ShortenMiddle("abcdef", 2), "...");
}

}  // namespace
