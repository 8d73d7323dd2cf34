/*
 * Maps input file extensions to their format family and description, and derives from that the
 * list of extensions to accept. InitInputFormats copies the constant rows into InputFormatTable,
 * FindInputFormat searches that table, and BuildInputExtensionList picks the aliases whose family
 * is named in InputExtensionList. They share the two global vectors, so the table has to be filled
 * before a lookup or a list build can find anything.
 */
#include "core/input_formats.h"

#include "core/format_lists.h"

// A vector rather than a map: the entry order carries over into AcceptedInputExtensions, and
// lookups walk it from the front.
std::vector<std::pair<std::string, FormatEntry>> InputFormatTable;
std::vector<std::string> AcceptedInputExtensions{std::string()};

namespace {

// One constant row. The pointers refer to string literals, and InitInputFormats copies their text
// into the table's own strings.
struct InputAlias {
  // Lower case and unique among the rows; with a duplicate, FindInputFormat would reach only the
  // first.
  const char* alias;
  // The family name that BuildInputExtensionList compares. Each family name also has a row as its
  // own alias, so accepting a family accepts its main extension too.
  const char* canonical;
  const char* description;
};

// Aliases grouped by family, in the order they are entered.
const InputAlias kInputAliases[] = {
    {"bmp", "bmp", "Windows or OS/2 Bitmap"},
    {"rle", "bmp", "Windows or OS/2 Bitmap"},
    {"dib", "bmp", "Windows or OS/2 Bitmap"},
    {"dds", "dds", "DirectDraw Surface File"},
    {"emf", "emf", "Enhanced Metafile Format"},
    {"emz", "emf", "Enhanced Metafile Format"},
    {"gif", "gif", "GIF File"},
    {"hdr", "hdr", "High Dynamic Range File"},
    {"hdri", "hdr", "High Dynamic Range File"},
    {"ico", "ico", "Windows Icon"},
    {"jpg", "jpg", "JPEG File"},
    {"jpeg", "jpg", "JPEG File"},
    {"jpe", "jpg", "JPEG File"},
    {"jif", "jpg", "JPEG File"},
    {"pcd", "pcd", "Kodak PhotoCD File"},
    {"pcd1", "pcd", "Kodak PhotoCD File"},
    {"pcds", "pcd", "Kodak PhotoCD File"},
    {"ppcd", "pcd", "Kodak PhotoCD File"},
    {"pcx", "pcx", "ZSoft Paintbrush File"},
    {"pic", "pic", "Macintosh PICT"},
    {"pict", "pic", "Macintosh PICT"},
    {"pct", "pic", "Macintosh PICT"},
    {"png", "png", "Portable Network Graphics"},
    {"psd", "psd", "Adobe Photoshop File"},
    {"tga", "tga", "Truevision Targa"},
    {"targa", "tga", "Truevision Targa"},
    {"tiff", "tiff", "Tagged Image File Format"},
    {"tif", "tiff", "Tagged Image File Format"},
    {"wmf", "wmf", "Windows Metafile Format"},
    {"wmz", "wmf", "Windows Metafile Format"},
    {"apm", "wmf", "Aldus Placeable Metafile"},
    {"raw", "raw", "Camera RAW Image"},
    {"raw1", "raw", "Camera RAW Image"},
    {"raw2", "raw", "Camera RAW Image"},
    {"3fr", "raw", "Hasselblad Camera RAW Image"},
    {"arw", "raw", "Sony Camera RAW Image"},
    {"sr2", "raw", "Sony Camera RAW Image"},
    {"srf", "raw", "Sony Camera RAW Image"},
    {"bay", "raw", "Casio Camera RAW Image"},
    {"bmq", "raw", "NuCore RAW Image"},
    {"cap", "raw", "Phase One Camera RAW Image"},
    {"iiq", "raw", "Phase One Camera RAW Image"},
    {"eip", "raw", "Phase One Camera RAW Image"},
    {"cine", "raw", "Phantom RAW Image"},
    {"cr2", "raw", "Canon Camera RAW Image"},
    {"crw", "raw", "Canon Camera RAW Image"},
    {"cs1", "raw", "Capture Shop RAW Image"},
    {"dc2", "raw", "Kodak Camera RAW Image"},
    {"dcr", "raw", "Kodak Camera RAW Image"},
    {"drf", "raw", "Kodak Camera RAW Image"},
    {"dsc", "raw", "Kodak Camera RAW Image"},
    {"k25", "raw", "Kodak Camera RAW Image"},
    {"kc2", "raw", "Kodak Camera RAW Image"},
    {"kdc", "raw", "Kodak Camera RAW Image"},
    {"dcs", "raw", "Kodak Camera RAW Image"},
    {"dng", "raw", "Adobe Digital Negative Image"},
    {"erf", "raw", "Epson Camera RAW Image"},
    {"fff", "raw", "Imacon Camera RAW Image"},
    {"ia", "raw", "Sinar RAW Image"},
    {"sti", "raw", "Sinar RAW Image"},
    {"mdc", "raw", "Minolta Camera RAW Image"},
    {"mrw", "raw", "Minolta Camera RAW Image"},
    {"mef", "raw", "Mamiya Camera RAW Image"},
    {"mos", "raw", "Mamiya Camera RAW Image"},
    {"nef", "raw", "Nikon Camera RAW Image"},
    {"nrw", "raw", "Nikon Camera RAW Image"},
    {"orf", "raw", "Olympus Camera RAW Image"},
    {"pef", "raw", "Pentax Camera RAW Image"},
    {"ptx", "raw", "Pentax Camera RAW Image"},
    {"pxn", "raw", "Logitech Camera RAW Image"},
    {"qtk", "raw", "Apple Quicktake Camera RAW Image"},
    {"raf", "raw", "Fuji Camera RAW Image"},
    {"rdc", "raw", "Digital Foto Maker RAW Image"},
    {"rw2", "raw", "Panasonic Camera RAW Image"},
    {"rwz", "raw", "Rawzor Camera RAW Image"},
    {"x3f", "raw", "Sigma Camera RAW Image"},
    {"ari", "raw", "ARRI RAW Image"},
    {"r3d", "raw", "RED RAW Image"},
    {"rwl", "raw", "Leica Camera RAW Image"},
};

}  // namespace

int InitInputFormats() {
  // Clearing first lets a repeated call rebuild the table instead of doubling it. Entry pointers
  // handed out earlier by FindInputFormat become invalid here.
  InputFormatTable.clear();
  InputFormatTable.reserve(std::size(kInputAliases));
  for (const InputAlias& a : kInputAliases) {
    InputFormatTable.emplace_back(a.alias, FormatEntry{0, a.canonical, a.description, ""});
  }
  return 0;
}

// The comparison is exact, so callers pass lower case without a dot: "apm" finds the entry with
// extension "wmf", while "APM" finds nothing. The pointer refers into InputFormatTable and holds
// until that is refilled.
const FormatEntry* FindInputFormat(const std::string& alias) {
  for (const auto& [key, entry] : InputFormatTable) {
    if (key == alias) return &entry;
  }
  return nullptr;
}

// The result follows the order of InputExtensionList first and the table order within each family.
// A listed "wmf" adds wmf, wmz and apm; a family listed twice adds its aliases twice.
int BuildInputExtensionList() {
  AcceptedInputExtensions.clear();
  for (const std::string& format : InputExtensionList) {
    for (const auto& [alias, entry] : InputFormatTable) {
      // Tests the family, not the alias: a listed "wmz" matches no row, because that alias belongs
      // to "wmf".
      if (entry.extension == format) AcceptedInputExtensions.push_back(alias);
    }
  }
  // No match still leaves one (empty) element, as the comma-split list would.
  if (AcceptedInputExtensions.empty()) AcceptedInputExtensions.emplace_back();
  return 0;
}
