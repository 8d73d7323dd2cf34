// The two colour choosers of the Preferences window: a colour button with its read-only
// hexadecimal field, and a colour box (a list of named swatches) with its "..." button. Colours
// are the program's 0x00BBGGRR values throughout.
#pragma once

#include <cstdint>
#include <string>

struct SlotImage;

// A picture of that size filled with the colour (opaque).
SlotImage MakeColorSwatch(uint32_t color, int width, int height);

void SetColorButton(int button, uint32_t color);
void SetColorText(int field, uint32_t color);
// HexToRGB of the field's text.
uint32_t GetControlColor(int field);
// The colour dialog for a colour button pair; a cancelled dialog or the same colour changes
// nothing.
void PickButtonColor(int button, int field, uint32_t current);

// Fills the box from a comma-separated colour list and selects its first item.
void FillColorCombo(int box, const std::string& list);
// Item data of the selected item, -1 with nothing selected.
int64_t GetComboColor(int box);
// The colour dialog for a colour box. A colour not yet in the list setting is appended to the box
// and to the setting at once (Cancel of the window does not take it back); the colour is selected.
void AddCustomColor(int box, std::string& list, uint32_t current);
// The list box of a colour-box row stores into that row's list setting ("Font Colors", "Back
// Colors"); any other box stores nothing.
void StoreColorList(int box, const std::string& list);

// Selects the first item whose data equals the value; none leaves the selection.
void SelectComboItemByData(int box, int64_t value);
