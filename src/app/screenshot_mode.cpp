/*
 * Produces the two pictures by driving the real main window: it is opened at its minimum size,
 * filled with made-up rows, left to paint, then grabbed into memory. RunScreenshotMode prepares
 * the image slots before handing over to MakeScreenshots, which does the rest in a fixed order.
 * The grab must follow the wait, and the small picture is scaled from the large one after the web
 * address has been drawn on it.
 */
#include "app/screenshot_mode.h"

#include <cmath>
#include <string>

#include "app/main_window.h"
#include "app/maker_pages.h"
#include "app/themes.h"
#include "app/window_numbers.h"
#include "core/conversion_job.h"
#include "core/format_lists.h"
#include "core/icon_maps.h"
#include "platform/file_system.h"
#include "platform/gui/image_slots.h"
#include "platform/gui/screenshot_pictures.h"
#include "platform/gui/window_layer.h"
#include "platform/jpeg_writer.h"

namespace {

constexpr int kSmallWidth = 180;
constexpr int kJpegQuality = 90;
constexpr int kSettleTimer = 90;
constexpr int kSettleMs = 500;
constexpr int kBlack = 0x00000000;
constexpr const char* kStampFamily = "Tahoma";
constexpr int kStampPoints = 8;

// Each name ends in its dot, because FillSampleRows appends a bare extension: "summer." and "ico"
// give "summer.ico".
constexpr const char* kSampleNames[] = {
    "/home/user/images/pic0102.",     "/home/user/images/picture_a.",
    "/home/user/images/picture_b.",   "/home/user/images/pellucimorph.",
    "/home/user/images/layout-haus.", "/home/user/images/summer.",
    "/home/user/images/winter.",
};
constexpr const char* kSampleOutputFolder = "/home/user/converted/";

std::string RandomInputExtension() {
  // An empty list has to be answered here, since last would otherwise be -1 and index outside the
  // list.
  if (InputExtensionList.empty()) return "ico";
  const int last = static_cast<int>(InputExtensionList.size()) - 1;
  return InputExtensionList[static_cast<size_t>(RandomBetween(0, last))];
}

void FillSampleRows() {
  for (const char* name : kSampleNames) AddControlItem(kFileList, -1, name + RandomInputExtension());
  EnsureListRowVisible(kFileList, 5);
  const int item = AddControlItem(kOutputFolderBox, -1, kSampleOutputFolder,
                                  FindIconSlot(MenuIconMap, "FavFolder"));
  SetControlState(kOutputFolderBox, item);
}

// Lets the window paint (and lay itself out at its new size) before it is grabbed. Nothing else
// is dispatched: no command may run while the picture is being made.
void LetWindowSettle() {
  // The timer ends the loop even if nobody touches the window.
  AddWindowTimer(kMainWindow, kSettleTimer, kSettleMs);
  for (;;) {
    const WindowEvent event = WaitWindowEvent(-1);
    if (event.window != kMainWindow) continue;
    if (event.kind == kEventSize) LayoutMainWindow();
    // Closing only cuts the wait short; the window stays open and the grab still follows.
    if (event.kind == kEventClose) break;
    if (event.kind == kEventTimer && event.source == kSettleTimer) break;
  }
  // After a close event the timer is still running, so it is removed on both ways out.
  RemoveWindowTimer(kMainWindow, kSettleTimer);
}

bool HasPixels(const SlotImage& picture) {
  // The cast comes before the multiplication, so the product is formed in size_t and not in int.
  return picture.width > 0 && picture.height > 0 &&
         picture.argb.size() == static_cast<size_t>(picture.width) * picture.height;
}

// The whole window with its frame where the window system lets us grab the screen; its inside
// otherwise. An empty picture means there is nothing to write.
SlotImage GrabMainWindow() {
  SlotImage shot;
  if (GrabWindowImage(kMainWindow, true, shot) && HasPixels(shot)) return shot;
  // Clears whatever the first attempt left, so the second grab starts from an empty picture.
  shot = SlotImage{};
  if (GrabWindowImage(kMainWindow, false, shot) && HasPixels(shot)) return shot;
  return SlotImage{};
}

// Pictures for web pages: readable by everyone the umask allows, like any file the user saves.
bool SaveJpeg(const SlotImage& picture, const std::string& path) {
  std::string jpeg;
  // Encoding finishes in memory first, so a failure here leaves an earlier file of that name
  // untouched.
  if (!EncodeJpeg(picture.argb, picture.width, picture.height, kJpegQuality, &jpeg)) return false;
  return ReplaceFileAtomically(path, jpeg, NewFileAccess::Ordinary);
}

}  // namespace

void RunScreenshotMode(const std::string& folder) {
  gJob.modeWord = "T";
  // The built-in pictures go in first because LoadTheme leaves a slot alone when the archive lacks
  // its entry. The scan also precedes LoadTheme, which falls back to the last scanned theme when
  // the chosen one is gone.
  LoadBuiltinImages();
  ScanThemes();
  LoadTheme(true, true, true);
  MakeScreenshots(folder);
}

int SmallScreenshotHeight(int width, int height) {
  if (width <= 0 || height <= 0) return 0;
  const float ratio = static_cast<float>(width) / static_cast<float>(height);
  // For 800 x 600 the ratio is about 1.333 and the height 135. For 1000 x 2 the result is 0.36,
  // which rounds to 0 and is raised to 1 below.
  const long rounded = std::lround(static_cast<float>(kSmallWidth) / ratio);
  // A picture wider than 360 times its height still keeps one row.
  return rounded < 1 ? 1 : static_cast<int>(rounded);
}

int MakeScreenshots(const std::string& argument) {
  std::string folder = argument.empty() ? gJob.programFolder : argument;
  if (folder.empty() || !IsFolder(folder)) return 0;
  if (folder.back() != '/') folder += '/';

  if (!OpenMainWindow()) return 0;
  MoveWindow(kMainWindow, 400, 400, kMinWindowWidth, kMinWindowHeight);
  ActivateWindow(kMainWindow);
  StartMainWindow();
  FillSampleRows();
  SetActiveControl(kOutputFormatBox);
  SetActiveControl(kOutputFolderBox);
  SetActiveControl(kConvertButton);
  LetWindowSettle();

  SlotImage shot = GrabMainWindow();
  if (!HasPixels(shot)) return 0;
  const std::string address = MakerWebHost();
  const int textWidth = ScreenshotTextWidth(kStampFamily, kStampPoints, address);
  // The text ends 35 pixels short of the right edge: with a shot 800 wide and text 120 wide it
  // starts at 645.
  DrawScreenshotText(shot, kStampFamily, kStampPoints, shot.width - textWidth - 35,
                     shot.height - 26, address, kBlack);
  // The result is ignored, so the small picture is still tried when this one cannot be written.
  SaveJpeg(shot, folder + "glintrove1.jpg");
  const SlotImage small =
      ScaleScreenshot(shot, kSmallWidth, SmallScreenshotHeight(shot.width, shot.height));
  if (HasPixels(small)) SaveJpeg(small, folder + "glintrove1x.jpg");
  return 0;
}
