/*
 * Feeds arbitrary bytes to the program's parsers, decoders and converter and aborts as soon as a
 * stated property fails. An entry point hands the bytes over as a scratch file or in memory, runs
 * the program's own functions and passes the outcome to Check. The scratch folder, gJob and
 * gSettings are shared by all runs in a process, so state has to be reset between inputs and two
 * entries cannot run at the same time. FuzzTargets pairs the entry points with their names for
 * callers that go through all of them.
 */
#include "fuzz_entries.h"
#include "support/test_util.h"

#include "app/settings_file.h"
#include "app/themes.h"
#include "cli/command_line.h"
#include "cli/profile_file.h"
#include "core/app_settings.h"
#include "core/conversion_job.h"
#include "core/convert_image.h"
#include "core/file_signature.h"
#include "core/icon_maps.h"
#include "core/format_lists.h"
#include "core/icon_validation.h"
#include "core/input_files.h"
#include "core/input_formats.h"
#include "core/output_formats.h"
#include "core/preferences_file.h"
#include "core/watermark_step.h"
#include "platform/gui/image_slots.h"
#include "platform/picture_decoder.h"

#include <FreeImage.h>
#include <IL/il.h>
#include <IL/ilu.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

// One scratch folder per process, removed at its end; "out" receives the conversions.
const testutil::TempDir& Work() {
  static testutil::TempDir scratch;
  // Statics are initialised in order, so the scratch folder exists before its subfolder is made.
  // This happens once; EmptyOutputFolder makes the subfolder again after each conversion.
  static const bool made = std::filesystem::create_directories(scratch.File("out"));
  (void)made;
  return scratch;
}

std::string WriteInput(const char* name, const uint8_t* data, size_t size) {
  const std::string path = Work().path() + name;
  // The same name is reused for every input, and truncation keeps the tail of a longer earlier
  // input out of a shorter one. The stream is closed by the time the caller gets the path, so the
  // bytes can be read back at once.
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return path;
}

void Check(bool condition, const char* what) {
  if (!condition) {
    // The message goes out first because abort ends the process without returning; libFuzzer
    // treats the abort as a crash and keeps the input.
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
  }
}

void StartSession() {
  // The libraries and format lists need setting up just once, and iluInit relies on ilInit having
  // run. Settings and session are reset below on every call, since the previous input may have
  // changed them.
  static bool once = [] {
    // What Main does before any conversion.
    FreeImage_Initialise(FALSE);
    ilInit();
    iluInit();
    BuildExtensionLists();
    InitInputFormats();
    InitOutputFormats();
    return true;
  }();
  (void)once;
  SetDefaultSettings(1);
  NewSession();
  gJob.consoleRun = 1;
}

uint32_t Hash(const uint8_t* data, size_t size) {
  // The value depends on the bytes alone, so an input that failed chooses the same settings when
  // it is replayed. Empty input yields the starting constant.
  uint32_t h = 2166136261u;  // FNV-1a
  for (size_t i = 0; i < size; ++i) h = (h ^ data[i]) * 16777619u;
  return h;
}

void SetTarget(const std::string& extension) {
  // A failure here means an extension in this file is not a known output format, whatever the
  // fuzzed bytes are.
  Check(FillOutputTarget(extension, gJob.target), "output format exists");
}

// Every transform, adjustment, the frame and a watermark, with values drawn from the input's hash so the
// fuzzer explores them along with the icon.
void SwitchEveryStepOn(uint32_t h, const std::string& iconPath) {
  AppSettings& s = gSettings;
  // The shifts pick overlapping bits, so the values are related, but each stays in its range. For
  // h = 1000 the rotation is 1 + 62 % 359 = 63, the width 1 + 31 % 200 = 32 and the height 1 + 7 %
  // 200 = 8. The added 1 keeps rotation and sizes from being zero.
  s.icoFrameLoading = static_cast<int32_t>(h % 5);
  s.doImageRotation = 1;
  s.imageRotationType = static_cast<int8_t>((h >> 3) & 1);
  s.imageRotation = static_cast<int32_t>(1 + (h >> 4) % 359);
  s.imageRotationBackColor = "#336699";
  s.doImageResize = 1;
  s.imageWidth = static_cast<int32_t>(1 + (h >> 5) % 200);
  s.imageHeight = static_cast<int32_t>(1 + (h >> 7) % 200);
  s.imageWidthUnit = static_cast<int8_t>((h >> 9) & 1);
  s.imageHeightUnit = static_cast<int8_t>((h >> 10) & 1);
  s.keepAspectRatio = static_cast<uint8_t>((h >> 11) & 1);
  s.imageResizeType = static_cast<int8_t>((h >> 12) & 1);
  s.imageResizeAlgorithm = static_cast<int8_t>((h >> 13) % 6);
  s.doImageFlipHorizontal = 1;
  s.doImageFlipVertical = 1;
  s.doImageColorCorrection = 1;
  s.imageBrightness = 20;
  s.imageContrast = -10;
  s.imageGamma = 1.5f;
  s.imageInvert = 1;
  s.doImageGreyscale = static_cast<uint8_t>((h >> 16) & 1);
  s.doImageThreshold = static_cast<uint8_t>((h >> 17) & 1);
  s.imageThreshold = 128;
  s.doImageDither = static_cast<uint8_t>((h >> 18) & 1);
  s.imageDitherAlgorithm = static_cast<int8_t>((h >> 19) % 7);
  s.doFrame = 1;
  s.solidLeft = s.solidTop = 3;
  s.solidRight = s.solidBottom = 5;
  s.solidLeftColor = s.solidRightColor = "#FF0000";
  s.solidTopColor = s.solidBottomColor = "#00FF00";
  s.solidOpacity = 200;
  s.bmpColorTable = 1;
  // A text watermark, or the icon itself as the watermark picture.
  if ((h >> 20) & 1) {
    // The starter of a run loads the font; once is enough here.
    static const bool fontLoaded = LoadWatermarkFont();
    // If the font cannot be loaded the watermark is switched off, and the other steps still run.
    s.doWatermark = fontLoaded ? 1 : 0;
    s.wmText = "Fuzz %filename%%eol%%width% x %height%";
    s.wmTextRotation = static_cast<int32_t>((h >> 21) % 360);
  } else {
    s.doWatermark = 2;
    // The fuzzed icon is also the watermark picture, so the watermark step has to cope with the
    // same bytes.
    s.wmImage = iconPath;
    s.wmImageRotation = static_cast<int32_t>((h >> 21) % 360);
  }
  s.wmTextPosition = s.wmImagePosition = static_cast<int8_t>((h >> 29) % 9);
}

bool OutputFolderEmpty() {
  std::error_code ec;
  // On an error is_empty returns false, so a missing output folder counts as not empty and trips
  // the check instead of passing unnoticed.
  return fs::is_empty(Work().path() + "out", ec);
}

void EmptyOutputFolder() {
  std::error_code ec;
  // Emptying after each pass means that a file found later was written by the conversion just run.
  // The folder is made again at once because the next conversion writes into it.
  fs::remove_all(Work().path() + "out", ec);
  fs::create_directories(Work().path() + "out", ec);
}

}  // namespace

int FuzzIconConversion(const uint8_t* data, size_t size) {
  const std::string path = WriteInput("input.ico", data, size);
  std::vector<IconFrameInfo> inMemory, inFile;
  const bool valid = ValidateIconData(data, size, &inMemory);
  Check(ValidateIconFile(path, &inFile) == valid, "file and memory validation agree");
  Check(inMemory.size() == inFile.size(), "both validators list the same frames");
  // The loop also runs for rejected icons, so any frames listed before the rejection must be in
  // range too.
  for (const IconFrameInfo& f : inMemory) {
    Check(f.width >= 1 && f.width <= 1024 && f.height >= 1 && f.height <= 1024,
          "accepted frames are 1 to 1024 pixels");
  }

  // Not jxr: the system's JPEG XR encoder copies between overlapping buffers on every image, a
  // fault of that library that no input can avoid and that would stop every run here.
  static const char* const kExtensions[] = {"bmp", "dds", "exr", "gif", "hdr", "ico", "j2k",
                                            "jng", "jp2", "jpg", "pbm", "pcx", "pfm", "pgm",
                                            "png", "ppm", "psd", "tga", "tiff", "wbmp", "webp",
                                            "xpm"};
  const uint32_t h = Hash(data, size);
  for (int pass = 0; pass < 2; ++pass) {
    // Rejected icons need one pass to show that nothing is written.
    if (pass == 1 && !valid) break;
    // Resets what the previous pass or input left in gSettings and gJob, so it has to come before
    // the job fields and the target are set.
    StartSession();
    gJob.currentFile = path;
    gJob.inputFolder = Work().path();
    gJob.outputFolder = Work().path() + "out/";
    if (pass == 0) {
      SetTarget("png");
    } else {
      SwitchEveryStepOn(h, path);
      // The top byte of the hash picks the format: 30 % 22 = 8 selects jp2.
      SetTarget(kExtensions[(h >> 24) % std::size(kExtensions)]);
    }
    // The result is checked for rejected icons alone; an accepted icon may still fail to convert,
    // as long as nothing crashes.
    const bool converted = ConvertImageFile();
    if (!valid) {
      Check(!converted, "a rejected icon is not converted");
      Check(OutputFolderEmpty(), "a rejected icon writes nothing");
    }
    EmptyOutputFolder();
  }
  return 0;
}

int FuzzFileSignature(const uint8_t* data, size_t size) {
  const std::string path = WriteInput("input.bin", data, size);
  const std::string name = DetectFileFormat(path);
  Check(!name.empty(), "the sniffer always names something");
  return 0;
}

int FuzzPreferencesFile(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const PreferencesFile file = ParsePreferencesText(bytes);
  for (const PreferencesGroup& group : file.groups) {
    const PreferencesGroup* found = FindPreferencesGroup(file, group.name);
    Check(found != nullptr, "every group read is found by its name");
    for (const PreferencesKey& key : group.keys) {
      // A lookup by name returns a single group. When two groups share a name, the keys of the one
      // not returned cannot be reached, so they are exempt from the check.
      Check(FindPreferencesValue(*found, key.key) != nullptr || found != &group,
            "every key of the first group of a name is found");
      // The results of these calls are dropped: they just have to survive any text, including the
      // decimal written out and read again.
      ReadPreferencesNumber(key.value);
      const float decimal = ReadPreferencesDecimal(key.value);
      ReadPreferencesDecimal(FormatPreferencesDecimal(decimal));
    }
  }
  // The same bytes as config.ini, through the loader and its migration of older files.
  StartSession();
  gSettings.settingsFilePath = WriteInput("config.ini", data, size);
  LoadSettings();
  // What was loaded saves and reloads to the same file: nothing read is lost on the way out.
  gSettings.settingsFilePath = Work().path() + "saved.ini";
  SaveSettings();
  std::ifstream first(gSettings.settingsFilePath, std::ios::binary);
  // The text has to be read in full here, because the next SaveSettings writes to the same path.
  const std::string once((std::istreambuf_iterator<char>(first)), std::istreambuf_iterator<char>());
  LoadSettings();
  SaveSettings();
  std::ifstream second(gSettings.settingsFilePath, std::ios::binary);
  const std::string twice((std::istreambuf_iterator<char>(second)), std::istreambuf_iterator<char>());
  // The two saves are compared with each other and not with the input, which may hold text the
  // loader ignores. The test for empty text keeps two failed saves from passing as equal.
  Check(!once.empty() && once == twice, "settings saved, loaded and saved again are unchanged");
  // And as a profile, whose "CLI" group goes through the option table.
  StartSession();
  Check(LoadProfile(Work().path() + "config.ini"), "a readable profile loads");
  return 0;
}

int FuzzInputList(const uint8_t* data, size_t size) {
  // Built with an explicit length, so NUL bytes reach the line reader instead of ending the text
  // early.
  const std::string text(reinterpret_cast<const char*>(data), size);
  for (const std::string& line : ReadInputListLines(text)) {
    Check(!line.empty(), "no empty line names a file");
    Check(line.find('\0') == std::string::npos, "no line holding NUL names a file");
  }
  return 0;
}

int FuzzOptionParser(const uint8_t* data, size_t size) {
  // Starts with one empty argument, so NUL separates arguments rather than ending them: a, NUL, b
  // gives two, a trailing NUL adds an empty one, and empty input gives a single empty argument.
  std::vector<std::string> params(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      params.emplace_back();
    } else {
      params.back() += static_cast<char>(data[i]);
    }
  }
  StartSession();
  // Runs from one before the first argument to one past the last, so both lookups must also cope
  // with an index outside the list.
  for (int i = -1; i <= static_cast<int>(params.size()); ++i) {
    const std::string name = GetOptionName(params, i);
    Check(name.empty() || name[0] == '-', "option names begin with a dash");
    GetParameterValue(params, i);
  }
  ApplyCommandLineOptions(params);
  return 0;
}

int FuzzThemeArchive(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // Both sides are limited before they are multiplied, and the product is taken in size_t, so the
  // pixel count is compared without int overflow.
  auto wellFormed = [](int width, int height, size_t pixels) {
    return width >= 1 && height >= 1 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
           pixels == static_cast<size_t>(width) * static_cast<size_t>(height);
  };
  DecodedPicture picture;
  if (DecodePicture(bytes, &picture)) {
    Check(wellFormed(picture.width, picture.height, picture.argb.size()), "a decoded picture has its stated size");
  } else {
    // A decoder that fails halfway must not leave pixels a caller could take for a picture.
    Check(picture.argb.empty(), "a refused picture leaves no pixels");
  }
  // The same bytes as the archive of the chosen theme.
  static const bool folders = std::filesystem::create_directories(Work().File("gfx"));
  (void)folders;
  WriteInput("gfx/fuzz.zip", data, size);
  gJob.programFolder = Work().path();
  gSettings.uiTheme = "fuzz";
  gSettings.uiSize = static_cast<int32_t>(Hash(data, size) % 5);
  FillIconMaps();
  // The theme list and the image slots outlive a run. Clearing both means that what the checks
  // below find comes from this input.
  ThemeMap.clear();
  for (int slot = 0; slot < kImageSlotCount; ++slot) ClearImageSlot(slot);
  ScanThemes();
  // This must hold for any bytes: the archive is expected under its file name even when its
  // contents are no readable archive.
  Check(ThemeMap.size() == 1 && ThemeMap[0].key == "fuzz", "the archive is listed by its key");
  LoadTheme(true, true, true);
  Check(gSettings.uiTheme == "fuzz", "an existing theme stays chosen");
  for (int slot = 0; slot < kImageSlotCount; ++slot) {
    // An empty slot is a valid outcome, as the archive may lack a picture or hold a damaged one.
    if (const SlotImage* image = GetImageSlot(slot)) {
      Check(wellFormed(image->width, image->height, image->argb.size()), "a slot holds a whole picture");
    }
  }
  return 0;
}

std::span<const FuzzTarget> FuzzTargets() {
  static const FuzzTarget targets[] = {
      {"icon_conversion", FuzzIconConversion},
      {"file_signature", FuzzFileSignature},
      {"preferences_file", FuzzPreferencesFile},
      {"input_list", FuzzInputList},
      {"option_parser", FuzzOptionParser},
      {"theme_archive", FuzzThemeArchive},
  };
  // The span does not own the table; it stays valid because the array is static.
  return targets;
}
