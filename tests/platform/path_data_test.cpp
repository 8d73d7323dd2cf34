#include "platform/path_data.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct PathCase {
  const char* data;
  std::vector<PathPolygon> want;
};

void ExpectPolygons(const std::vector<PathPolygon>& want, const std::vector<PathPolygon>& got) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t p = 0; p < want.size(); ++p) {
    ASSERT_EQ(got[p].size(), want[p].size()) << "polygon " << p;
    for (size_t i = 0; i < want[p].size(); ++i) {
      // Exact: the numbers are read at double precision, as the drawing wants them.
      EXPECT_EQ(got[p][i].x, want[p][i].x) << "polygon " << p << " point " << i;
      EXPECT_EQ(got[p][i].y, want[p][i].y) << "polygon " << p << " point " << i;
    }
  }
}

TEST(PathDataTest, ReadsMovesLinesAndNumbers) {
  const PathCase cases[] = {
      {"M 0.1 2.75 L 3 4 Z", {{{0.1, 2.75}, {3, 4}}}},
      {"M1,2l3,4", {{{1, 2}, {4, 6}}}},                       // commas, letters touching numbers
      {"M 2 2 l --4 0 l +-1 .5", {{{2, 2}, {6, 2}, {5, 2.5}}}},  // each '-' flips the sign
      {"M 1.5.5 L 5. 0", {{{1.5, 0.5}, {5, 0}}}},              // a second '.' starts a number
      {"M 0 0 1 1 Z M 9 9", {{{0, 0}, {1, 1}}, {{9, 9}}}},     // pairs after a move are lines
      {"\tM 1 1\r\nL 2 2 ", {{{1, 1}, {2, 2}}}},
  };
  for (const PathCase& c : cases) {
    SCOPED_TRACE(c.data);
    std::vector<PathPolygon> got;
    ASSERT_TRUE(ParsePathData(c.data, &got));
    ExpectPolygons(c.want, got);
  }
}

TEST(PathDataTest, RefusesWhatItCannotRead) {
  for (const char* data : {"M 1 x", "M 1", "M . 1", "M - 1", "M 1e2 0", "Q 1 2 3 4", "M 0 0 Z 1 1"}) {
    std::vector<PathPolygon> got;
    EXPECT_FALSE(ParsePathData(data, &got)) << data;
  }
}

}  // namespace
