#include "platform/fonts.h"

#include "platform/text.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

// Owns the FreeType face, which CloseFace releases. The flags are kept because DecorationLines
// needs underline and strike-out, which play no part in the font match.
struct FontFace {
  FT_Face face = nullptr;
  int flags = 0;
  bool embolden = false;  // the family has no bold face; fontconfig asks us to synthesise it
  std::string family;
};

namespace {

std::mutex gFontMutex;
FT_Library gFreeType = nullptr;
FcConfig* gFontConfig = nullptr;
// A null entry is an empty slot; the others own their FontFace.
FontFace* gSlots[kFontSlotCount] = {};

// Both libraries start on the first load: the font scan costs tens of milliseconds. The process's
// one configuration serves us as it serves Qt, so the desktop never scans the fonts twice.
bool StartFontLibraries() {
  if (!gFontConfig) {
    if (!FcInit()) return false;
    gFontConfig = FcConfigReference(nullptr);
    if (!gFontConfig) return false;
  }
  if (!gFreeType && FT_Init_FreeType(&gFreeType) != 0) {
    gFreeType = nullptr;
    return false;
  }
  return true;
}

// A face of the fontconfig pattern at the size, or nullptr when its file does not open as a
// scalable face or the size cannot be set.
FontFace* OpenMatchedFace(FcPattern* match, const std::string& family, int sizePoints, int flags) {
  FcChar8* file = nullptr;
  if (FcPatternGetString(match, FC_FILE, 0, &file) != FcResultMatch) return nullptr;
  int index = 0;
  FcBool embolden = FcFalse;
  FcPatternGetInteger(match, FC_INDEX, 0, &index);
  FcPatternGetBool(match, FC_EMBOLDEN, 0, &embolden);
  FT_Face face = nullptr;
  if (FT_New_Face(gFreeType, reinterpret_cast<const char*>(file), index, &face) != 0) return nullptr;
  if (!FT_IS_SCALABLE(face) ||
      FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(sizePoints) * 64, 96, 96) != 0) {
    FT_Done_Face(face);
    return nullptr;
  }
  auto* font = new FontFace;
  font->face = face;
  font->flags = flags;
  font->embolden = embolden == FcTrue;
  // Named as fontconfig names it, which is how every other program on the desktop lists it.
  FcChar8* name = nullptr;
  if (FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch) {
    font->family = reinterpret_cast<const char*>(name);
  } else {
    font->family = face->family_name ? face->family_name : family;
  }
  return font;
}

// The family when it is installed, otherwise the face fontconfig offers in its place, as a
// desktop answers a request for a font it does not have with its closest one. Only when not a
// single candidate opens does the load fail.
FontFace* OpenFace(const std::string& family, int sizePoints, int flags) {
  if (family.empty() || sizePoints <= 0 || sizePoints > kMaxFontPoints || !StartFontLibraries()) {
    return nullptr;
  }
  FcPattern* pattern = FcPatternCreate();
  if (!pattern) return nullptr;
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, (flags & kFontBold) ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, (flags & kFontItalic) ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(gFontConfig, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);

  FontFace* font = nullptr;
  FcResult result = FcResultNoMatch;
  if (FcPattern* match = FcFontMatch(gFontConfig, pattern, &result)) {
    font = OpenMatchedFace(match, family, sizePoints, flags);
    FcPatternDestroy(match);
  }
  // The best match can be a file that no longer reads or a bitmap-only face; the sorted list
  // (dearer to build) holds the next best.
  if (!font) {
    if (FcFontSet* sorted = FcFontSort(gFontConfig, pattern, FcTrue, nullptr, &result)) {
      for (int i = 0; i < sorted->nfont && !font; ++i) {
        FcPattern* candidate = FcFontRenderPrepare(gFontConfig, pattern, sorted->fonts[i]);
        if (!candidate) continue;
        font = OpenMatchedFace(candidate, family, sizePoints, flags);
        FcPatternDestroy(candidate);
      }
      FcFontSetDestroy(sorted);
    }
  }
  FcPatternDestroy(pattern);
  return font;
}

void CloseFace(FontFace* font) {
  if (!font) return;
  FT_Done_Face(font->face);
  delete font;
}

std::vector<char32_t> DecodeUtf8(std::string_view s) {
  std::vector<char32_t> out;
  // The loop has no step of its own: DecodeUtf8At moves pos past each character.
  for (size_t pos = 0; pos < s.size();) out.push_back(DecodeUtf8At(s, pos));
  return out;
}

FT_Int32 LoadFlags(bool antialiased) {
  // Embedded bitmaps are refused in both modes, so scalable glyphs arrive as outlines, which
  // emboldening and shifting by part of a pixel need. Hinting is left out for anti-aliased text,
  // while raster text is hinted for black and white.
  return antialiased ? (FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP)
                     : (FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME | FT_LOAD_NO_BITMAP);
}

bool LoadGlyph(const FontFace& font, char32_t cp, bool antialiased) {
  // A character the face lacks gets index 0, the face's missing-glyph shape, and is measured and
  // drawn like any other.
  FT_UInt index = FT_Get_Char_Index(font.face, cp);
  if (FT_Load_Glyph(font.face, index, LoadFlags(antialiased)) != 0) return false;
  if (font.embolden) FT_GlyphSlot_Embolden(font.face->glyph);
  return true;
}

// Whole-pixel ascent; the baseline of a text drawn at y lies at y + ascent.
int Ascent(const FontFace& font) { return static_cast<int>((font.face->size->metrics.ascender + 32) >> 6); }
// FreeType gives the descender as negative below the baseline, hence the sign change. Adding 32
// rounds 26.6 units to whole pixels: -230 gives 262 >> 6 = 4.
int Descent(const FontFace& font) { return static_cast<int>((-font.face->size->metrics.descender + 32) >> 6); }

}  // namespace

bool LoadFont(int slot, const std::string& family, int sizePoints, int flags) {
  if (slot < 0 || slot >= kFontSlotCount) return false;
  std::lock_guard<std::mutex> lock(gFontMutex);
  // The old face goes first, so a failed load leaves the slot empty. Pointers that GetFont gave
  // out for this slot are invalid from here on.
  CloseFace(gSlots[slot]);
  gSlots[slot] = OpenFace(family, sizePoints, flags);
  return gSlots[slot] != nullptr;
}

void FreeFont(int slot) {
  if (slot < 0 || slot >= kFontSlotCount) return;
  std::lock_guard<std::mutex> lock(gFontMutex);
  CloseFace(gSlots[slot]);
  gSlots[slot] = nullptr;
}

// The lock covers only the lookup. The pointer stays valid until the slot is loaded again or
// freed, so callers must not keep it beyond that.
const FontFace* GetFont(int slot) {
  if (slot < 0 || slot >= kFontSlotCount) return nullptr;
  std::lock_guard<std::mutex> lock(gFontMutex);
  return gSlots[slot];
}

std::string MatchFontFamily(const std::string& family, int flags) {
  std::lock_guard<std::mutex> lock(gFontMutex);
  FontFace* font = OpenFace(family, 12, flags);
  std::string name = font ? font->family : std::string();
  CloseFace(font);
  return name;
}

std::string FontFamilyName(const FontFace& font) { return font.family; }

void LoadDefaultFontConfiguration() { FcInit(); }

// Only looks and starts nothing, so asking does not set off the font scan.
bool FontLibrariesStarted() {
  std::lock_guard<std::mutex> lock(gFontMutex);
  return gFontConfig != nullptr;
}

int RasterTextWidth(const FontFace& font, std::string_view utf8) {
  long width = 0;
  for (char32_t cp : DecodeUtf8(utf8)) {
    if (LoadGlyph(font, cp, false)) width += font.face->glyph->advance.x;
  }
  // The sum is kept in 1/64 pixel and rounded once at the end: 1000 gives 1032 >> 6 = 16. Glyphs
  // that fail to load add nothing, just as RenderGlyphs skips them.
  return static_cast<int>((width + 32) >> 6);
}

int RasterTextHeight(const FontFace& font) { return Ascent(font) + Descent(font); }

double VectorTextWidth(const FontFace& font, std::string_view utf8) {
  double width = 0;
  for (char32_t cp : DecodeUtf8(utf8)) {
    // linearHoriAdvance is the unhinted advance in 1/65536 pixel; the sum is left unrounded.
    if (LoadGlyph(font, cp, true)) width += font.face->glyph->linearHoriAdvance / 65536.0;
  }
  return width;
}

// Calls fn for each glyph with pixels, placed relative to the text cell's top-left corner. The
// buffer belongs to the face's glyph slot and is overwritten by the next glyph, so fn must use or
// copy it before returning and must not load glyphs from this face.
void RenderGlyphs(const FontFace& font, std::string_view utf8, bool antialiased,
                  const std::function<void(const GlyphImage&)>& fn) {
  const int ascent = Ascent(font);
  FT_Pos pen = 0;  // 26.6
  for (char32_t cp : DecodeUtf8(utf8)) {
    if (!LoadGlyph(font, cp, antialiased)) continue;
    FT_GlyphSlot slot = font.face->glyph;
    // Dividing by 1024 turns 16.16 into 26.6: an advance of 10.5 pixels is 688128 and becomes 672.
    FT_Pos advance = antialiased ? static_cast<FT_Pos>(std::lround(slot->linearHoriAdvance / 1024.0))
                                 : slot->advance.x;
    // Splits the pen into whole pixels and a rest: 672 gives 640, that is 10 pixels, and the
    // outline moves right by the remaining 32/64. The shift must come before rendering, which
    // replaces the outline with a bitmap.
    FT_Pos whole = pen & ~63;
    if (antialiased && slot->format == FT_GLYPH_FORMAT_OUTLINE) FT_Outline_Translate(&slot->outline, pen - whole, 0);
    // A space has no pixels and is not passed on, but the pen still advances below.
    if (FT_Render_Glyph(slot, antialiased ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) == 0 &&
        slot->bitmap.buffer && slot->bitmap.width > 0 && slot->bitmap.rows > 0) {
      GlyphImage g;
      g.x = static_cast<int>(whole >> 6) + slot->bitmap_left;
      // bitmap_top counts upwards from the baseline: with an ascent of 15 and a top of 12 the
      // glyph starts at row 3.
      g.y = ascent - slot->bitmap_top;
      g.width = static_cast<int>(slot->bitmap.width);
      g.height = static_cast<int>(slot->bitmap.rows);
      g.pitch = slot->bitmap.pitch;
      g.mono = slot->bitmap.pixel_mode == FT_PIXEL_MODE_MONO;
      g.buffer = slot->bitmap.buffer;
      // With a negative pitch the top row lies last in memory. Moving there, 16 bytes on for pitch
      // -8 and 3 rows, lets buffer + row * pitch find each row in both cases.
      if (g.pitch < 0) g.buffer += static_cast<ptrdiff_t>(-g.pitch) * (g.height - 1);
      fn(g);
    }
    pen += advance;
  }
}

// Fills lines from the front with the top row and thickness of each line asked for, counted from
// the top of the text cell, and returns how many were set.
int DecorationLines(const FontFace& font, TextLine lines[2]) {
  const FT_Face face = font.face;
  const FT_Fixed scale = face->size->metrics.y_scale;
  const int ascent = Ascent(font);
  // y_scale takes font units to 1/64 pixel, and the division gives pixels.
  auto toPixels = [&](FT_Short units) { return static_cast<double>(FT_MulFix(units, scale)) / 64.0; };
  int count = 0;
  if (font.flags & kFontUnderline) {
    // The face gives the centre of the line, below the baseline when negative.
    double thickness = std::max(1.0, std::round(toPixels(face->underline_thickness)));
    double centre = ascent - toPixels(face->underline_position);
    // An ascent of 15 and a position of -1.5 put the centre at 16.5; with thickness 1 the line
    // starts at row 16.
    lines[count++] = {static_cast<int>(std::lround(centre - thickness / 2)), static_cast<int>(thickness)};
  }
  if (font.flags & kFontStrikeOut) {
    const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    double position, thickness;
    // FreeType marks a missing OS/2 table with version 0xFFFF, and fonts of other formats give a
    // null pointer.
    if (os2 && os2->version != 0xFFFF && os2->yStrikeoutSize > 0) {
      position = toPixels(os2->yStrikeoutPosition);
      thickness = toPixels(os2->yStrikeoutSize);
    } else {
      // Faces without the table: a third of the ascent above the baseline, as thick as the underline.
      position = ascent / 3.0;
      thickness = toPixels(face->underline_thickness);
    }
    // At least one pixel, so the line does not vanish at small sizes.
    thickness = std::max(1.0, std::round(thickness));
    // yStrikeoutPosition is the top of the stroke above the baseline.
    lines[count++] = {static_cast<int>(std::lround(ascent - position)), static_cast<int>(thickness)};
  }
  return count;
}
