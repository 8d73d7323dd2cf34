// The 23 output formats and what the program knows about each: library ids, descriptions, the
// writer, alpha, allowed depths, how the depth step and the writer want their pixels, the save
// flags and the per-format option rows. Every question about an output format reads this table.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct AppSettings;
struct OutputTarget;

// Who writes the file.
enum class OutputWriter : uint8_t {
  FreeImage,  // the library's writer for the format id
  DevIL,      // DevIL's writer for the type code in the format id
  Bitmap,     // FreeImage; the exact-palette writer at 8 bits when "BMP Color Table" is exact
  Icon,       // FreeImage; our own icon writer for the pages the library cannot write
  Jpeg2000,   // FreeImage, but OpenJPEG for pages it refuses or spoils (the small ones)
  JpegXr,     // jxrlib
  Pfm,        // FreeImage, given the page upside down: it stores rows top first, PFM bottom first
  Png,        // libpng, as the library would write it but without row filters for stored rows
};

// How the depth step reaches 8 and 16 bits.
enum class DepthRule : uint8_t {
  Palette565,  // 8 bits by Wu quantisation of 24-bit pixels, 16 bits as 5-6-5
  Palette555,  // as Palette565, but 16 bits as 5-5-5 (icons and Targa store those)
  Grey565,     // 8 bits as grey levels (formats without palettes), 16 bits as 5-6-5
};

// The form in which the writer reads stored pixel indices, since some ignore the palette.
enum class IndexForm : uint8_t {
  Palette,     // the palette travels with the pixels
  OneIsBlack,  // a 1-bit index of 1 is black (pbm)
  OneIsWhite,  // a 1-bit index of 1 is white (wbmp)
  GreyLevels,  // an 8-bit index is a grey level (pgm, and the JPEG-2000 coder refuses palettes)
};

enum class FormatOptionKind : uint8_t {
  Number,  // a whole number (the qualities, 1 to 100)
  Flag,    // 0 or 1
  Word,    // an index with option words
  Shown,   // a row the Preferences show but nothing stores
};

// One save option of a format, beside its depth.
struct FormatOption {
  const char* key;           // setting of group "Output"; nullptr for a Shown row
  const char* listingLabel;  // label of the debug listing line, without ": "
  FormatOptionKind kind;
  int wordCategory;          // WordCategory of a Word row, else -1
  const char* pageLabel;     // Preferences text of the row's label
  // Preferences texts of a list's items, by stored index. Upper-cased, the items of a
  // compression list are its option words.
  std::vector<const char*> pageItems;
};

struct OutputFormat {
  const char* extension;
  int32_t formatId;  // FreeImage format, or the DevIL type code for psd, dds and pcx
  const char* description;
  OutputWriter writer;
  bool keepsAlpha;  // transparent pages of the other formats are flattened onto white
  std::vector<int32_t> allowedDepths;  // ascending
  DepthRule depthRule;
  IndexForm indexForm;
  int32_t maxSide;  // a page larger on either side is scaled to maxSide square; 0: no limit
  int32_t (*saveFlags)(const AppSettings&);
  std::vector<FormatOption> options;
};

int InitOutputFormats();
// The 23 formats in display order.
std::span<const OutputFormat> OutputFormatTable();
// nullptr when the extension is not one of the 23 (exact case).
const OutputFormat* FindOutputFormat(const std::string& extension);
bool IsOutputFormat(const std::string& text);
bool IsAllowedDepth(const OutputFormat& format, int32_t bitsPerPixel);
int32_t NextAllowedBpp(const std::string& extension, int32_t sourceBpp);
int32_t GetSaveFlags(const std::string& extension);
// The "<EXT> BPP" setting's key of a format ("BMP BPP").
std::string DepthSettingKey(const OutputFormat& format);

// Fills the run's target for an output extension from the current settings: the format id, the
// "<EXT> BPP" depth (0 turns automatic depth on) and the save flags. Both faces start their runs
// with it. False, with only the extension set, when the extension is not an output format.
bool FillOutputTarget(const std::string& extension, OutputTarget& target);
