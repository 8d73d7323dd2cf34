/*
 * Holds the name-to-slot maps for buttons, menus and toolbars and searches them entry by entry.
 * FillIconMaps must run before any lookup; until then the maps are empty and FindIconSlot returns
 * -1.
 */
#include "core/icon_maps.h"

IconMap ButtonImageMap;
IconMap MenuIconMap;
IconMap ToolbarIconMap;

void FillIconMaps() {
  ButtonImageMap = {{"Convert", 2}, {"InFiles", 3}, {"InFolder", 4}};
  // Slots 23 and 24 hold no menu icon.
  MenuIconMap = {{"New", 5},          {"Add", 6},          {"InFiles", 7},
                 {"InFolder", 8},     {"OutFolder", 9},    {"OutFormat", 10},
                 {"FavFolder", 11},   {"ImportFiles", 12}, {"ExportFiles", 13},
                 {"Exit", 14},        {"Copy", 15},        {"Delete", 16},
                 {"SelectAll", 17},   {"Convert", 18},     {"Error", 19},
                 {"Preferences", 20}, {"CustomConverter", 21}, {"Help", 22},
                 {"Email", 25},       {"Web", 26},         {"Updates", 27},
                 {"About", 28}};
  ToolbarIconMap.clear();
  for (const IconMapEntry& e : MenuIconMap) {
    // Derived from MenuIconMap, which must therefore be filled first: "New" at slot 5 becomes
    // toolbar slot 29.
    ToolbarIconMap.push_back({e.name, e.slot + kToolbarSlotOffset});
  }
}

int32_t FindIconSlot(const IconMap& map, const std::string& name) {
  for (const IconMapEntry& e : map) {
    if (e.name == name) return e.slot;
  }
  return -1;
}
