#include "platform/gui/file_drops.h"

#include <QDropEvent>
#include <QEvent>
#include <QMimeData>
#include <QObject>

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

// Sees the drop before the window turns it into its event, and lets it through.
class DropKeeper : public QObject {
 public:
  DropKeeper(int window, QObject* parent) : QObject(parent), window_(window) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Drop && watched == parent()) {
      const QDropEvent* drop = static_cast<QDropEvent*>(event);
      DroppedNames names = DroppedNamesOf(drop->mimeData());
      if (!names.all.empty()) {
        if (gDrops.size() >= kMaxKeptDrops) gDrops.pop_front();
        gDrops.push_back({window_, JoinedPaths(names.all), std::move(names.local)});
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
