/*
 * Turns the flat table of stored key and text rows into groups of sorted entries and finds texts
 * in them by upper-cased group and key. LoadUiTexts has to run first; until then lookups give
 * kNoStringError. Groups and entries are numbered from 1, which leaves 0 to mean "none" in
 * startIndex and cachedGroup. FillMessageArgs works on a text alone and does not use the table.
 */
#include "core/ui_texts.h"

#include <algorithm>
#include <string_view>

#include "platform/text.h"
#include "resources/ui_text_table.h"

UiTextTableType UiTextTable;

namespace {

constexpr std::string_view kGroupKey = "_GROUP_";
constexpr std::string_view kEndKey = "_END_";
// Sorts before every printable character, so "KEY\1text" sorts in key order.
constexpr char kSeparator = '\x01';

// Code of the first character, or -1 when the text is empty or it lies beyond the index.
int FirstCode(const std::string& s) {
  if (s.empty()) return -1;
  size_t pos = 0;
  char32_t cp = DecodeUtf8At(s, pos);
  return cp < 256 ? static_cast<int>(cp) : -1;
}

}  // namespace

int LoadUiTexts() {
  UiTextTableType& t = UiTextTable;
  size_t groupCount = 0;
  size_t entryCount = 0;
  for (size_t i = 0; i < kStoredUiTextCount; ++i) {
    std::string_view key = kStoredUiTexts[i].key;
    if (key == kEndKey) break;
    if (key == kGroupKey) {
      ++groupCount;
    } else {
      ++entryCount;
    }
  }

  // Element 0 takes in entries that stand before the first group row; the sorting below and the
  // lookup both skip it, so they are never found.
  t.groups.assign(groupCount + 1, UiTextGroup{});
  t.groups[0].first = 0;
  t.groups[0].last = -1;
  t.keys.assign(entryCount + 1, std::string());
  t.texts.assign(entryCount + 1, std::string());
  t.cachedGroup.store(0, std::memory_order_relaxed);

  int32_t n = 0;
  size_t g = 0;
  for (size_t i = 0; i < kStoredUiTextCount; ++i) {
    std::string_view key = kStoredUiTexts[i].key;
    if (key == kEndKey) {
      // A group's last is set only by the next group row or by the end row, so the table needs its
      // end row for the final group to have entries.
      t.groups[g].last = n;
      break;
    }
    if (key == kGroupKey) {
      t.groups[g].last = n;
      ++g;
      t.groups[g].name = ToUpperText(kStoredUiTexts[i].text);
      t.groups[g].first = n + 1;
      continue;
    }
    ++n;
    std::string& joined = t.keys[n];
    joined = ToUpperText(key);
    joined.push_back(kSeparator);
    joined.append(kStoredUiTexts[i].text);
  }

  for (size_t gi = 1; gi <= groupCount; ++gi) {
    UiTextGroup& grp = t.groups[gi];
    if (grp.first > grp.last) continue;
    // Sorting the joined strings moves each text along with its key. Entries with equal keys end
    // up ordered by text, and the lookup returns the first of them.
    std::sort(t.keys.begin() + grp.first, t.keys.begin() + grp.last + 1);
    int previous = 0;
    for (int32_t k = grp.first; k <= grp.last; ++k) {
      std::string& joined = t.keys[k];
      size_t sep = joined.find(kSeparator);
      t.texts[k] = joined.substr(sep + 1);
      joined.resize(sep);
      int c = FirstCode(joined);
      // Keys ABOUT, ADD and BACK at 4 to 6 give startIndex 4 for 'A' and 6 for 'B'. An empty key,
      // or one starting at code 256 or above, gets no index and cannot be found.
      if (c >= 0 && c != previous) {
        grp.startIndex[c] = k;
        previous = c;
      }
    }
  }
  return 1;
}

std::string GetUiText(const std::string& group, const std::string& key) {
  const UiTextTableType& t = UiTextTable;
  std::string upperGroup = ToUpperText(group);
  std::string upperKey = ToUpperText(key);
  std::string result = kNoStringError;

  int32_t cached = t.cachedGroup.load(std::memory_order_relaxed);
  if (cached < 0 || static_cast<size_t>(cached) >= t.groups.size()) cached = 0;
  const std::string& cachedName = t.groups.empty() ? std::string() : t.groups[cached].name;
  // An empty group name equals that of element 0, so cached stays 0 and the lookup fails as it
  // does for an unknown group.
  if (cachedName != upperGroup) {
    cached = 0;
    for (size_t gi = 1; gi < t.groups.size(); ++gi) {
      if (t.groups[gi].name == upperGroup) {
        cached = static_cast<int32_t>(gi);
        break;
      }
    }
    UiTextTable.cachedGroup.store(cached, std::memory_order_relaxed);
  }

  if (cached != 0) {
    const UiTextGroup& grp = t.groups[cached];
    int c = FirstCode(upperKey);
    int32_t i = c >= 0 ? grp.startIndex[c] : 0;
    if (i != 0) {
      while (i <= grp.last) {
        int cmp = upperKey.compare(t.keys[i]);
        if (cmp == 0) {
          result = t.texts[i];
          break;
        }
        // The keys are sorted, so the first one greater than the wanted key proves that it is
        // absent.
        if (cmp < 0) break;
        ++i;
      }
    }
  }
  return result;
}

std::string FillMessageArgs(const std::string& templ, const std::string& s1, const std::string& s2,
                            const std::string& s3, const std::string& s4) {
  if (templ.empty()) return templ;
  const std::string* args[4] = {&s1, &s2, &s3, &s4};
  const char* placeholders[4] = {"%s1%", "%s2%", "%s3%", "%s4%"};
  std::string text = templ;
  for (int i = 0; i < 4; ++i) {
    // An empty argument leaves its placeholder standing. Each pass works on the result of the one
    // before, so a "%s2%" brought in by s1 is replaced as well.
    if (!args[i]->empty()) text = ReplaceAllIgnoreCaseAscii(text, placeholders[i], *args[i]);
  }
  return text;
}
