#include "platform/gui/file_drops.h"

#include <QDropEvent>
#include <QEvent>
#include <QMimeData>
#include <QObject>
#include <QUrl>

#include <deque>
#include <utility>

#include "platform/gui/gui_internal.h"

namespace {

struct DropRecord {
  int window = -1;
  std::string joined;  // the text the layer's drop event carries
  std::vector<std::string> files;
};

// Drops seen but not yet taken, oldest first; a handful at most.
std::deque<DropRecord> gDrops;
constexpr size_t kMaxKeptDrops = 16;

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A file URL ("file:///path", "file://host/path") percent-decoded to the path's bytes, read the
// way the window reads it for its own event; local tells whether the host is this machine.
bool FileUrlPath(const std::string& url, std::string& path, bool& local) {
  if (url.rfind("file://", 0) != 0) return false;
  const size_t start = url.find('/', 7);
  if (start == std::string::npos) return false;
  const std::string host = url.substr(7, start - 7);
  local = host.empty() || host == "localhost";
  const std::string rest = url.substr(start);
  path.clear();
  for (size_t i = 0; i < rest.size(); ++i) {
    if (rest[i] == '%' && i + 2 < rest.size() && HexValue(rest[i + 1]) >= 0 &&
        HexValue(rest[i + 2]) >= 0) {
      path += static_cast<char>(HexValue(rest[i + 1]) * 16 + HexValue(rest[i + 2]));
      i += 2;
    } else {
      path += rest[i];
    }
  }
  return !path.empty();
}

struct DroppedNames {
  std::vector<std::string> all;    // what the window's event joins
  std::vector<std::string> local;  // the files on this machine
};

DroppedNames FilesOf(const QMimeData* mime) {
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

std::string Joined(const std::vector<std::string>& files) {
  std::string joined;
  for (const std::string& f : files) {
    if (!joined.empty()) joined += '\n';
    joined += f;
  }
  return joined;
}

// Sees the drop before the window turns it into its event, and lets it through.
class DropKeeper : public QObject {
 public:
  DropKeeper(int window, QObject* parent) : QObject(parent), window_(window) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Drop && watched == parent()) {
      const QDropEvent* drop = static_cast<QDropEvent*>(event);
      DroppedNames names = FilesOf(drop->mimeData());
      if (!names.all.empty()) {
        if (gDrops.size() >= kMaxKeptDrops) gDrops.pop_front();
        gDrops.push_back({window_, Joined(names.all), std::move(names.local)});
      }
    }
    return false;
  }

 private:
  int window_;
};

}  // namespace

void KeepDroppedFileLists(int window) {
  QWidget* top = WindowWidget(window);
  if (top == nullptr) return;
  for (QObject* child : top->children()) {
    if (dynamic_cast<DropKeeper*>(child) != nullptr) return;
  }
  top->installEventFilter(new DropKeeper(window, top));
}

std::vector<std::string> DroppedFiles(const WindowEvent& event) {
  if (event.kind != kEventDrop) return {};
  for (auto it = gDrops.begin(); it != gDrops.end(); ++it) {
    if (it->window == event.window && it->joined == event.text) {
      std::vector<std::string> files = std::move(it->files);
      gDrops.erase(gDrops.begin(), it + 1);
      return files;
    }
  }
  return {};
}
