// Lookup of the built-in texts by group and key, names matched without regard to case.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

struct UiTextGroup {
  std::string name;  // upper case
  int32_t first = 0;
  int32_t last = -1;  // first - 1 when the group has no entries
  // Number of the first entry (sorted order) whose key begins with the character of that code;
  // 0 when no key of the group does.
  int32_t startIndex[256] = {};
};

struct UiTextTableType {
  std::vector<UiTextGroup> groups;  // element 0 has an empty name and is never matched
  std::vector<std::string> keys;    // upper case, sorted within each group; element 0 unused
  std::vector<std::string> texts;
  // Group of the last lookup. Atomic only so that a stray call from a worker is not a data race;
  // the lookup is meant for the main thread.
  std::atomic<int32_t> cachedGroup{0};
};

extern UiTextTableType UiTextTable;

inline constexpr const char* kNoStringError = "%NO_STRING_ERROR%";

int LoadUiTexts();
// The text, or "%NO_STRING_ERROR%" when the group or the key does not exist.
std::string GetUiText(const std::string& group, const std::string& key);
// Replaces "%s1%" .. "%s4%" (any letter case) by the arguments that are not empty, in order.
std::string FillMessageArgs(const std::string& templ, const std::string& s1,
                            const std::string& s2 = std::string(),
                            const std::string& s3 = std::string(),
                            const std::string& s4 = std::string());
