// The pictures stored in the program, embedded from src/resources/pictures at build time.
#include "app/builtin_pictures.h"
#include "app/themes.h"
#include "core/icon_maps.h"
#include "platform/gui/image_slots.h"
#include "platform/gui/window_layer.h"
#include "platform/picture_decoder.h"
#include "platform/text.h"

#include <cstddef>
#include <string_view>

namespace {

struct EmbeddedPicture {
  const char* name;
  const unsigned char* data;
  size_t size;
};

#include "resources/builtin_picture_data.inc"

constexpr int kBannerSlot = 0;

// An empty picture when the name is missing or its data damaged.
SlotImage DecodeEmbedded(std::string_view name) {
  for (const EmbeddedPicture& p : kEmbeddedPictures) {
    if (name != p.name) continue;
    DecodedPicture picture;
    if (DecodePicture(std::string_view(reinterpret_cast<const char*>(p.data), p.size), &picture)) {
      return SlotImage{picture.width, picture.height, std::move(picture.argb)};
    }
    break;
  }
  return {};
}

// A slot whose picture is missing or damaged stays empty: every user of a slot copes with that.
void PutInSlot(int slot, SlotImage picture) {
  if (picture.argb.empty()) {
    ClearImageSlot(slot);
  } else {
    SetImageSlot(slot, std::move(picture));
  }
}

void LoadEmbedded(int slot, std::string_view name) { PutInSlot(slot, DecodeEmbedded(name)); }

}  // namespace

int LoadBuiltinImages() {
  if (ButtonImageMap.empty()) FillIconMaps();
  LoadEmbedded(kBannerSlot, "banner.bmp");
  for (const IconMapEntry& e : ButtonImageMap) LoadEmbedded(e.slot, "button_" + ToLowerAscii(e.name) + ".png");
  // The toolbars start with the same 16-pixel pictures as the menus; a theme brings larger ones.
  for (const IconMapEntry& e : MenuIconMap) {
    SlotImage picture = DecodeEmbedded(ToLowerAscii(e.name) + "_16.png");
    PutInSlot(e.slot, picture);
    PutInSlot(e.slot + kToolbarSlotOffset, std::move(picture));
  }
  return 0;
}

bool SetBuiltinProgramIcon() {
  // The same picture the installed desktop icons are drawn from, so the task bar and the
  // application menu show one icon.
  const SlotImage picture = DecodeEmbedded("button_convert.png");
  if (picture.argb.empty()) return false;
  SetProgramIcon(picture);
  return true;
}
