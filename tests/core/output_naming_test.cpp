#include "core/output_naming.h"

#include <gtest/gtest.h>

#include <ctime>
#include <regex>
#include <set>

#include "core/app_settings.h"
#include "core/conversion_job.h"

namespace {

class OutputNamingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedJob_ = gJob;
    savedSettings_ = gSettings;
    gJob.currentFile = "/in/MyIcon.ico";
    gJob.target.extension = "png";
    gJob.target.bitsPerPixel = 24;
    gJob.imageWidth = 48;
    gJob.imageHeight = 32;
    gJob.frameNumber = 2;
    gJob.randomNumber = 42;
    gJob.counter = 3;
    // Both folders end in a slash, and the expected paths are these strings joined as they are.
    gJob.outputFolder = "/out/";
    gJob.relativeSubfolder = "sub/";
    gSettings.filenameMask = "%filename%.%ext%";
    gSettings.keepSubfolders = 0;
  }
  void TearDown() override {
    gJob = savedJob_;
    gSettings = savedSettings_;
  }
  ConversionJob savedJob_;
  AppSettings savedSettings_;
};

TEST_F(OutputNamingTest, MasksBuildNames) {
  struct Case {
    const char* mask;
    const char* input;
    const char* expected;
  };
  // An empty mask acts as "%filename%.%ext%". Literal mask text comes out in lower case while
  // inserted values keep the case asked for: "Copy_" gives "copy_", but MyIcon under [U] gives
  // MYICON. [T] raises the first letter and lowers the rest, and has to cope with the empty stem
  // of ".ico".
  const Case cases[] = {
      {"%filename%.%ext%", "/in/MyIcon.ico", "MyIcon.png"},
      {"", "/in/MyIcon.ico", "MyIcon.png"},
      {"Copy_%FILENAME[U]%_%N%.%EXT[T]%", "/in/MyIcon.ico", "copy_MYICON_00003.Png"},
      {"%filename[l]%-%ext[u]%", "/in/MyIcon.ico", "myicon-PNG"},
      {"%filename[t]%.%ext%", "/in/myICON.ico", "Myicon.png"},
      {"%filename[t]%.%ext%", "/in/x.ico", "X.png"},
      {"%filename[t]%.%ext%", "/in/.ico", ".png"},
      {"%filename%", "/in/icon.old.ico", "icon.old"},
      {"%bpp%_%width%x%height%_%frame%_%rnd%.%ext%", "/in/a.ico", "24_48x32_2_00042.png"},
      {"%filename%%filename%.%ext%", "/in/a.ico", "aa.png"},
      {"%unknown%.%ext%", "/in/a.ico", "%unknown%.png"},
      // A value holding a later token has it replaced too; an earlier one stays.
      {"%filename%.%ext%", "/in/a%n%b.ico", "a00003b.png"},
      {"%filename%.%ext%", "/in/a%filename%b.ico", "a%filename%b.png"},
      // Non-ASCII names change case by code point.
      {"%filename[u]%", "/in/\xC3\xA9t\xC3\xA9.ico", "\xC3\x89T\xC3\x89"},
      {"%filename[t]%", "/in/\xC3\x89T\xC3\x89.ico", "\xC3\x89t\xC3\xA9"},
  };
  for (const Case& c : cases) {
    gSettings.filenameMask = c.mask;
    gJob.currentFile = c.input;
    EXPECT_EQ(BuildOutputName(), c.expected) << c.mask << " / " << c.input;
  }
}

TEST_F(OutputNamingTest, FiveCharacterNumbers) {
  // Short numbers are padded with zeros on the left and long ones lose their last digits, so
  // 123456 gives 12345. Different numbers can therefore give the same text, as 10000 and 100000
  // do.
  const std::pair<int32_t, const char*> cases[] = {
      {7, "00007"}, {42, "00042"}, {99999, "99999"}, {100000, "10000"}, {123456, "12345"}};
  for (const auto& [value, text] : cases) {
    gJob.randomNumber = value;
    gJob.counter = value;
    EXPECT_EQ(ReplaceFilenameToken("%rnd%", "%rnd%"), text);
    EXPECT_EQ(ReplaceFilenameToken("%N%", "%n%"), text);
  }
}

TEST_F(OutputNamingTest, ReplaceIgnoresCaseAndUnknownTokens) {
  EXPECT_EQ(ReplaceFilenameToken("%EXT%-%Ext%-%ext%", "%ext%"), "png-png-png");
  EXPECT_EQ(ReplaceFilenameToken("abc %foo%", "%foo%"), "abc %foo%");
  EXPECT_EQ(ReplaceFilenameToken("no token", "%ext%"), "no token");
}

TEST_F(OutputNamingTest, DateTokensReadTheLocalClock) {
  // The clock may tick while the tokens are read one by one, so the text may match the time taken
  // before or the time taken after. %mm% is the month and %ii% the minute.
  time_t before = time(nullptr);
  std::string text = ReplaceFilenameToken("%yyyy%", "%yyyy%");
  for (const char* token : {"%mm%", "%dd%", "%hh%", "%ii%", "%ss%"}) {
    text += "-" + ReplaceFilenameToken(token, token);
  }
  time_t after = time(nullptr);
  auto format = [](time_t t) {
    struct tm local {};
    localtime_r(&t, &local);
    char buffer[32];
    strftime(buffer, sizeof buffer, "%Y-%m-%d-%H-%M-%S", &local);
    return std::string(buffer);
  };
  EXPECT_TRUE(text == format(before) || text == format(after)) << text;
}

TEST_F(OutputNamingTest, PathsFollowKeepSubfolders) {
  EXPECT_EQ(MakeOutputPath(), "/out/MyIcon.png");
  gSettings.keepSubfolders = 1;
  EXPECT_EQ(MakeOutputPath(), "/out/sub/MyIcon.png");
  std::string temp = MakeTempOutputPath();
  // The temporary file goes into the same folder as the final one, here with the subfolder still
  // kept, and has the target's extension. The run of a to j is the date value, followed by five
  // random letters.
  EXPECT_TRUE(std::regex_match(temp, std::regex("/out/sub/glintrove[a-j]+[a-z]{5}\\.png"))) << temp;
}

TEST_F(OutputNamingTest, NamesThatClimbOutOfTheOutputFolderAreTold) {
  struct Case {
    const char* path;
    bool stays;
  };
  const Case cases[] = {
      {"/out/sub/a.png", true},        {"/out/sub/deeper/a.png", true},
      {"/out/sub/..png", true},        {"/out/sub/a..b/...png", true},
      {"/out/sub/../a.png", false},    {"/out/sub/x/../../a.png", false},
      {"/out/sub/x/..", false},        {"/out/sub/..", false},
      {"/out/sub//tmp/a.png", false},  {"/out/sub/", false},
      // Outside the folder altogether, or in its parent's part of the path.
      {"/elsewhere/a.png", false},     {"/out/a.png", false},
  };
  gSettings.keepSubfolders = 1;
  for (const Case& c : cases) EXPECT_EQ(StaysInOutputFolder(c.path), c.stays) << c.path;
  // The folder's own dots are the user's choice, not the mask's.
  gJob.outputFolder = "/home/me/../out/";
  gSettings.keepSubfolders = 0;
  EXPECT_TRUE(StaysInOutputFolder("/home/me/../out/a.png"));
}

TEST_F(OutputNamingTest, UniqueNamesSpellTheDateValue) {
  int32_t before = NowDateValue();
  std::string a = MakeUniqueName("p", ".s");
  std::string b = MakeUniqueName("p", ".s");
  int32_t after = NowDateValue();
  // Spells each decimal digit as a letter, 0 as a to 9 as j, so 407 would read "eah".
  auto letters = [](int32_t d) {
    std::string out;
    for (char c : std::to_string(d)) out += static_cast<char>('a' + (c - '0'));
    return out;
  };
  for (const std::string& name : {a, b}) {
    // One character of prefix, the date letters, five random letters and two characters of suffix;
    // the cuts below rely on this layout.
    ASSERT_EQ(name.size(), 1 + letters(before).size() + 5 + 2) << name;
    std::string date = name.substr(1, name.size() - 1 - 5 - 2);
    EXPECT_TRUE(date == letters(before) || date == letters(after)) << name;
    EXPECT_EQ(name.substr(name.size() - 2), ".s");
    for (char c : name.substr(name.size() - 7, 5)) EXPECT_TRUE(c >= 'a' && c <= 'z');
  }
  // Many names drawn in one second are not all alike: the last five letters are random.
  std::set<std::string> names;
  // With an empty prefix, cutting ten characters removes the date letters of a ten-digit value.
  // Otherwise a change of second alone could make the names differ.
  for (int i = 0; i < 20; ++i) names.insert(MakeUniqueName("", "").substr(10));
  EXPECT_GT(names.size(), 1u);
}

}  // namespace
