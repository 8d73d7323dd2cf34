// Icon name -> image slot for the image buttons, the menus and the toolbars. The names are also
// the keys of a theme's "Buttons" and "Icons" sections.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct IconMapEntry {
  std::string name;  // compared exactly
  int32_t slot = 0;
};

// Kept in the order the names are entered, so every walk over a map is the same on each run.
using IconMap = std::vector<IconMapEntry>;

extern IconMap ButtonImageMap;   // slots 2 to 4
extern IconMap MenuIconMap;      // slots 5 to 28
extern IconMap ToolbarIconMap;   // each menu name at its menu slot + 24

inline constexpr int32_t kToolbarSlotOffset = 24;

// Fills the three maps; a second call yields the same maps.
void FillIconMaps();
// The slot of the name, or -1 when the map lacks it.
int32_t FindIconSlot(const IconMap& map, const std::string& name);
