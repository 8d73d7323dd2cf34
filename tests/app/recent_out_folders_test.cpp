/*
 * Checks the list of recently used output folders, which is kept in gSettings as one TAB-separated
 * text with the newest first. Adding a folder rewrites that text up to a configured count, single
 * entries are read by index, and the items for the folder box are built from a text passed in. The
 * settings are global, so tests that use them reset them first.
 */
#include "app/recent_out_folders.h"

#include "core/app_settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct AddCase {
  const char* name;
  std::string stored;
  int count;
  std::string folder;
  bool result;
  std::string expected;
};

class RecentOutFoldersTest : public ::testing::TestWithParam<AddCase> {
 protected:
  void SetUp() override { gSettings = AppSettings{}; }
};

// The new folder counts towards the limit: with 3 allowed, "/new/" is followed by two old entries.
// With a limit of 2, only "/1/" and "/2/" are looked at and one of them is kept. An empty folder
// is refused and the text stays unchanged.
TEST_P(RecentOutFoldersTest, AddPutsTheFolderFirst) {
  const AddCase& c = GetParam();
  gSettings.recentOutFolders = c.stored;
  gSettings.outFoldersNumber = static_cast<int8_t>(c.count);
  EXPECT_EQ(AddRecentOutputFolder(c.folder), c.result);
  EXPECT_EQ(gSettings.recentOutFolders, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RecentOutFoldersTest,
    ::testing::Values(
        AddCase{"IntoEmpty", "", 5, "/out/", true, "/out/"},
        AddCase{"NewInFront", "/a/\t/b/", 5, "/c/", true, "/c/\t/a/\t/b/"},
        AddCase{"LetterCaseMatchMovesAndTakesNewCase", "/c/out/\t/d/x/", 5, "/C/Out/", true,
                "/C/Out/\t/d/x/"},
        AddCase{"ExistingMovesToFront", "/a/\t/b/\t/c/", 5, "/c/", true, "/c/\t/a/\t/b/"},
        AddCase{"CapKeepsTwoOldOfFive", "/1/\t/2/\t/3/\t/4/\t/5/", 3, "/new/", true,
                "/new/\t/1/\t/2/"},
        AddCase{"OnlyFirstCountLookedAt", "/1/\t/2/\t/new/\t/4/", 2, "/new/", true, "/new/\t/1/"},
        AddCase{"EmptyFieldsVanish", "\t /a/ \t\t/b/", 5, "/c/", true, "/c/\t/a/\t/b/"},
        AddCase{"NonAsciiCaseFolds", "/Ä/", 5, "/ä/", true, "/ä/"},
        AddCase{"EmptyFolderRefused", "/a/", 5, "", false, "/a/"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RecentOutFolderEntries, FieldsAreTrimmedAndMissingOnesEmpty) {
  gSettings = AppSettings{};
  gSettings.recentOutFolders = " /a/ \t/b/";
  EXPECT_EQ(GetRecentOutFolder(0), "/a/");
  EXPECT_EQ(GetRecentOutFolder(1), "/b/");
  EXPECT_EQ(GetRecentOutFolder(2), "");
  // Indexes outside the list, negative ones included, give an empty text.
  EXPECT_EQ(GetRecentOutFolder(-1), "");
}

TEST(OutputFolderItems, ShowsTheFirstCountEntriesAndSelectsTheExactMatch) {
  // A stored text may hold more than a lowered "Out Folders Number" allows until the next add.
  OutputFolderItems items = ListOutputFolderItems("/a/\t\t/b/\t/c/\t/d/", 3, "/b/");
  // The limit of 3 covers the fields "/a/", the empty one and "/b/". The empty field uses up a
  // place but is not shown, so two items remain.
  EXPECT_EQ(items.items, (std::vector<std::string>{"/a/", "/b/"}));
  EXPECT_EQ(items.selected, 1);

  // A job folder that differs in letter case only selects the first item.
  items = ListOutputFolderItems("/a/\t/B/", 5, "/b/");
  EXPECT_EQ(items.items.size(), 2u);
  EXPECT_EQ(items.selected, 0);

  EXPECT_TRUE(ListOutputFolderItems("", 5, "").items.empty());
}

}  // namespace
