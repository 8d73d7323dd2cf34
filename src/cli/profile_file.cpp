/*
 * Runs the keys of a profile through the option rows and value conversion of the command line.
 * Settings the profile does not name keep what gSettings already held, so defaults must be in
 * place first.
 */
#include "cli/profile_file.h"

#include "cli/option_table.h"
#include "core/app_settings.h"
#include "core/preferences_file.h"

#include <string_view>

namespace {

// Quotes that a shell would have removed on the command line.
std::string_view WithoutOuterQuotes(std::string_view value) {
  while (!value.empty() && value.front() == '"') value.remove_prefix(1);
  while (!value.empty() && value.back() == '"') value.remove_suffix(1);
  return value;
}

}  // namespace

bool LoadProfile(const std::string& path) {
  if (path.empty()) return false;
  PreferencesFile file;
  if (!ReadPreferencesFile(path, &file)) return false;
  const PreferencesGroup* group = FindPreferencesGroup(file, "CLI");
  if (!group) return true;
  for (const PreferencesKey& entry : group->keys) {
    const OptionRow* row = FindProfileOption(entry.key);
    if (!row) continue;
    std::string_view value = entry.value;
    // Only the ends are stripped, and the view still points into the loaded file, which outlives
    // the call below.
    if (row->profileUnquote) value = WithoutOuterQuotes(value);
    ApplyOptionValue(*row, value, gSettings);
  }
  return true;
}
