#include "app/preferences_pages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>
#include <string>

namespace {

using C = PrefControlKind;

// One line of the expected layout. The entries run from 16 to 339 without a gap, 324 in all, in
// the order in which the controls appear on the pages.
struct Expected {
  // The lookup key. Other tests use these numbers directly, such as 65 for the bits per pixel of
  // bmp, so a shifted number affects them as well.
  int number;
  C kind;
  // Names repeat, so they cannot identify a control: "Bits Per Pixel" occurs under many formats
  // and "Opacity" under both Frame and Watermark. Only the number is unique.
  const char* name;  // label key of the row; page name or format of a container; "" for scroll areas
};

// Copied out by hand from the layout tables of the pages, number by number.
const Expected kNumberMap[] = {
    // General
    {16, C::Container, "General"},
    {17, C::Label, "Language"}, {18, C::List, "Language"},
    {19, C::Label, "Check for Updates"}, {20, C::List, "Check for Updates"},
    {21, C::Label, "Save window position"}, {22, C::Check, "Save window position"},
    // Interface
    {23, C::Container, "Interface"},
    {24, C::Label, "UI Theme"}, {25, C::List, "UI Theme"},
    {26, C::Label, "UI Size"}, {27, C::List, "UI Size"},
    // Input
    {28, C::Container, "Input"},
    {29, C::Label, "Input Format"}, {30, C::PictureList, "Input Format"},
    {31, C::FormatGroup, "dds"}, {32, C::Label, "Load As"}, {33, C::List, "Load As"},
    {34, C::FormatGroup, "gif"}, {35, C::Label, "Frame Loading"}, {36, C::List, "Frame Loading"},
    {37, C::FormatGroup, "ico"}, {38, C::Label, "Frame Loading"}, {39, C::List, "Frame Loading"},
    {40, C::FormatGroup, "psd"}, {41, C::Label, "Color Mode"}, {42, C::List, "Color Mode"},
    {43, C::FormatGroup, "raw"}, {44, C::Label, "Load As"}, {45, C::List, "Load As"},
    {46, C::Label, "Header Size"}, {47, C::Digits, "Header Size"}, {48, C::UnitList, "Header Size"},
    {49, C::Label, "Image Width"}, {50, C::Digits, "Image Width"}, {51, C::UnitList, "Image Width"},
    {52, C::Label, "Image Height"}, {53, C::Digits, "Image Height"}, {54, C::UnitList, "Image Height"},
    {55, C::Label, "Tone Mapping"}, {56, C::List, "Tone Mapping"},
    {57, C::FormatGroup, "tiff"}, {58, C::Label, "Frame Loading"}, {59, C::List, "Frame Loading"},
    // Output
    {60, C::Container, "Output"},
    {61, C::Label, "Output Format"}, {62, C::PictureList, "Output Format"},
    {63, C::FormatGroup, "bmp"}, {64, C::Label, "Bits Per Pixel"}, {65, C::List, "Bits Per Pixel"},
    {66, C::Label, "Compression"}, {67, C::List, "Compression"},
    {68, C::Label, "Color Table"}, {69, C::List, "Color Table"},
    {70, C::FormatGroup, "dds"}, {71, C::Label, "Bits Per Pixel"}, {72, C::List, "Bits Per Pixel"},
    {73, C::FormatGroup, "exr"}, {74, C::Label, "Bits Per Pixel"}, {75, C::List, "Bits Per Pixel"},
    {76, C::Label, "Compression"}, {77, C::List, "Compression"},
    {78, C::FormatGroup, "gif"}, {79, C::Label, "Bits Per Pixel"}, {80, C::List, "Bits Per Pixel"},
    {81, C::FormatGroup, "hdr"}, {82, C::Label, "Bits Per Pixel"}, {83, C::List, "Bits Per Pixel"},
    {84, C::FormatGroup, "ico"}, {85, C::Label, "Bits Per Pixel"}, {86, C::List, "Bits Per Pixel"},
    {87, C::FormatGroup, "j2k"}, {88, C::Label, "Bits Per Pixel"}, {89, C::List, "Bits Per Pixel"},
    {90, C::FormatGroup, "jng"}, {91, C::Label, "Bits Per Pixel"}, {92, C::List, "Bits Per Pixel"},
    {93, C::FormatGroup, "jp2"}, {94, C::Label, "Bits Per Pixel"}, {95, C::List, "Bits Per Pixel"},
    {96, C::FormatGroup, "jpg"}, {97, C::Label, "Bits Per Pixel"}, {98, C::List, "Bits Per Pixel"},
    {99, C::Label, "Image Quality"}, {100, C::Slider, "Image Quality"},
    {101, C::NumberField, "Image Quality"},
    {102, C::Label, "Chroma Subsampling"}, {103, C::List, "Chroma Subsampling"},
    {104, C::Label, "Save As"}, {105, C::List, "Save As"},
    {106, C::FormatGroup, "jxr"}, {107, C::Label, "Bits Per Pixel"}, {108, C::List, "Bits Per Pixel"},
    {109, C::FormatGroup, "pbm"}, {110, C::Label, "Bits Per Pixel"}, {111, C::List, "Bits Per Pixel"},
    {112, C::FormatGroup, "pcx"}, {113, C::Label, "Bits Per Pixel"}, {114, C::List, "Bits Per Pixel"},
    {115, C::Label, "Compression"}, {116, C::List, "Compression"},
    {117, C::FormatGroup, "pfm"}, {118, C::Label, "Bits Per Pixel"}, {119, C::List, "Bits Per Pixel"},
    {120, C::FormatGroup, "pgm"}, {121, C::Label, "Bits Per Pixel"}, {122, C::List, "Bits Per Pixel"},
    {123, C::FormatGroup, "png"}, {124, C::Label, "Bits Per Pixel"}, {125, C::List, "Bits Per Pixel"},
    {126, C::Label, "Compression"}, {127, C::List, "Compression"},
    {128, C::Label, "Interlaced"}, {129, C::Check, "Interlaced"},
    {130, C::FormatGroup, "ppm"}, {131, C::Label, "Bits Per Pixel"}, {132, C::List, "Bits Per Pixel"},
    {133, C::FormatGroup, "psd"}, {134, C::Label, "Bits Per Pixel"}, {135, C::List, "Bits Per Pixel"},
    {136, C::FormatGroup, "tga"}, {137, C::Label, "Bits Per Pixel"}, {138, C::List, "Bits Per Pixel"},
    {139, C::Label, "Compression"}, {140, C::List, "Compression"},
    {141, C::FormatGroup, "tiff"}, {142, C::Label, "Bits Per Pixel"}, {143, C::List, "Bits Per Pixel"},
    {144, C::Label, "Compression"}, {145, C::List, "Compression"},
    {146, C::Label, "Color Mode"}, {147, C::List, "Color Mode"},
    {148, C::FormatGroup, "wbmp"}, {149, C::Label, "Bits Per Pixel"}, {150, C::List, "Bits Per Pixel"},
    {151, C::FormatGroup, "webp"}, {152, C::Label, "Bits Per Pixel"}, {153, C::List, "Bits Per Pixel"},
    {154, C::Label, "Image Quality"}, {155, C::Slider, "Image Quality"},
    {156, C::NumberField, "Image Quality"},
    {157, C::FormatGroup, "xpm"}, {158, C::Label, "Bits Per Pixel"}, {159, C::List, "Bits Per Pixel"},
    // Transform
    {160, C::ScrollArea, "Transform"},
    {161, C::Label, "Image Rotation"}, {162, C::Check, "Image Rotation"},
    {163, C::Label, "Rotation Type"}, {164, C::List, "Rotation Type"},
    {165, C::Label, "Rotation Angle"}, {166, C::Slider, "Rotation Angle"},
    {167, C::NumberField, "Rotation Angle"},
    {168, C::Label, "Background Color"}, {169, C::ColorButton, "Background Color"},
    {170, C::HexField, "Background Color"},
    {171, C::Label, "Image Resize"}, {172, C::Check, "Image Resize"},
    {173, C::Label, "Image Width"}, {174, C::Digits, "Image Width"}, {175, C::UnitList, "Image Width"},
    {176, C::Label, "Image Height"}, {177, C::Digits, "Image Height"},
    {178, C::UnitList, "Image Height"},
    {179, C::Label, "Keep Aspect Ratio"}, {180, C::Check, "Keep Aspect Ratio"},
    {181, C::Label, "Resize Type"}, {182, C::List, "Resize Type"},
    {183, C::Label, "Resize Algorithm"}, {184, C::List, "Resize Algorithm"},
    {185, C::Label, "Image Flip Horizontal"}, {186, C::Check, "Image Flip Horizontal"},
    {187, C::Label, "Image Flip Vertical"}, {188, C::Check, "Image Flip Vertical"},
    // Adjustment
    {189, C::ScrollArea, "Adjustment"},
    {190, C::Label, "Image Brightness"}, {191, C::Slider, "Image Brightness"},
    {192, C::NumberField, "Image Brightness"},
    {193, C::Label, "Image Contrast"}, {194, C::Slider, "Image Contrast"},
    {195, C::NumberField, "Image Contrast"},
    {196, C::Label, "Image Gamma"}, {197, C::Slider, "Image Gamma"},
    {198, C::NumberField, "Image Gamma"},
    {199, C::Label, "Image Invert"}, {200, C::Check, "Image Invert"},
    {201, C::Label, "Image Greyscale"}, {202, C::Check, "Image Greyscale"},
    {203, C::Label, "Image Threshold"}, {204, C::Check, "Image Threshold"},
    {205, C::Label, "Threshold Level"}, {206, C::Slider, "Threshold Level"},
    {207, C::NumberField, "Threshold Level"},
    {208, C::Label, "Image Dither"}, {209, C::Check, "Image Dither"},
    {210, C::Label, "Dither Algorithm"}, {211, C::List, "Dither Algorithm"},
    // Frame
    {212, C::Container, "Frame"},
    {213, C::Label, "Frame Type"}, {214, C::List, "Frame Type"},
    {215, C::ScrollArea, ""},
    {216, C::Label, "Left"}, {217, C::Digits, "Left"}, {218, C::UnitList, "Left"},
    {219, C::Label, "Right"}, {220, C::Digits, "Right"}, {221, C::UnitList, "Right"},
    {222, C::Label, "Top"}, {223, C::Digits, "Top"}, {224, C::UnitList, "Top"},
    {225, C::Label, "Bottom"}, {226, C::Digits, "Bottom"}, {227, C::UnitList, "Bottom"},
    {228, C::Label, "Left Color"}, {229, C::ColorButton, "Left Color"},
    {230, C::HexField, "Left Color"},
    {231, C::Label, "Right Color"}, {232, C::ColorButton, "Right Color"},
    {233, C::HexField, "Right Color"},
    {234, C::Label, "Top Color"}, {235, C::ColorButton, "Top Color"},
    {236, C::HexField, "Top Color"},
    {237, C::Label, "Bottom Color"}, {238, C::ColorButton, "Bottom Color"},
    {239, C::HexField, "Bottom Color"},
    {240, C::Label, "Opacity"}, {241, C::Slider, "Opacity"}, {242, C::NumberField, "Opacity"},
    // Watermark
    {243, C::Container, "Watermark"},
    {244, C::Label, "Watermark Type"}, {245, C::List, "Watermark Type"},
    {246, C::ScrollArea, ""},
    {247, C::Label, "Text"}, {248, C::Text, "Text"},
    {249, C::Label, "Font"}, {250, C::List, "Font"}, {251, C::ChooserButton, "Font"},
    {252, C::Label, "Font Size"}, {253, C::Digits, "Font Size"}, {254, C::UnitList, "Font Size"},
    {255, C::Label, "Font Leading"}, {256, C::Digits, "Font Leading"},
    {257, C::UnitList, "Font Leading"},
    {258, C::Label, "Font Color"}, {259, C::PictureList, "Font Color"},
    {260, C::ChooserButton, "Font Color"},
    {261, C::Label, "Font Style"}, {262, C::List, "Font Style"},
    {263, C::Label, "Font Effect"}, {264, C::List, "Font Effect"},
    {265, C::Label, "Antialiasing"}, {266, C::Check, "Antialiasing"},
    {267, C::Label, "Text Alignment"}, {268, C::List, "Text Alignment"},
    {269, C::Label, "Text Padding"}, {270, C::Digits, "Text Padding"},
    {271, C::UnitList, "Text Padding"},
    {272, C::Label, "Text Opacity"}, {273, C::Slider, "Text Opacity"},
    {274, C::NumberField, "Text Opacity"},
    {275, C::Label, "Background Color"}, {276, C::PictureList, "Background Color"},
    {277, C::ChooserButton, "Background Color"},
    {278, C::Label, "Background Opacity"}, {279, C::Slider, "Background Opacity"},
    {280, C::NumberField, "Background Opacity"},
    {281, C::Label, "Boundary"}, {282, C::List, "Boundary"},
    {283, C::Label, "Position"}, {284, C::List, "Position"},
    {285, C::Label, "X-Offset"}, {286, C::Digits, "X-Offset"}, {287, C::UnitList, "X-Offset"},
    {288, C::Label, "Y-Offset"}, {289, C::Digits, "Y-Offset"}, {290, C::UnitList, "Y-Offset"},
    {291, C::Label, "Rotation Angle"}, {292, C::Slider, "Rotation Angle"},
    {293, C::NumberField, "Rotation Angle"},
    {294, C::Label, "Size"}, {295, C::List, "Size"},
    {296, C::Label, "Scale"}, {297, C::Slider, "Scale"}, {298, C::NumberField, "Scale"},
    {299, C::ScrollArea, ""},
    {300, C::Label, "Image"}, {301, C::Text, "Image"}, {302, C::ChooserButton, "Image"},
    {303, C::Label, "Image Greyscale"}, {304, C::Check, "Image Greyscale"},
    {305, C::Label, "Opacity"}, {306, C::Slider, "Opacity"}, {307, C::NumberField, "Opacity"},
    {308, C::Label, "Boundary"}, {309, C::List, "Boundary"},
    {310, C::Label, "Position"}, {311, C::List, "Position"},
    {312, C::Label, "X-Offset"}, {313, C::Digits, "X-Offset"}, {314, C::UnitList, "X-Offset"},
    {315, C::Label, "Y-Offset"}, {316, C::Digits, "Y-Offset"}, {317, C::UnitList, "Y-Offset"},
    {318, C::Label, "Rotation Angle"}, {319, C::Slider, "Rotation Angle"},
    {320, C::NumberField, "Rotation Angle"},
    {321, C::Label, "Size"}, {322, C::List, "Size"},
    {323, C::Label, "Scale"}, {324, C::Slider, "Scale"}, {325, C::NumberField, "Scale"},
    // Advanced
    {326, C::Container, "Advanced"},
    {327, C::Label, "Filename Mask"}, {328, C::Text, "Filename Mask"},
    {329, C::Label, "File Timestamp"}, {330, C::List, "File Timestamp"},
    {331, C::Label, "Custom Timestamp"}, {332, C::DatePicker, "Custom Timestamp"},
    {333, C::Label, "Out Folders History"}, {334, C::List, "Out Folders History"},
    {335, C::Label, "Out Folders Number"}, {336, C::Slider, "Out Folders Number"},
    {337, C::NumberField, "Out Folders Number"},
    {338, C::Label, "Keep Subfolders"}, {339, C::Check, "Keep Subfolders"},
};

// Picks the name from the most specific source a control has: its row, then its area, then its
// page. For example, 101 belongs to a row and gives "Image Quality", 31 is the group of a format
// and gives "dds", 16 stands for a whole page and gives "General", and 215 is a scroll area inside
// a page and gives an empty name.
std::string NameOf(const PrefControl& control) {
  // This must come first, because a control in a row also lies on a page, and the checks below
  // would return the name of its container instead. A label and the fields beside it share the
  // row, so 99, 100 and 101 all give the same key.
  if (control.row) return control.row->labelKey;
  const PrefPage& page = PreferencesPages()[control.page];
  // A negative area marks the container of the page itself. It has to be ruled out before the
  // value is used as an index into the areas.
  if (control.area < 0) return page.nameKey;
  const PrefArea& area = page.areas[control.area];
  // The format pointer is null for an area that belongs to no format. It is replaced by an empty
  // text because a std::string must not be built from a null pointer.
  return area.format ? area.format : "";
}

// Equal sizes together with a successful lookup of 324 different numbers mean that the layout has
// exactly the controls of the table: none missing, none extra and no number used twice.
TEST(PreferencesPages, NumberMapMatchesTheLayoutTables) {
  const std::vector<PrefControl>& controls = PreferencesControls();
  // This has to stop the test on failure, since the loop takes its bound from the layout but also
  // indexes the table with it. A longer layout would read past the end of the table.
  ASSERT_EQ(controls.size(), std::size(kNumberMap));
  for (size_t i = 0; i < controls.size(); ++i) {
    const Expected& want = kNumberMap[i];
    // The control is found by number and not taken from position i, so the lookup function is
    // tested along with the layout.
    const PrefControl* got = FindPrefControl(want.number);
    // A fatal check, because the pointer is dereferenced in the lines that follow.
    ASSERT_NE(got, nullptr) << want.number;
    EXPECT_EQ(got->number, want.number);
    // PrefControlKind is a scoped enum, which does not convert to a number by itself; the casts
    // make a failure print two plain values.
    EXPECT_EQ(static_cast<int>(got->kind), static_cast<int>(want.kind)) << "control " << want.number;
    // The left side is a std::string, so this compares the characters and not the addresses of two
    // literals.
    EXPECT_EQ(NameOf(*got), want.name) << "control " << want.number;
  }
  // The constants for the range must agree with the ends of the layout. Adding a row at the end of
  // the last page means raising kPrefLastNumber too.
  EXPECT_EQ(controls.front().number, kPrefFirstNumber);
  EXPECT_EQ(controls.back().number, kPrefLastNumber);
  // The nearest numbers outside both ends of the range, 15 below 16 and 340 above 339, must give
  // null and not a neighbouring control.
  EXPECT_EQ(FindPrefControl(15), nullptr);
  EXPECT_EQ(FindPrefControl(340), nullptr);
}

// The position of a page is also its index in the page list and the start page number: index 2 is
// Input and index 3 is Output. Moving a page would make the code that opens a certain page show a
// different one.
TEST(PreferencesPages, PagesAreInPageListOrder) {
  const char* const names[] = {"General",    "Interface", "Input",     "Output", "Transform",
                               "Adjustment", "Frame",     "Watermark", "Advanced"};
  const std::vector<PrefPage>& pages = PreferencesPages();
  // Fatal for the same reason as in the number test: the loop would otherwise index names beyond
  // its end.
  ASSERT_EQ(pages.size(), std::size(names));
  // Both sides are C strings, so EXPECT_STREQ is needed to compare their text; EXPECT_EQ would
  // compare the pointers.
  for (size_t i = 0; i < pages.size(); ++i) EXPECT_STREQ(pages[i].nameKey, names[i]);
}

// The slider and number-field limits of every pair, as the layout tables give them.
TEST(PreferencesPages, PairsHaveTheirLayoutLimits) {
  using S = AppSettings;
  const struct {
    PrefMember member;
    PrefPairRange limits;
  } pairs[] = {
      {&S::jpgQuality, {1, 100, 1, 100, 0}},      {&S::webpQuality, {1, 100, 1, 100, 0}},
      {&S::imageRotation, {0, 360, 0, 360, 0}},   {&S::imageBrightness, {0, 200, -100, 100, 100}},
      {&S::imageContrast, {0, 200, -100, 100, 100}}, {&S::imageGamma, {1, 999, 1, 999, 0}},
      {&S::imageThreshold, {0, 255, 0, 255, 0}},  {&S::solidOpacity, {1, 255, 1, 255, 0}},
      {&S::wmTextOpacity, {1, 255, 1, 255, 0}},   {&S::wmBackOpacity, {1, 255, 1, 255, 0}},
      {&S::wmTextRotation, {0, 360, 0, 360, 0}},  {&S::wmTextScale, {1, 200, 1, 200, 0}},
      {&S::wmImageOpacity, {1, 255, 1, 255, 0}},  {&S::wmImageRotation, {0, 360, 0, 360, 0}},
      {&S::wmImageScale, {1, 200, 1, 200, 0}},    {&S::outFoldersNumber, {1, 50, 1, 50, 0}},
  };
  size_t found = 0;
  for (const PrefControl& control : PreferencesControls()) {
    if (control.kind != C::Slider) continue;
    const PrefRow& row = *control.row;
    const auto* want = std::find_if(std::begin(pairs), std::end(pairs),
                                    [&](const auto& p) { return p.member == row.member; });
    ASSERT_NE(want, std::end(pairs)) << "control " << control.number;
    ++found;
    const PrefPairRange& got = row.pair;
    const PrefPairRange& limits = want->limits;
    EXPECT_EQ(got.sliderMin, limits.sliderMin) << "control " << control.number;
    EXPECT_EQ(got.sliderMax, limits.sliderMax) << "control " << control.number;
    EXPECT_EQ(got.numberMin, limits.numberMin) << "control " << control.number;
    EXPECT_EQ(got.numberMax, limits.numberMax) << "control " << control.number;
    EXPECT_EQ(got.sliderOffset, limits.sliderOffset) << "control " << control.number;
  }
  EXPECT_EQ(found, std::size(pairs));
}

// Every row that stores a value stores a different member, so no edit is lost to a neighbour
// (the shared key "Image Rotation" of two groups is the classic trap).
TEST(PreferencesPages, EveryStoredRowHasItsOwnMember) {
  // Holds one key for each member met so far. The key is the member's byte offset within
  // AppSettings, written as text.
  std::set<std::string> seen;
  int rows = 0;
  for (const PrefControl& control : PreferencesControls()) {
    // Looking at a single column keeps a row with several controls from being counted more than
    // once and reported as a clash with itself. The column test must stand first: containers have
    // no row, and the second half dereferences it. Rows holding monostate store no value and are
    // left out.
    if (control.column != 1 || std::holds_alternative<std::monostate>(control.row->member)) continue;
    ++rows;
    // The member is a variant of pointers to members of different types, which cannot be compared
    // with each other directly. The visitor turns each alternative into the same kind of key, so
    // that a text setting and an integer setting can go into one set.
    const std::string id = std::visit(
        [](auto m) -> std::string {
          // The filter above keeps monostate from getting here, but std::visit must compile for
          // every alternative. The branch has to be if constexpr, since applying monostate as a
          // pointer to member in the other branch would not compile.
          if constexpr (std::is_same_v<decltype(m), std::monostate>) {
            return "";
          } else {
            // Only the addresses within this object matter, not its values. A new one is made for
            // each row, which does no harm, because the distance of a member from the start is the
            // same in every object of the type.
            AppSettings probe;
            // The casts to const char* make the subtraction count bytes. If two rows pointed to
            // the member at offset 40, both would give "40", while a member at offset 44 would
            // give "44".
            return std::to_string(reinterpret_cast<const char*>(&(probe.*m)) -
                                  reinterpret_cast<const char*>(&probe));
          }
        },
        control.row->member);
    // insert() reports false in second when the key is already present, so the failure names the
    // later of the two controls. As the check is not fatal, the loop goes on and one run lists
    // every clash.
    EXPECT_TRUE(seen.insert(id).second) << "control " << control.number;
  }
  // Each clash leaves the set one short of the count: ten rows of which two share a member give
  // rows 10 and a set of 9, so the difference is the number of surplus rows.
  EXPECT_EQ(rows, static_cast<int>(seen.size()));
}

// Numbers looked up by page, label key and column land where the number map puts them; a key the
// page repeats needs its area.
TEST(PreferencesPages, NumbersAreFoundByPageLabelAndColumn) {
  const struct {
    const char* page;
    const char* label;
    int column;
    int area;
    int number;
  } kCases[] = {
      {"Output", "Output Format", 1, kAnyPrefArea, 62},
      {"Transform", "Image Rotation", 1, kAnyPrefArea, 162},
      {"Transform", "Background Color", 2, kAnyPrefArea, 170},
      {"Watermark", "Font Size", 1, kAnyPrefArea, 253},
      {"Watermark", "Font Style", 0, kAnyPrefArea, 261},
      {"Watermark", "Size", 1, 0, 295},
      {"Watermark", "Size", 1, 1, 322},
      {"Watermark", "Size", 1, kAnyPrefArea, -1},  // in both areas
      {"Input", "Load As", 1, kAnyPrefArea, -1},   // dds and raw
      {"Advanced", "Keep Subfolders", 2, kAnyPrefArea, -1},
      {"Advanced", "No Such Row", 1, kAnyPrefArea, -1},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(PrefNumber(c.page, c.label, c.column, c.area), c.number)
        << c.page << " / " << c.label << " column " << c.column << " area " << c.area;
  }
  EXPECT_EQ(PreferencesFormatBox(), 62);
  EXPECT_EQ(PrefSpecialNumber(PrefSpecial::Font), 250);
  EXPECT_EQ(PrefSpecialNumber(PrefSpecial::Bpp), -1);  // one per output format
}

// A rule governs only what it names: each row key is a row of the governing row's own page or
// area, and each area one of its page, so a misspelt key cannot quietly govern nothing.
TEST(PreferencesPages, EveryRuleNamesRowsAndAreasThatExist) {
  const std::vector<PrefPage>& pages = PreferencesPages();
  int rules = 0;
  for (const PrefControl& control : PreferencesControls()) {
    if (control.column != 1) continue;
    for (const PrefRule& rule : control.row->rules) {
      ++rules;
      EXPECT_FALSE(rule.states.empty()) << control.number;
      if (rule.area >= 0) {
        EXPECT_TRUE(rule.rows.empty()) << control.number;
        EXPECT_LT(rule.area, static_cast<int>(pages[control.page].areas.size())) << control.number;
        continue;
      }
      EXPECT_FALSE(rule.rows.empty()) << control.number;
      for (const char* key : rule.rows) {
        const int label = PrefNumber(pages[control.page].nameKey, key, 0, control.area);
        ASSERT_GT(label, 0) << "control " << control.number << " names " << key;
        EXPECT_GT(label, control.number) << "a rule governs the rows after its own";
      }
    }
  }
  EXPECT_GT(rules, 0);
}

}  // namespace
