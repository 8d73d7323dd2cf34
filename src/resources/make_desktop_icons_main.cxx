// Draws the program's icon for desktops from the built-in artwork: the Convert picture, scaled to
// each size the hicolor theme asks for.
//
//   make_desktop_icons <source .png> <output folder> <size>...
//
// writes <output folder>/<size>/glintrove.png for each size.

#include <FreeImage.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: make_desktop_icons <source .png> <output folder> <size>...\n");
    return 2;
  }
  FreeImage_Initialise(FALSE);
  FIBITMAP* loaded = FreeImage_Load(FIF_PNG, argv[1], PNG_DEFAULT);
  FIBITMAP* source = loaded ? FreeImage_ConvertTo32Bits(loaded) : nullptr;
  if (loaded) FreeImage_Unload(loaded);
  if (!source) {
    std::fprintf(stderr, "make_desktop_icons: cannot read %s\n", argv[1]);
    return 1;
  }
  // Alpha is straight, not premultiplied: scaling it as it is would darken the soft edges, so the
  // colours are premultiplied for the filter and divided out again afterwards.
  const unsigned sw = FreeImage_GetWidth(source), sh = FreeImage_GetHeight(source);
  for (unsigned y = 0; y < sh; ++y) {
    BYTE* p = FreeImage_GetScanLine(source, static_cast<int>(y));
    for (unsigned x = 0; x < sw; ++x, p += 4) {
      for (int c : {FI_RGBA_RED, FI_RGBA_GREEN, FI_RGBA_BLUE}) p[c] = static_cast<BYTE>((p[c] * p[FI_RGBA_ALPHA] + 127) / 255);
    }
  }
  int status = 0;
  for (int i = 3; i < argc; ++i) {
    const int size = std::atoi(argv[i]);
    if (size < 1 || size > 1024) {
      std::fprintf(stderr, "make_desktop_icons: bad size %s\n", argv[i]);
      return 2;
    }
    // Catmull-Rom keeps small sizes sharp; enlarging takes the smoother B-spline-like bicubic.
    const bool larger = static_cast<unsigned>(size) > sw;
    FIBITMAP* scaled = FreeImage_Rescale(source, size, size, larger ? FILTER_BICUBIC : FILTER_CATMULLROM);
    if (!scaled) {
      status = 1;
      continue;
    }
    for (int y = 0; y < size; ++y) {
      BYTE* p = FreeImage_GetScanLine(scaled, y);
      for (int x = 0; x < size; ++x, p += 4) {
        const int a = p[FI_RGBA_ALPHA];
        for (int c : {FI_RGBA_RED, FI_RGBA_GREEN, FI_RGBA_BLUE}) {
          p[c] = a == 0 ? 0 : static_cast<BYTE>(std::min(255, (p[c] * 255 + a / 2) / a));
        }
      }
    }
    const std::filesystem::path folder = std::filesystem::path(argv[2]) / std::to_string(size);
    std::filesystem::create_directories(folder);
    const std::string file = (folder / "glintrove.png").string();
    if (!FreeImage_Save(FIF_PNG, scaled, file.c_str(), PNG_Z_BEST_COMPRESSION)) {
      std::fprintf(stderr, "make_desktop_icons: cannot write %s\n", file.c_str());
      status = 1;
    }
    FreeImage_Unload(scaled);
  }
  FreeImage_Unload(source);
  return status;
}
