#include "app/color_choosers.h"

#include "app/color_names.h"
#include "app/preferences_pages.h"
#include "app/window_numbers.h"
#include "core/app_settings.h"
#include "core/hex_color.h"
#include "platform/gui/image_slots.h"
#include "platform/gui/window_layer.h"
#include "platform/text.h"

#include <vector>

SlotImage MakeColorSwatch(uint32_t color, int width, int height) {
  SlotImage image;
  image.width = width;
  image.height = height;
  // Red moves from the low byte to bits 16 to 23 and alpha is set to full, so 0x000000FF (red)
  // becomes 0xFFFF0000.
  const uint32_t argb = 0xFF000000u | (uint32_t{ColorRed(color)} << 16) |
                        (uint32_t{ColorGreen(color)} << 8) | ColorBlue(color);
  image.argb.assign(static_cast<size_t>(width) * static_cast<size_t>(height), argb);
  return image;
}

void SetColorButton(int button, uint32_t color) {
  SetControlPicture(button, MakeColorSwatch(color, 34, 12));
}

void SetColorText(int field, uint32_t color) { SetControlText(field, ColorToHex(color)); }

uint32_t GetControlColor(int field) { return HexToRGB(GetControlText(field)); }

void PickButtonColor(int button, int field, uint32_t current) {
  const int picked = ColorDialog(kPreferencesWindow, static_cast<int>(current));
  // The negative result has to be tested before the cast, which would turn it into a large colour
  // number.
  if (picked < 0 || static_cast<uint32_t>(picked) == current) return;
  SetColorButton(button, static_cast<uint32_t>(picked));
  SetColorText(field, static_cast<uint32_t>(picked));
}

void FillColorCombo(int box, const std::string& list) {
  ClearControlItems(box);
  const std::vector<std::string> fields = SplitTrimmedFields(list, ',');
  for (size_t i = 0; i < fields.size(); ++i) {
    const uint32_t color = HexToRGB(fields[i]);
    const int index = AddControlItemPicture(box, static_cast<int>(i), GetColorName(fields[i]),
                                            MakeColorSwatch(color, 16, 16));
    SetControlItemData(box, index, color);
  }
  SetControlState(box, 0);
}

int64_t GetComboColor(int box) {
  const int64_t index = GetControlState(box);
  // Black is 0, so -1 is needed to tell "nothing selected" from a colour.
  if (index < 0) return -1;
  return GetControlItemData(box, static_cast<int>(index));
}

void AddCustomColor(int box, std::string& list, uint32_t current) {
  const int picked = ColorDialog(kPreferencesWindow, static_cast<int>(current));
  if (picked < 0) return;
  const uint32_t color = static_cast<uint32_t>(picked);
  bool known = false;
  // Compares colour numbers, not text, so another spelling of the same colour in the list adds no
  // second item.
  for (const std::string& field : SplitTrimmedFields(list, ',')) known |= HexToRGB(field) == color;
  if (!known) {
    const std::string hex = ColorToHex(color);
    const int index = AddControlItemPicture(box, -1, GetColorName(hex), MakeColorSwatch(color, 16, 16));
    SetControlItemData(box, index, color);
    list += "," + hex;
    StoreColorList(box, list);
  }
  // Runs for a known colour too, so picking one already listed just moves the selection to it.
  SelectComboItemByData(box, color);
}

void StoreColorList(int box, const std::string& list) {
  const PrefControl* control = FindPrefControl(box);
  if (control != nullptr && control->column == 1 && control->row->kind == PrefRowKind::ColorBox) {
    gSettings.*control->row->colorList = list;
  }
}

void SelectComboItemByData(int box, int64_t value) {
  const int count = CountControlItems(box);
  for (int i = 0; i < count; ++i) {
    if (GetControlItemData(box, i) == value) {
      SetControlState(box, i);
      return;
    }
  }
}
