// The floor the converter is measured against: the bare library loop over the same corpus
// (open every icon, clone every page, save it as png with the converter's default png flags),
// with nothing of the converter around it.
//
//   bench_library_loop <corpus folder> <output folder>
#include "core/app_settings.h"
#include "core/format_lists.h"
#include "core/output_formats.h"

#include <FreeImage.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s <corpus folder> <output folder>\n", argv[0]);
    return 2;
  }
  namespace fs = std::filesystem;
  BuildExtensionLists();
  InitOutputFormats();
  SetDefaultSettings(1);
  const int flags = GetSaveFlags("png");
  std::vector<std::string> files;
  for (const auto& e : fs::directory_iterator(argv[1]))
    if (e.path().extension() == ".ico") files.push_back(e.path().string());
  std::sort(files.begin(), files.end());
  const std::string out = std::string(argv[2]) + "/";
  long frames = 0;
  for (const std::string& path : files) {
    FIMULTIBITMAP* multi = FreeImage_OpenMultiBitmap(FIF_ICO, path.c_str(), FALSE, TRUE, TRUE, 0);
    if (!multi) continue;
    const int pages = FreeImage_GetPageCount(multi);
    const std::string stem = fs::path(path).stem().string();
    for (int i = 0; i < pages; ++i) {
      FIBITMAP* page = FreeImage_LockPage(multi, i);
      if (!page) continue;
      FIBITMAP* copy = FreeImage_Clone(page);
      FreeImage_UnlockPage(multi, page, FALSE);
      if (!copy) continue;
      const std::string target = out + stem + "[" + std::to_string(i + 1) + "].png";
      if (FreeImage_Save(FIF_PNG, copy, target.c_str(), flags)) ++frames;
      FreeImage_Unload(copy);
    }
    FreeImage_CloseMultiBitmap(multi, 0);
  }
  std::printf("files %zu frames %ld\n", files.size(), frames);
  return 0;
}
