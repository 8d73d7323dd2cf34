/*
 * Checks how the preferences window takes colours, fonts and a picture from their dialogs, and how
 * its lists, sliders and fields fill and clamp their values. A test typically sets gSettings,
 * opens the window on a page, queues a dialog answer, clicks, and then reads the controls. The
 * answer must be queued before the click, because the dialog is answered while the click is
 * handled. A chosen value reaches its setting with OK and is dropped by Cancel, but additions to
 * the colour and font lists are written to gSettings at once and stay.
 */
#include "app/color_choosers.h"
#include "app/color_names.h"
#include "core/app_settings.h"
#include "core/hex_color.h"
#include "platform/fonts.h"
#include "platform/gui/image_slots.h"
#include "platform/gui/window_layer.h"

#include "preferences_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace prefs_test;

// These controls are on page 7 and are used by several tests; the others appear below as plain
// numbers. All of them have to agree with the numbers the window gives its controls.
constexpr int kFontBox = 250;
constexpr int kFontButton = 251;
constexpr int kFontSize = 253;
constexpr int kFontColorBox = 259;
constexpr int kFontColorButton = 260;
constexpr int kFontStyle = 262;
constexpr int kBackColorBox = 276;
constexpr int kBackColorButton = 277;
constexpr int kImageField = 301;
constexpr int kImageButton = 302;

TEST(ColorNames, NamedColoursAndTheRest) {
  LoadUiTexts();
  EXPECT_EQ(NamedColors().size(), 19u);
  EXPECT_EQ(GetColorName("8000ff"), "Violet");
  EXPECT_EQ(GetColorName("c0c0c0"), "Silver");
  EXPECT_EQ(GetColorName("804000"), "Brown");
  // A colour without a name shows its digits in upper case. The length is not checked: "abc" stays
  // three digits and is not widened to six.
  EXPECT_EQ(GetColorName("123456"), "Color #123456");
  EXPECT_EQ(GetColorName("abc"), "Color #ABC");
  EXPECT_EQ(GetColorName(""), "Color #");
}

TEST(ColorSwatch, IsOpaqueAndInTheColourOfTheValue) {
  // The value holds red in its lowest byte, while a pixel holds it above green and blue. So
  // 0x00332211 turns into 0x112233, and the alpha byte FF makes it opaque.
  const SlotImage swatch = MakeColorSwatch(0x00332211, 34, 12);  // red 11, green 22, blue 33
  ASSERT_EQ(swatch.width, 34);
  ASSERT_EQ(swatch.height, 12);
  ASSERT_EQ(swatch.argb.size(), 34u * 12u);
  for (uint32_t pixel : swatch.argb) EXPECT_EQ(pixel, 0xFF112233u);
}

// Adds nothing to the shared fixture; it only gives these tests a suite name of their own.
class PreferencesChoosersTest : public PreferencesWindowTest {};

// --- colour buttons ---------------------------------------------------------------------------

TEST_F(PreferencesChoosersTest, ColourButtonsStoreTheChosenColourAsSixHexDigits) {
  gSettings.doImageRotation = 1;
  gSettings.imageRotationBackColor = "00FF00";
  Open(4);
  EXPECT_EQ(GetControlText(170), "00FF00");
  // Read from the lowest byte up, 0x00563412 gives 12, 34, 56, hence the text "123456" in the
  // field beside the button.
  QueueDialogAnswer(ColorAnswer(0x00563412));  // red 12, green 34, blue 56
  ASSERT_TRUE(Click(169));
  const std::vector<DialogRequest> asked = TakeDialogRequests();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].color, 0x0000FF00);  // preset to the current colour
  EXPECT_EQ(GetControlText(170), "123456");
  // Up to here only the field has changed; OK is what writes the colour to the settings.
  ASSERT_TRUE(Click(kOk));
  EXPECT_EQ(gSettings.imageRotationBackColor, "123456");
}

// The button shows its colour: the middle of the Frame page's first colour button, as drawn.
TEST_F(PreferencesChoosersTest, ColourButtonsShowASwatchOfTheirColour) {
  gSettings.doFrame = 1;
  gSettings.solidLeftColor = "FF0000";
  Open(6);
  QueueDialogAnswer(ColorAnswer(0x00FF8000));  // 0080FF
  ASSERT_TRUE(Click(232));
  // Gives the window time to draw the new colour before its picture is taken.
  LetWindowSystemRun(20);
  SlotImage shot;
  ASSERT_TRUE(GrabWindowImage(kPrefs, false, shot));
  // Pixels lie row by row, so y times the width plus x finds one. The mask drops the alpha byte,
  // leaving plain RRGGBB to compare.
  auto pixel = [&](int x, int y) { return shot.argb[static_cast<size_t>(y) * shot.width + x] & 0xFFFFFF; };
  // Page at 140,50; area at 0,40; the buttons at 170,y-1, 44 x 22 for the rows at y 130 and 160.
  EXPECT_EQ(pixel(140 + 170 + 22, 50 + 40 + 129 + 11), 0xFF0000u);
  // The point is the middle of the second button: x is 140 + 170 + 22 = 332 and y is 50 + 40 + 159
  // + 11 = 260. The first button, 30 higher, was not clicked and still shows its stored red.
  EXPECT_EQ(pixel(140 + 170 + 22, 50 + 40 + 159 + 11), 0x0080FFu);
  ASSERT_TRUE(Click(kCancel));
}

TEST_F(PreferencesChoosersTest, ACancelledOrUnchangedColourLeavesTheButton) {
  gSettings.doFrame = 1;
  gSettings.solidTopColor = "ABCDEF";
  Open(6);
  QueueDialogAnswer(CancelAnswer(kDialogColor));
  ASSERT_TRUE(Click(235));
  EXPECT_EQ(GetControlText(236), "ABCDEF");
  // Choosing the colour already set goes through the OK path of the dialog, unlike the cancel
  // above, and must give the same text again.
  QueueDialogAnswer(ColorAnswer(HexToRGB("ABCDEF")));
  ASSERT_TRUE(Click(235));
  EXPECT_EQ(GetControlText(236), "ABCDEF");
  ASSERT_TRUE(Click(kCancel));
}

TEST_F(PreferencesChoosersTest, FrameColoursOfTheWrongLengthShowAndStoreBlack) {
  gSettings.doFrame = 1;
  // Three digits are not read as a short form of FF0000: a frame colour that is not six digits
  // long becomes black. The right colour has six and is kept.
  gSettings.solidLeftColor = "F00";
  gSettings.solidRightColor = "0000FF";
  Open(6);
  EXPECT_EQ(GetControlText(230), "000000");
  EXPECT_EQ(GetControlText(233), "0000FF");
  // The four colours each get their own dialog and reach their own setting.
  const int buttons[] = {229, 232, 235, 238};
  // Each value differs from the others, so a mix-up between sides would show. As red is the lowest
  // byte, 0x000001 is stored as "010000" and 0x030000 as "000003".
  const uint32_t colors[] = {0x000001, 0x000200, 0x030000, 0x040404};
  for (int i = 0; i < 4; ++i) {
    QueueDialogAnswer(ColorAnswer(colors[i]));
    ASSERT_TRUE(Click(buttons[i]));
  }
  ASSERT_TRUE(Click(kOk));
  EXPECT_EQ(gSettings.solidLeftColor, "010000");
  EXPECT_EQ(gSettings.solidRightColor, "000200");
  EXPECT_EQ(gSettings.solidTopColor, "000003");
  EXPECT_EQ(gSettings.solidBottomColor, "040404");
}

// --- colour boxes ----------------------------------------------------------------------------

TEST_F(PreferencesChoosersTest, ColourBoxesListTheirColoursByName) {
  // Blanks around the entries and lower case are accepted. The stored "00FF00" still matches the
  // second entry, so index 1 is selected.
  gSettings.wmFontColors = " ff0000 , 00ff00 ";
  gSettings.wmFontColor = "00FF00";
  gSettings.doWatermark = 1;
  Open(7);
  ASSERT_EQ(CountControlItems(kFontColorBox), 2);
  EXPECT_EQ(GetControlItemText(kFontColorBox, 0), "Red");
  EXPECT_EQ(GetControlItemText(kFontColorBox, 1), "Lime");
  // The item data is the colour as a number with red lowest, so ff0000 becomes 0x0000FF.
  EXPECT_EQ(GetControlItemData(kFontColorBox, 0), 0x0000FF);
  EXPECT_EQ(GetControlItemData(kFontColorBox, 1), 0x00FF00);
  EXPECT_EQ(GetControlState(kFontColorBox), 1);
  ASSERT_TRUE(Click(kOk));
  EXPECT_EQ(gSettings.wmFontColor, "00FF00");
}

TEST_F(PreferencesChoosersTest, AStoredColourNotInTheListStoresTheFirstListColour) {
  gSettings.wmBackColors = "FFFF00,0000FF";
  // This colour is not among the two listed, so the box selects item 0. OK then stores that item,
  // and the old value is replaced although the user has touched nothing.
  gSettings.wmBackColor = "123456";
  Open(7);
  EXPECT_EQ(GetControlState(kBackColorBox), 0);
  ASSERT_TRUE(Click(kOk));
  EXPECT_EQ(gSettings.wmBackColor, "FFFF00");
}

TEST_F(PreferencesChoosersTest, ACustomColourIsAddedOnceAndStaysAfterCancel) {
  gSettings.doWatermark = 1;
  gSettings.wmFontColors = "000000,FFFFFF";
  Open(7);
  QueueDialogAnswer(ColorAnswer(0x00804000));  // 004080
  ASSERT_TRUE(Click(kFontColorButton));
  ASSERT_EQ(CountControlItems(kFontColorBox), 3);
  EXPECT_EQ(GetControlItemText(kFontColorBox, 2), "Color #004080");
  EXPECT_EQ(GetControlState(kFontColorBox), 2);
  // The list setting grows as soon as the colour is chosen, before OK. The new entry goes to the
  // end, which is also where the box shows it.
  EXPECT_EQ(gSettings.wmFontColors, "000000,FFFFFF,004080");
  // The same colour again adds nothing and selects it; a colour already listed selects its item.
  QueueDialogAnswer(ColorAnswer(0x00804000));
  // The second pick of 004080 must find the entry just added, so the count stays at 3. White,
  // picked next, is already entry 1 and only moves the selection there.
  ASSERT_TRUE(Click(kFontColorButton));
  QueueDialogAnswer(ColorAnswer(0x00FFFFFF));
  ASSERT_TRUE(Click(kFontColorButton));
  EXPECT_EQ(CountControlItems(kFontColorBox), 3);
  EXPECT_EQ(GetControlState(kFontColorBox), 1);
  QueueDialogAnswer(CancelAnswer(kDialogColor));
  ASSERT_TRUE(Click(kFontColorButton));
  EXPECT_EQ(GetControlState(kFontColorBox), 1);
  // The other box has its own list.
  QueueDialogAnswer(ColorAnswer(0x00010203));
  ASSERT_TRUE(Click(kBackColorButton));
  // Only the last seven characters are compared, a comma and six digits, because this test sets no
  // back colours of its own. 0x00010203 has red 03, green 02 and blue 01.
  EXPECT_EQ(gSettings.wmBackColors.substr(gSettings.wmBackColors.size() - 7), ",030201");
  // Kept before Cancel, to show that the selected colour is not stored even though the longer list
  // is.
  const std::string fontColor = gSettings.wmFontColor;
  ASSERT_TRUE(Click(kCancel));
  EXPECT_EQ(gSettings.wmFontColors, "000000,FFFFFF,004080");
  EXPECT_EQ(gSettings.wmFontColor, fontColor);  // only the list is kept
}

// --- the font chooser ------------------------------------------------------------------------

TEST_F(PreferencesChoosersTest, AnEmptyFontListIsTheFontItself) {
  gSettings.wmFonts = "";
  gSettings.wmFont = "Arial";
  Open(7);
  ASSERT_EQ(CountControlItems(kFontBox), 1);
  EXPECT_EQ(GetControlItemText(kFontBox, 0), "Arial");
  ASSERT_TRUE(Click(kCancel));
  EXPECT_EQ(gSettings.wmFonts, "Arial");  // filling completes the list, Cancel keeps it
}

TEST_F(PreferencesChoosersTest, ChosenFontsAreAddedOnceAndSelectedWithTheirStyle) {
  gSettings.doWatermark = 1;
  gSettings.wmFonts = "Arial, Tahoma";
  // The match ignores case, and the box then shows the list's own spelling, "Tahoma".
  gSettings.wmFont = "tahoma";
  gSettings.wmFontSize = 12;
  Open(7);
  EXPECT_EQ(GetControlText(kFontBox), "Tahoma");
  // The cases run in order on one open window, so the font list grows from one to the next.
  // "arial" is found despite its case and adds nothing, "C059 [UKWN]" loses its bracketed part,
  // and "Odd, Name" loses its comma because commas separate the list. A size of 0 is raised to 1.
  struct Case {
    DialogAnswer answer;
    std::string fonts;  // "Fonts" afterwards
    std::string shown;  // the font box
    int size;
    int style;  // index in the style list
  } cases[] = {
      {FontAnswer("DejaVu Sans", 20, kFontBold | kFontItalic), "Arial, Tahoma,DejaVu Sans", "DejaVu Sans", 20, 3},
      {FontAnswer("arial", 9, 0), "Arial, Tahoma,DejaVu Sans", "Arial", 9, 0},
      {FontAnswer("C059 [UKWN]", 11, kFontItalic), "Arial, Tahoma,DejaVu Sans,C059", "C059", 11, 2},
      {FontAnswer("Odd, Name", 0, kFontBold), "Arial, Tahoma,DejaVu Sans,C059,Odd Name", "Odd Name", 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    QueueDialogAnswer(c.answer);
    ASSERT_TRUE(Click(kFontButton));
    EXPECT_EQ(gSettings.wmFonts, c.fonts);
    EXPECT_EQ(GetControlText(kFontBox), c.shown);
    EXPECT_EQ(GetControlText(kFontSize), std::to_string(c.size));
    EXPECT_EQ(GetControlState(kFontStyle), c.style);
  }
  // Each dialog opens with what the controls show at that moment: the first with Tahoma 12, the
  // second with the DejaVu Sans 20 chosen just before.
  const std::vector<DialogRequest> asked = TakeDialogRequests();
  ASSERT_EQ(asked.size(), 4u);
  EXPECT_EQ(asked[0].font.family, "Tahoma");
  EXPECT_EQ(asked[0].font.points, 12);
  EXPECT_EQ(asked[1].font.family, "DejaVu Sans");
  EXPECT_EQ(asked[1].font.points, 20);
  // A cancelled dialog must leave font, size and style as the last case set them, which the values
  // stored by OK then confirm.
  QueueDialogAnswer(CancelAnswer(kDialogFont));
  ASSERT_TRUE(Click(kFontButton));
  EXPECT_EQ(GetControlText(kFontBox), "Odd Name");
  ASSERT_TRUE(Click(kOk));
  EXPECT_EQ(gSettings.wmFont, "Odd Name");
  EXPECT_EQ(gSettings.wmFontSize, 1);
  EXPECT_EQ(gSettings.wmFontStyle, 1);
}

// --- the picture chooser ---------------------------------------------------------------------

TEST_F(PreferencesChoosersTest, ThePictureChooserOffersItsFilterAndStoresThePath) {
  gSettings.doWatermark = 2;
  // The blanks around the path are removed before it is handed to the dialog as its starting path.
  gSettings.wmImage = "  /old/mark.png ";
  Open(7);
  QueueDialogAnswer(FileAnswer("/pictures/new mark.png"));
  ASSERT_TRUE(Click(kImageButton));
  const std::vector<DialogRequest> asked = TakeDialogRequests();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].title, "Select Watermark Image");
  EXPECT_EQ(asked[0].path, "/old/mark.png");
  // Index 0 is the first filter, the one that joins the patterns of the three picture kinds. The
  // filter text itself is a row of label and pattern pairs divided by bars.
  EXPECT_EQ(asked[0].filterIndex, 0);
  EXPECT_FALSE(asked[0].multiple);
  EXPECT_EQ(asked[0].filter,
            "All Supported Files|*.jpg;*.jpeg;*.jpe;*.jif;*.png;*.bmp;*.rle;*.dib"
            "|JPEG File|*.jpg;*.jpeg;*.jpe;*.jif|Portable Network Graphics|*.png"
            "|Windows or OS/2 Bitmap|*.bmp;*.rle;*.dib|All Files (*.*)|*.*");
  EXPECT_EQ(GetControlText(kImageField), "/pictures/new mark.png");
  // Cancelling a second time must not clear the path chosen the first time.
  QueueDialogAnswer(CancelAnswer(kDialogOpenFile));
  ASSERT_TRUE(Click(kImageButton));
  EXPECT_EQ(GetControlText(kImageField), "/pictures/new mark.png");
  ASSERT_TRUE(Click(kOk));
  EXPECT_EQ(gSettings.wmImage, "/pictures/new mark.png");
}

TEST_F(PreferencesChoosersTest, PastedControlCharactersAreRemovedFromStoredTexts) {
  gSettings.doWatermark = 1;
  Open(7);
  // Set directly, since typing would not bring line breaks into the field. On storing, the outer
  // blanks go and CR, LF and tab are dropped with nothing put in their place, so
  // "one\r\nline\ttwo" becomes "onelinetwo".
  SetControlText(248, "  line one\r\nline\ttwo  ");  // what a paste can leave
  // The watermark is switched to Image here, and the text is still stored: OK writes both texts
  // whichever kind is selected.
  ASSERT_TRUE(Choose(245, 2));
  SetControlText(kImageField, "  /a/b.png\t");
  ASSERT_TRUE(Click(kOk));
  EXPECT_EQ(gSettings.wmText, "line onelinetwo");
  EXPECT_EQ(gSettings.wmImage, "/a/b.png");
}

// --- the lists of the image pages ----------------------------------------------------------------

TEST_F(PreferencesChoosersTest, ListsShowTheirItemsInOrder) {
  struct Case {
    int page;
    int list;
    std::vector<std::string> items;
  } cases[] = {
      {4, 164, {"Simple", "Advanced"}},
      {4, 175, {"pixels", "percent"}},
      {4, 182, {"All Images", "Large Images"}},
      {4, 184, {"Box", "Bilinear", "B-Spline", "Bicubic", "Catmull-Rom Spline", "Lanczos"}},
      {5, 211,
       {"Floyd and Steinberg error diffusion", "Bayer ordered dot dithering 4x4",
        "Bayer ordered dot dithering 8x8", "Bayer ordered dot dithering 16x16",
        "Clustered dot dithering 6x6", "Clustered dot dithering 8x8", "Clustered dot dithering 16x16"}},
      {6, 214, {"None", "Solid Color"}},
      {6, 218, {"pixels"}},
      {7, 245, {"None", "Text", "Image"}},
      {7, 254, {"points"}},
      {7, 262, {"Regular", "Bold", "Italic", "Bold Italic"}},
      {7, 264, {"None", "Underline", "Strikethrough"}},
      {7, 268, {"Left", "Center", "Right"}},
      {7, 282, {"Image", "Frame"}},
      {7, 284,
       {"Top-Left", "Top-Center", "Top-Right", "Middle-Left", "Middle-Center", "Middle-Right",
        "Bottom-Left", "Bottom-Center", "Bottom-Right"}},
      {7, 295, {"Fixed"}},
      {3, 145,
       {"None", "CCITT Group 3 Fax", "CCITT Group 4 Fax", "PackBits", "Deflate (ZLib)",
        "Adobe Deflate", "LZW", "JPEG", "LogLuv"}},
      {3, 116, {"RLE"}},
      {0, 20, {"Every day", "Every week", "Every month", "Every 3 months", "Every 6 months", "Never"}},
      {1, 27, {"Small", "Medium", "Large", "Extra Large", "Huge"}},
      {8, 334, {"Clean on Exit", "Keep Recent"}},
  };
  // One Open() is enough for all the lists, as they are filled when the window opens and not when
  // their page is first shown.
  Open();
  for (const Case& c : cases) {
    // The count is compared first, so that an extra item at the end of a list fails too.
    ASSERT_EQ(CountControlItems(c.list), static_cast<int>(c.items.size())) << c.list;
    for (size_t i = 0; i < c.items.size(); ++i) EXPECT_EQ(GetControlItemText(c.list, static_cast<int>(i)), c.items[i]) << c.list;
  }
  // The data behind an item is separate from its position: "Bold Italic" is item 3 but carries
  // 768. Reordering such a list means moving the data with the text.
  EXPECT_EQ(GetControlItemData(262, 3), 768);
  EXPECT_EQ(GetControlItemData(264, 2), 8);
}

TEST_F(PreferencesChoosersTest, PairRangesClamp) {
  // Each case types a value just outside the range of a field that is paired with a slider. The
  // field is corrected to the nearest bound and the slider follows, so 361 becomes 360 in both.
  // For brightness the slider counts from 0, so -100 in the field is 0 on the slider.
  struct Case {
    int page;
    int slider, field;
    const char* typed;
    int shown, slid;
  } cases[] = {
      {6, 241, 242, "0", 1, 1},       {6, 241, 242, "300", 255, 255},
      {4, 166, 167, "361", 360, 360}, {5, 191, 192, "-101", -100, 0},
      {5, 206, 207, "256", 255, 255},
  };
  gSettings.doImageRotation = 1;
  gSettings.doFrame = 1;
  gSettings.doImageThreshold = 1;
  Open();
  for (const Case& c : cases) {
    // The page is brought up before its field is typed into.
    ShowPage(c.page);
    ASSERT_TRUE(Replace(c.field, c.typed));
    // The correction is visible in the field straight away, before OK is clicked.
    EXPECT_EQ(GetControlText(c.field), std::to_string(c.shown)) << c.typed;
    EXPECT_EQ(GetControlState(c.slider), c.slid) << c.typed;
  }
  ShowPage(7);
  ASSERT_TRUE(Choose(245, 1));
  ASSERT_TRUE(Replace(274, ""));
  EXPECT_EQ(GetControlText(274), "1");  // an emptied opacity shows its lower bound
}

TEST_F(PreferencesChoosersTest, StoredValuesOutsideThePairRangesFillClamped) {
  // These come from the settings rather than from typing, and must be held to the same ranges when
  // the window fills: 9999 becomes 360, and both 0 and -7 become 1. Brightness -100 is a bound
  // itself and is kept.
  gSettings.imageRotation = 9999;
  gSettings.imageBrightness = -100;
  gSettings.wmTextScale = 0;
  gSettings.solidOpacity = -7;
  // Only page 5 is shown, but fields of other pages are read below as well, so filling has to
  // cover the pages that are not in view.
  Open(5);
  EXPECT_EQ(GetControlState(191), 0);  // brightness -100: the slider's left end
  EXPECT_EQ(GetControlText(192), "-100");
  EXPECT_EQ(GetControlText(167), "360");
  EXPECT_EQ(GetControlText(298), "1");
  EXPECT_EQ(GetControlText(242), "1");
}

}  // namespace
