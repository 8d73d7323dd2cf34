// The window layer's registry, for the .cpp files of src/platform/gui only (Qt types allowed).
// A file that adds a control kind or a getter creates its widget under ParentWidget(), registers
// it with RegisterControl and pushes user actions with PushWindowEvent; the generic operations of
// window_layer.h (enable, show, move, free, text of the plain kinds) then work on it too.
#pragma once

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

#include "platform/gui/window_layer.h"

enum class ControlKind {
  Container,
  ScrollArea,
  Frame,
  Label,
  Hyperlink,
  Button,
  ImageButton,
  CheckBox,
  TextField,
  ComboBox,
  ReportList,
  TreeList,
  ProgressBar,
  Slider,
  SpinField,
  DatePicker,
  Image,
  Extra,  // added by another file: the generic operations only
};

struct ControlRecord {
  int number = -1;
  int window = -1;
  ControlKind kind = ControlKind::Extra;
  int flags = 0;
  QPointer<QWidget> widget;   // what is moved, shown and enabled
  QPointer<QWidget> content;  // where children go (scroll area's inner widget); else widget
  // Optional text access for Extra kinds; empty functions fall back to nothing.
  std::function<std::string()> getText;
  std::function<void(const std::string&)> setText;
};

// The window's top-level widget, or nullptr.
QWidget* WindowWidget(int window);
// Where controls of the window's client area go (below the menu bar), or nullptr.
QWidget* WindowClientArea(int window);
// The widget new controls are created in: the window's client area or a container's content.
QWidget* ParentWidget(ControlParent in);
ControlRecord* FindControl(int control);
// Registers a created widget under its number, replacing a control of the same number in the
// same window. A number that belongs to a control of another window is refused: the widget is
// deleted and the result is nullptr. The widget must already be a child of ParentWidget(); the
// layer owns it from now on.
ControlRecord* RegisterControl(int control, int window, ControlKind kind, QWidget* widget,
                               int flags = 0, QWidget* content = nullptr);

// Moves a top-level window so that its frame is centred on the owner's frame (nullptr: on the
// screen's available area). Until the window manager has framed the window its frame is taken to
// be the owner's, and a move before the native window exists names the frame's corner.
void CentreFrame(QWidget* window, QWidget* owner);
// For a window about to be shown or just shown: centres it now when it is framed already, else
// once the window manager frames it (without one the first placement stands).
void CentreWhenFramed(QWidget* window, QWidget* owner);

// Queues a user action (user-interface thread). Never call it from a setter.
void PushWindowEvent(WindowEvent event);

// Pictures from image slots (null icon / pixmap for an empty slot), and from pixels.
QIcon SlotIcon(int slot);
QPixmap SlotPixmap(int slot);
QImage PictureImage(const SlotImage& picture);
// Any image as a slot picture (empty for a null image).
SlotImage SlotImageOf(const QImage& image);

// 0x00BBGGRR <-> QColor, never through QRgb.
QColor ColorFromBgr(int color);
int BgrFromColor(const QColor& color);

// UTF-8 text <-> QString.
QString ToQt(const std::string& text);
std::string FromQt(const QString& text);
// UTF-8 text for a label, button or menu, every '&' shown as itself and none marking a key.
QString LiteralAmpersands(const std::string& text);

// The files a drop carries, read from its raw uri-list (so names that are not valid UTF-8 keep
// their bytes) or else from its URLs: every file URL's path, and those on this machine.
struct DroppedNames {
  std::vector<std::string> all;
  std::vector<std::string> local;
};
DroppedNames DroppedNamesOf(const class QMimeData* mime);
// The paths joined by line feeds, as a drop event carries them.
std::string JoinedPaths(const std::vector<std::string>& paths);
