// Start of the window system, the event queue and its waits, work posted from other threads,
// and the conversions every part of the layer shares.

#include <QApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMimeData>
#include <QScreen>
#include <QThread>
#include <QUrl>

#include <clocale>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <string>

#include "platform/desktop_failure.h"
#include "platform/display.h"
#include "platform/gui/gui_state.h"
#include "platform/gui/image_slots.h"
#include "platform/termination.h"
#include "platform/text.h"

namespace {

QApplication* gApp = nullptr;
std::deque<WindowEvent> gQueue;
QEventLoop* gWaitLoop = nullptr;
WaitHook gWaitHook;
bool gInWaitHook = false;
int gSetterDepth = 0;

// Start-up messages are held back: a failed start prints one line of our own, a good one nothing.
bool gStarting = false;
std::string gStartReason;
QtMessageHandler gDefaultHandler = nullptr;

std::string OneLine(const QString& message) {
  std::string text = message.toStdString();
  for (char& c : text) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

void LayerMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (gStarting) {
    // The platform plugin says why it cannot connect in a warning before its fatal message; that
    // warning is the better reason.
    if (gStartReason.empty() && type != QtDebugMsg && type != QtInfoMsg) {
      gStartReason = OneLine(message);
    }
    if (type == QtFatalMsg) {
      ReportNoDisplay(gStartReason.empty() ? "the window system did not start" : gStartReason);
      ExitProcessNow(0);
    }
    return;
  }
  // The offscreen platform says so for every raise and size hint: noise in every test run.
  if (type == QtWarningMsg && message.startsWith("This plugin does not support")) return;
  if (gDefaultHandler != nullptr) gDefaultHandler(type, context, message);
}

bool QtDisplaySize(int& width, int& height) {
  if (gApp == nullptr) return false;
  QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return false;
  width = screen->size().width();
  height = screen->size().height();
  return true;
}

bool HasDisplayVariable() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return true;
  }
  return false;
}

// Work posted from other threads, run in order on the user-interface thread.
std::mutex gPostedMutex;
std::deque<std::function<void()>> gPosted;

void WakeWaitLoop() {
  if (gWaitLoop != nullptr) gWaitLoop->quit();
}

}  // namespace

bool StartWindowSystem(std::string* failure) {
  if (gApp != nullptr) return true;
  if (!HasDisplayVariable()) {
    if (failure != nullptr) *failure = "DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM are not set";
    return false;
  }
  // Qt sets the process locale from the environment; the rest of the program formats and parses
  // numbers and case-maps text with the locale it started with.
  const std::string locale = std::setlocale(LC_ALL, nullptr);
  gDefaultHandler = qInstallMessageHandler(LayerMessageHandler);
  gStarting = true;
  gStartReason.clear();
  static int argc = 1;
  static char name[] = "glintrove";
  static char* argv[] = {name, nullptr};
  gApp = new QApplication(argc, argv);
  gStarting = false;
  std::setlocale(LC_ALL, locale.c_str());
  QApplication::setQuitOnLastWindowClosed(false);
  // Lets desktops match the windows to the installed desktop entry (and its icon).
  QGuiApplication::setDesktopFileName("glintrove");
  if (QGuiApplication::primaryScreen() == nullptr) {
    if (failure != nullptr) *failure = "the window system reports no screen";
    delete gApp;
    gApp = nullptr;
    return false;
  }
  SetDisplaySizeSource(QtDisplaySize);
  if (QGuiApplication::platformName() == "offscreen") UseQueuedDialogAnswers(true);
  return true;
}

bool WindowSystemStarted() { return gApp != nullptr; }

// ---------------------------------------------------------------------------------------------

void PushWindowEvent(WindowEvent event) {
  gQueue.push_back(std::move(event));
  WakeWaitLoop();
}

void PushSizeEvent(int window) {
  for (const WindowEvent& queued : gQueue) {
    if (queued.kind == kEventSize && queued.window == window) return;
  }
  PushWindowEvent({kEventSize, window, -1, kTypeNone, {}});
}

void PostSizeEvent(int window) {
  if (IsWindowOpen(window)) PushSizeEvent(window);
}

WindowEvent PollWindowEvent() {
  if (gQueue.empty()) return {};
  WindowEvent event = std::move(gQueue.front());
  gQueue.pop_front();
  return event;
}

WindowEvent WaitWindowEvent(int timeoutMs) {
  if (gApp == nullptr) return {};
  if (gWaitHook && !gInWaitHook) {
    gInWaitHook = true;
    WaitHook hook = gWaitHook;  // the hook may replace itself
    hook(timeoutMs);
    gInWaitHook = false;
  }
  DrainPostedWork();
  if (gQueue.empty() && timeoutMs != 0) {
    QEventLoop loop;
    QEventLoop* outer = gWaitLoop;
    gWaitLoop = &loop;
    QTimer timer;
    if (timeoutMs > 0) {
      timer.setSingleShot(true);
      QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
      timer.start(timeoutMs);
    }
    loop.exec();
    gWaitLoop = outer;
    DrainPostedWork();
  } else if (gQueue.empty()) {
    QCoreApplication::processEvents();
    DrainPostedWork();
  }
  return PollWindowEvent();
}

void LetWindowSystemRun(int ms) {
  if (gApp == nullptr) return;
  QCoreApplication::processEvents(QEventLoop::AllEvents, ms < 0 ? 0 : ms);
  DrainPostedWork();
}

int PendingWindowEvents() { return static_cast<int>(gQueue.size()); }

void ClearWindowEvents() { gQueue.clear(); }

void SetWaitHook(WaitHook hook) { gWaitHook = std::move(hook); }

bool InLayerSetter() { return gSetterDepth > 0; }
SetterScope::SetterScope() { ++gSetterDepth; }
SetterScope::~SetterScope() { --gSetterDepth; }

// ---------------------------------------------------------------------------------------------

bool OnUiThread() {
  return gApp == nullptr || QThread::currentThread() == gApp->thread();
}

void RunOnUiThread(std::function<void()> fn) {
  if (OnUiThread()) {
    DrainPostedWork();  // keep the order of work posted earlier
    fn();
    return;
  }
  {
    std::lock_guard<std::mutex> lock(gPostedMutex);
    gPosted.push_back(std::move(fn));
  }
  // Runs inside whatever loop the user-interface thread is in; a wait goes on waiting for an
  // event afterwards, since posted work raises none.
  QMetaObject::invokeMethod(gApp, [] { DrainPostedWork(); }, Qt::QueuedConnection);
}

void DrainPostedWork() {
  for (;;) {
    std::function<void()> fn;
    {
      std::lock_guard<std::mutex> lock(gPostedMutex);
      if (gPosted.empty()) return;
      fn = std::move(gPosted.front());
      gPosted.pop_front();
    }
    fn();
  }
}

// ---------------------------------------------------------------------------------------------

QImage PictureImage(const SlotImage& picture) {
  if (picture.width <= 0 || picture.height <= 0 ||
      picture.argb.size() != static_cast<size_t>(picture.width) * picture.height) {
    return {};
  }
  QImage image(picture.width, picture.height, QImage::Format_ARGB32);
  for (int y = 0; y < picture.height; ++y) {
    std::memcpy(image.scanLine(y), picture.argb.data() + static_cast<size_t>(y) * picture.width,
                static_cast<size_t>(picture.width) * 4);
  }
  return image;
}

SlotImage SlotImageOf(const QImage& image) {
  const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
  SlotImage out;
  if (argb.isNull()) return out;
  out.width = argb.width();
  out.height = argb.height();
  out.argb.resize(static_cast<size_t>(out.width) * out.height);
  for (int y = 0; y < out.height; ++y) {
    std::memcpy(out.argb.data() + static_cast<size_t>(y) * out.width, argb.constScanLine(y),
                static_cast<size_t>(out.width) * 4);
  }
  return out;
}

namespace {
struct PixmapCache {
  int generation = -1;
  std::map<int, QPixmap> pixmaps;
};
PixmapCache& Cache() {
  static PixmapCache cache;
  return cache;
}
}  // namespace

QPixmap SlotPixmap(int slot) {
  PixmapCache& cache = Cache();
  if (cache.generation != ImageSlotGeneration()) {
    cache.pixmaps.clear();
    cache.generation = ImageSlotGeneration();
  }
  auto found = cache.pixmaps.find(slot);
  if (found != cache.pixmaps.end()) return found->second;
  const SlotImage* image = GetImageSlot(slot);
  QPixmap pixmap = image == nullptr ? QPixmap() : QPixmap::fromImage(PictureImage(*image));
  cache.pixmaps[slot] = pixmap;
  return pixmap;
}

QIcon SlotIcon(int slot) {
  QPixmap pixmap = SlotPixmap(slot);
  return pixmap.isNull() ? QIcon() : QIcon(pixmap);
}

QColor ColorFromBgr(int color) {
  return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

int BgrFromColor(const QColor& color) {
  return color.red() | (color.green() << 8) | (color.blue() << 16);
}

QString ToQt(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

std::string FromQt(const QString& text) { return text.toStdString(); }

QString LiteralAmpersands(const std::string& text) { return ToQt(text).replace('&', "&&"); }


// ---------------------------------------------------------------------------------------------

namespace {

// A file URL ("file:///path", "file://host/path") percent-decoded to the path's bytes, so a name
// that is not valid UTF-8 arrives as the bytes the file system holds; local tells whether the
// host is this machine.
bool FileUrlPath(const std::string& url, std::string& path, bool& local) {
  if (url.rfind("file://", 0) != 0) return false;
  const size_t start = url.find('/', 7);
  if (start == std::string::npos) return false;
  const std::string host = url.substr(7, start - 7);
  local = host.empty() || host == "localhost";
  path.clear();
  for (size_t i = start; i < url.size(); ++i) {
    if (url[i] == '%' && i + 2 < url.size() && HexDigitValue(url[i + 1]) >= 0 &&
        HexDigitValue(url[i + 2]) >= 0) {
      path += static_cast<char>(HexDigitValue(url[i + 1]) * 16 + HexDigitValue(url[i + 2]));
      i += 2;
    } else {
      path += url[i];
    }
  }
  return !path.empty();
}

}  // namespace

DroppedNames DroppedNamesOf(const QMimeData* mime) {
  DroppedNames names;
  if (mime->hasFormat("text/uri-list")) {
    // The raw list keeps bytes that are not valid UTF-8, which a QUrl would not.
    const QByteArray data = mime->data("text/uri-list");
    const std::string list(data.constData(), static_cast<size_t>(data.size()));
    size_t pos = 0;
    while (pos < list.size()) {
      size_t end = list.find('\n', pos);
      if (end == std::string::npos) end = list.size();
      std::string line = list.substr(pos, end - pos);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      std::string path;
      bool local = false;
      if (!line.empty() && line[0] != '#' && FileUrlPath(line, path, local)) {
        names.all.push_back(path);
        if (local) names.local.push_back(path);
      }
      pos = end + 1;
    }
    return names;
  }
  for (const QUrl& url : mime->urls()) {
    if (url.isLocalFile()) names.all.push_back(FromQt(url.toLocalFile()));
  }
  names.local = names.all;
  return names;
}

std::string JoinedPaths(const std::vector<std::string>& paths) {
  std::string joined;
  for (const std::string& p : paths) {
    if (!joined.empty()) joined += '\n';
    joined += p;
  }
  return joined;
}

std::string DroppedPaths(const QMimeData* mime) { return JoinedPaths(DroppedNamesOf(mime).all); }
