// The numbered picture slots the windows draw from: the About banner, the button pictures, the
// menu and the toolbar icons. The theme code fills them; the window layer builds its icons and
// pixmaps from them and re-reads them when asked to rebuild. Touched on the user-interface
// thread only.
#pragma once

#include <cstdint>
#include <vector>

constexpr int kImageSlotCount = 53;

// Decoded picture: non-premultiplied 0xAARRGGBB per pixel, row-major, top row first.
struct SlotImage {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> argb;
};

// Slot numbers outside 0..kImageSlotCount-1 are ignored, as is a picture whose pixel count does
// not match its size (that slot is emptied instead, so nobody reads past the pixels).
void SetImageSlot(int slot, SlotImage image);
void ClearImageSlot(int slot);
// nullptr when the slot is empty or out of range. The pointer stays valid until the slot changes.
const SlotImage* GetImageSlot(int slot);
// Bumps on every change, so a reader can tell whether its cached icons are stale.
int ImageSlotGeneration();
