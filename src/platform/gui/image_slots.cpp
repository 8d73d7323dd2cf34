/*
 * Keeps pictures in one static store, each slot owning its picture or being empty, and counts
 * changes. Readers borrow pointers from the slots and compare the counter to notice stale copies.
 */
#include "platform/gui/image_slots.h"

#include <array>
#include <memory>
#include <utility>

namespace {

struct ImageSlotStore {
  std::array<std::unique_ptr<SlotImage>, kImageSlotCount> slots;
  int generation = 0;
};

ImageSlotStore& Store() {
  static ImageSlotStore store;
  return store;
}

bool InRange(int slot) { return slot >= 0 && slot < kImageSlotCount; }

}  // namespace

void SetImageSlot(int slot, SlotImage image) {
  if (!InRange(slot)) return;
  ImageSlotStore& store = Store();
  // Multiplying as size_t keeps large sizes from overflowing int. A 16x16 picture needs exactly
  // 256 pixels.
  const bool whole = image.width > 0 && image.height > 0 &&
                     image.argb.size() == static_cast<size_t>(image.width) * static_cast<size_t>(image.height);
  if (whole) {
    store.slots[slot] = std::make_unique<SlotImage>(std::move(image));
  } else {
    store.slots[slot].reset();
  }
  // Emptying a slot counts as a change too.
  ++store.generation;
}

void ClearImageSlot(int slot) {
  if (!InRange(slot)) return;
  ImageSlotStore& store = Store();
  store.slots[slot].reset();
  ++store.generation;
}

const SlotImage* GetImageSlot(int slot) {
  if (!InRange(slot)) return nullptr;
  return Store().slots[slot].get();
}

int ImageSlotGeneration() { return Store().generation; }
