#include "platform/paths.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PathsTest, TheTwoReadingsOfAnExtension) {
  struct Case {
    const char* path;
    const char* afterLastDot;
    const char* unlessHiddenOrBlank;
  };
  const Case cases[] = {
      {"/icons/pic.ico", "ico", "ico"},
      {"pic.ICO", "ICO", "ICO"},
      {"/my icons", "", ""},
      {"/icons/", "", ""},
      {"/my.icons", "icons", "icons"},
      {"/icons/.hidden", "hidden", ""},
      {".hidden", "hidden", ""},
      {"/a.b/c", "", ""},
      {"a.tar.gz", "gz", "gz"},
      {"./icons", "", ""},
      {"../icons", "", ""},
      {"pic.", "", ""},
      {"/x/my pic.ico", "ico", "ico"},
      {"/x/pic. ico", " ico", ""},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ExtensionAfterLastDot(c.path), c.afterLastDot) << c.path;
    EXPECT_EQ(ExtensionUnlessHiddenOrBlank(c.path), c.unlessHiddenOrBlank) << c.path;
  }
}

TEST(PathsTest, StrippingRemovesWhatExtensionAfterLastDotReads) {
  EXPECT_EQ(StripExtensionAfterLastDot("icon.old.ico"), "icon.old");
  EXPECT_EQ(StripExtensionAfterLastDot("icon"), "icon");
  EXPECT_EQ(StripExtensionAfterLastDot(""), "");
  EXPECT_EQ(StripExtensionAfterLastDot(".ico"), "");
}

}  // namespace
