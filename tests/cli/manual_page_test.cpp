// The manual page is the only reference of the options a user has, so it must follow the
// option table: every option with its words, its default and (for depths) its accepted values,
// every option word, and every file-name token.
#include "cli/option_table.h"
#include "cli/option_words.h"
#include "core/app_settings.h"
#include "core/format_lists.h"
#include "core/output_formats.h"
#include "core/output_naming.h"
#include "platform/text.h"
#include "support/test_util.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One line of roff as it reads: escapes resolved, font changes dropped, the arguments of the
// font macros (.B, .BR, ...) joined as groff joins them.
std::string PlainLine(const std::string& line) {
  // Only a line that starts with a dot is treated as a macro; other lines go straight to the
  // escape loop below. A macro outside the two sets gives empty text, so the words of a .SH
  // heading do not reach the page text.
  std::string text = line;
  bool alternating = false;
  if (!text.empty() && text[0] == '.') {
    const size_t space = text.find(' ');
    // The name starts after the dot, at index 1, so its length is space - 1. A macro without
    // arguments has no space and takes the rest of the line.
    const std::string macro = text.substr(1, space == std::string::npos ? std::string::npos : space - 1);
    static const std::set<std::string> kJoined = {"BR", "RB", "BI", "IB", "IR", "RI"};
    static const std::set<std::string> kSpaced = {"B", "I", "SM"};
    if (!kJoined.count(macro) && !kSpaced.count(macro)) return {};
    // The two-font macros join their arguments without a space, the single-font ones keep the
    // spaces: ".BR \-\-width =N" reads as "--width=N", ".B two words" as "two words".
    alternating = kJoined.count(macro) != 0;
    text = space == std::string::npos ? std::string() : text.substr(space + 1);
  }
  std::string out;
  bool quoted = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // A backslash uses up the character after it, and \f and \( use up one or two more. So
    // "\fB\-i\fR" reads as "-i", and "\(bu" becomes one "*" whichever glyph it names. An unlisted
    // escape leaves its own letter, and a backslash at the very end of the line is copied as it
    // stands.
    if (c == '\\' && i + 1 < text.size()) {
      const char e = text[++i];
      if (e == '-') out += '-';
      else if (e == 'e') out += '\\';
      else if (e == 'f' && i + 1 < text.size()) ++i;  // \fB \fI \fR \fP
      else if (e == '(' && i + 2 < text.size()) out += '*', i += 2;
      else if (e != '&') out += e;
      continue;
    }
    // Quotes group words only for the two-font macros, where they are dropped and keep the spaces
    // inside them: '.BR "a b" c' gives "a bc". Elsewhere they are ordinary text.
    if (c == '"' && alternating) {
      quoted = !quoted;
      continue;
    }
    if (c == ' ' && alternating && !quoted) continue;
    out += c;
  }
  return out;
}

// The tag is the line after .TP, and the body is everything from there to the next macro that ends
// an entry, joined with spaces.
struct Entry {
  std::string tag;
  std::string body;
};

struct Page {
  std::string text;  // everything, as plain text
  std::vector<Entry> entries;
};

// A macro has to fill the line or be followed by a space, so ".TP 8" ends an entry. Font macros
// such as .B are not in the list, which keeps their text in the body.
bool IsEntryEnd(const std::string& line) {
  for (const char* macro : {".TP", ".SH", ".SS", ".PP", ".LP", ".P"}) {
    const std::string m = macro;
    if (line == m || line.rfind(m + " ", 0) == 0) return true;
  }
  return false;
}

Page ReadPage() {
  Page page;
  std::istringstream in(testutil::ReadFileText(testutil::SourcePath("docs/glintrove.1")));
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  // The outer loop also visits the lines already taken into an entry, so tags and bodies are part
  // of page.text as well.
  for (size_t i = 0; i < lines.size(); ++i) {
    page.text += PlainLine(lines[i]) + "\n";
    // A .TP on the last line has no tag after it and makes no entry.
    if (!(lines[i] == ".TP" || lines[i].rfind(".TP ", 0) == 0) || i + 1 >= lines.size()) continue;
    Entry entry;
    entry.tag = PlainLine(lines[i + 1]);
    // The space added after each line stops words of neighbouring lines from merging. It also lets
    // "Default:" at the end of one line and "95" on the next read as "Default: 95", the form
    // HasDefault looks for.
    for (size_t j = i + 2; j < lines.size() && !IsEntryEnd(lines[j]); ++j) {
      entry.body += PlainLine(lines[j]) + " ";
    }
    page.entries.push_back(entry);
  }
  return page;
}

std::set<std::string> Tokens(const std::string& text, const char* separators) {
  std::set<std::string> tokens;
  size_t start = 0;
  // When no separator is left, end becomes text.size() and start moves one past it, which ends the
  // loop. Runs of separators give no empty tokens, and repeated words collapse in the set.
  while (start <= text.size()) {
    size_t end = text.find_first_of(separators, start);
    if (end == std::string::npos) end = text.size();
    if (end > start) tokens.insert(text.substr(start, end - start));
    start = end + 1;
  }
  return tokens;
}

// The dash is not a separator, so an option name stays one token, while the full stop is, so
// "Default: 95." still yields "95".
const char* const kWordSeparators = " ,.;:()\n";

// The entry whose tag names the option, or nullptr.
const Entry* FindEntry(const Page& page, const std::string& name) {
  const std::string lower = ToLowerAscii(name);
  // Whole tokens are compared, not substrings, so a tag for "--wm-text-x" does not answer for
  // "--wm-text". The first match wins. The result points into page.entries and is valid only as
  // long as the page is unchanged.
  for (const Entry& entry : page.entries) {
    if (Tokens(ToLowerAscii(entry.tag), " ,=").count(lower)) return &entry;
  }
  return nullptr;
}

// Every word of a category, in value order; compression words by format.
std::vector<std::string> CategoryWords(int category, const std::string& extension = {}) {
  std::vector<std::string> words;
  // Values are tried from 0 until one has no word, so the list is complete only while a category
  // numbers its words without gaps. Upper case is the form the page is searched for.
  for (int32_t value = 0;; ++value) {
    const std::string word = OptionValueToWord(category, value, extension);
    if (word.empty()) break;
    words.push_back(ToUpperAscii(word));
  }
  return words;
}

// "--PNG-COMPRESSION" -> "png".
std::string FormatOfOption(const std::string& longName) {
  const std::string rest = longName.substr(2);
  return ToLowerAscii(rest.substr(0, rest.find('-')));
}

// The command-line default of the row's setting as the page writes it after "Default: ".
std::string DefaultText(const OptionRow& row, const AppSettings& s) {
  if (row.kind == OptionKind::Flag) return "off";
  // The row's target is a pointer to a member of AppSettings, and visit picks the branch by the
  // type of that member. decay_t removes the const reference that s.*member yields, as is_same_v
  // would match nothing otherwise.
  return std::visit(
      [&](auto member) -> std::string {
        using T = std::decay_t<decltype(s.*member)>;
        if constexpr (std::is_same_v<T, std::string>) {
          return (s.*member).empty() ? "empty" : s.*member;
        } else if constexpr (std::is_same_v<T, float>) {
          // Fixed notation with one decimal writes 1 as "1.0"; std::to_string would give six
          // decimals.
          std::ostringstream out;
          out.setf(std::ios::fixed);
          out.precision(1);
          out << s.*member;
          return out.str();
        } else {
          const int32_t value = static_cast<int32_t>(s.*member);
          if (row.kind == OptionKind::Word) {
            return ToUpperAscii(OptionValueToWord(row.wordCategory, value, FormatOfOption(row.longName)));
          }
          return std::to_string(value);
        }
      },
      row.target);
}

// A flag counts as off when its field differs from the value the flag would store, not when the
// field is 0. "--NO-SUBFOLDERS" stores 0, so a field holding 1 means the flag is off. A text or
// decimal target returns false and fails the test.
bool FlagIsOffByDefault(const OptionRow& row, const AppSettings& s) {
  return std::visit(
      [&](auto member) {
        using T = std::decay_t<decltype(s.*member)>;
        if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, float>) {
          return false;
        } else {
          return static_cast<int32_t>(s.*member) != row.flagValue;
        }
      },
      row.target);
}

bool HasDefault(const std::string& body, const std::string& expected) {
  const std::string text = "Default: " + expected;
  // The character after the value must end it, so an expected "1" is not found in "Default: 10".
  // The search goes on after such a partial hit, as the right text may come later in the body.
  for (size_t at = body.find(text); at != std::string::npos; at = body.find(text, at + 1)) {
    const size_t after = at + text.size();
    if (after == body.size() || body[after] == '.' || body[after] == ' ') return true;
  }
  return false;
}

class ManualPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    BuildExtensionLists();
    InitOutputFormats();
    // SetDefaultSettings works on the global gSettings, so the old value is put aside, the
    // defaults are copied out, and the global is restored before any test body runs.
    saved_ = gSettings;
    SetDefaultSettings(1);
    defaults_ = gSettings;
    gSettings = saved_;
    page_ = ReadPage();
  }

  AppSettings saved_;
  AppSettings defaults_;
  Page page_;
};

TEST_F(ManualPageTest, EveryOptionHasAnEntryWithItsWordsAndDefault) {
  // Stops early when the page was split into far too few entries, rather than reporting each
  // option as missing.
  ASSERT_GT(page_.entries.size(), 50u);
  for (const OptionRow& row : OptionTable()) {
    const std::string name = row.longName;
    const Entry* entry = FindEntry(page_, name);
    ASSERT_NE(entry, nullptr) << name << " has no entry";
    if (row.shortName) {
      // The short name must stand in the same tag as the long one; an entry of its own would not
      // do.
      EXPECT_TRUE(Tokens(ToLowerAscii(entry->tag), " ,=").count(ToLowerAscii(row.shortName)))
          << row.shortName << " is not beside " << name;
    }
    const std::set<std::string> bodyWords = Tokens(entry->body, kWordSeparators);
    if (row.kind == OptionKind::Word) {
      // Compression words depend on the format, which is taken from the option's name. Other
      // categories are asked for without one.
      const std::string format =
          row.wordCategory == WordCategory::CompressionMethod ? FormatOfOption(name) : std::string();
      const std::vector<std::string> words = CategoryWords(row.wordCategory, format);
      ASSERT_FALSE(words.empty()) << name;
      for (const std::string& word : words) {
        EXPECT_TRUE(bodyWords.count(word)) << name << " does not list " << word;
      }
    }
    // The length check asks for at least one letter between "--" and "-BPP": "--X-BPP" has 7
    // characters.
    if (name.size() > 6 && name.compare(name.size() - 4, 4, "-BPP") == 0) {
      const OutputFormat* format = FindOutputFormat(FormatOfOption(name));
      ASSERT_NE(format, nullptr) << name;
      for (int32_t depth : format->allowedDepths) {
        EXPECT_TRUE(bodyWords.count(std::to_string(depth))) << name << " does not list depth " << depth;
      }
    }
    // The custom timestamp defaults to the moment of the start, which no page can name.
    if (row.role != OptionRole::Setting || name == "--FILE-TIMESTAMP-CUSTOM") continue;
    // DefaultText answers "off" for a flag without looking at the settings, so this check is what
    // ties that word to the real default.
    if (row.kind == OptionKind::Flag) {
      EXPECT_TRUE(FlagIsOffByDefault(row, defaults_)) << name;
    }
    EXPECT_TRUE(HasDefault(entry->body, DefaultText(row, defaults_)))
        << name << " should say Default: " << DefaultText(row, defaults_) << " in: " << entry->body;
  }
}

TEST_F(ManualPageTest, EveryOptionWordAndFileNameTokenAppears) {
  const std::set<std::string> words = Tokens(page_.text, kWordSeparators);
  for (int category = 0; category < kOptionWordCategoryCount; ++category) {
    std::vector<std::string> all;
    // The same number stands for different compression words in different formats, so the words
    // are gathered format by format.
    if (category == WordCategory::CompressionMethod) {
      for (const char* format : {"bmp", "tga", "exr", "png", "tiff"}) {
        for (const std::string& w : CategoryWords(category, format)) all.push_back(w);
      }
    } else {
      all = CategoryWords(category);
    }
    ASSERT_FALSE(all.empty()) << category;
    for (const std::string& word : all) {
      EXPECT_TRUE(words.count(word)) << "word " << word << " of category " << category;
    }
  }
  // Tokens are searched as plain substrings with their case kept, because splitting at the word
  // separators could break them up or leave other text attached.
  for (const char* token : FilenameTokens) {
    EXPECT_NE(page_.text.find(token), std::string::npos) << token;
  }
  // The profile key that differs from its option's name.
  for (const OptionRow& row : OptionTable()) {
    // Converting one side to std::string compares the characters; two char pointers would compare
    // addresses. A row with a null profileKey is skipped.
    if (row.profileKey && std::string(row.profileKey) != row.longName) {
      EXPECT_NE(ToUpperAscii(page_.text).find(row.profileKey), std::string::npos) << row.profileKey;
    }
  }
}

// "man -l docs/glintrove.1" must render without a single warning.
TEST(ManualPageRenderTest, GroffFindsNothingToWarnAbout) {
  // -z drops the formatted output and -ww turns on every warning, so with stderr joined to stdout
  // the pipe carries nothing but complaints. The quotes keep a path with spaces in one piece.
  const std::string command =
      "groff -man -ww -z '" + testutil::SourcePath("docs/glintrove.1") + "' 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char buffer[512];
  // The pipe is read to its end before pclose, which then waits for the command and returns its
  // status. Closing earlier could cut groff off while it is still writing.
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
  EXPECT_EQ(pclose(pipe), 0) << "groff is missing or failed";
  EXPECT_EQ(output, "");
}

}  // namespace
