#include "core/format_lists.h"

std::vector<std::string> InputExtensionList;
std::vector<std::string> OutputExtensionList;

void BuildExtensionLists() {
  InputExtensionList = {"ico"};
  OutputExtensionList = {"bmp", "dds", "exr", "gif", "hdr", "ico", "j2k", "jng",
                         "jp2", "jpg", "jxr", "pbm", "pcx", "pfm", "pgm", "png",
                         "ppm", "psd", "tga", "tiff", "wbmp", "webp", "xpm"};
}
