// Font slots for drawing text on images: faces matched by fontconfig, glyphs rendered by
// FreeType. Sizes are points at 96 dpi. Nothing here touches fontconfig until a font is loaded,
// so a run that draws no text never pays for the font scan.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// Attribute flags, summed.
inline constexpr int kFontBold = 256;
inline constexpr int kFontItalic = 512;
inline constexpr int kFontUnderline = 4;
inline constexpr int kFontStrikeOut = 8;

inline constexpr int kFontSlotCount = 8;
// FreeType keeps the pixel size in 16 bits: at 96 dpi a larger point size cannot be set (it would
// wrap to a small one), so such a font does not load.
inline constexpr int kMaxFontPoints = 0xFFFF * 72 / 96;

struct FontFace;

// Loads family/size/attributes into a slot, replacing what it held: the family when it is
// installed, otherwise fontconfig's match for the name (its metric alias, such as Liberation Sans
// for Arial, or its closest face). Fails (and leaves the slot empty) only when no face opens at
// all: no fonts, no readable file, a size the font library cannot set.
bool LoadFont(int slot, const std::string& family, int sizePoints, int flags);
// The family LoadFont would draw the name in, as fontconfig names it; empty when none opens.
std::string MatchFontFamily(const std::string& family, int flags);
void FreeFont(int slot);
// The slot's face, or nullptr when it is empty or out of range.
const FontFace* GetFont(int slot);

// Loads fontconfig's default configuration and font caches, the ones Qt takes when it first lays
// out text and the font slots above use too. Safe on any thread: fontconfig publishes the
// configuration atomically, and a later caller finds it ready.
void LoadDefaultFontConfiguration();

// True once a font load has started fontconfig in this process.
bool FontLibrariesStarted();

// The family name of the face actually used (for example "Liberation Sans" for "Arial").
std::string FontFamilyName(const FontFace& font);

// Raster text: hinted, one bit per pixel, whole-pixel advances.
int RasterTextWidth(const FontFace& font, std::string_view utf8);
// Ascent plus descent of the face; the same for every text, like a line cell.
int RasterTextHeight(const FontFace& font);
// Vector text: unhinted, fractional advances.
double VectorTextWidth(const FontFace& font, std::string_view utf8);

// One rendered glyph. x and y place the bitmap's top-left pixel relative to the top-left corner
// of the text; mono bitmaps hold one bit per pixel, most significant bit first.
struct GlyphImage {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  int pitch = 0;
  bool mono = false;
  const uint8_t* buffer = nullptr;
};

// A horizontal line the face's attributes ask for (underline, strike-out), relative to the
// top-left corner of the text.
struct TextLine {
  int y = 0;
  int thickness = 1;
};

// Renders every glyph of the text (mono when not antialiased) and hands it to fn.
void RenderGlyphs(const FontFace& font, std::string_view utf8, bool antialiased,
                  const std::function<void(const GlyphImage&)>& fn);
// The underline and strike-out lines of the font (0, 1 or 2 of them).
int DecorationLines(const FontFace& font, TextLine lines[2]);
