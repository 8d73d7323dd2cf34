// Modal dialogs, each behind one function: Qt's own file, folder, colour and font dialogs and the
// message box; in tests the queued answers stand in for the user.

#include <QCheckBox>
#include <QColorDialog>
#include <QFile>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontDialog>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <deque>

#include "platform/file_system.h"
#include "platform/fonts.h"
#include "platform/gui/gui_state.h"

namespace {

bool gQueued = false;
std::deque<DialogAnswer> gAnswers;
std::vector<DialogRequest> gRequests;
MissingAnswerHandler gMissing;

// The answer of a message box its user closed without a button: No where it asks yes or no.
int ClosedBoxAnswer(int flags) { return (flags & kBoxYesNo) ? kAnswerNo : kAnswerCancel; }

// Under queued answers: records the request and takes the next answer. A missing or mismatched
// answer is reported and read as a cancel, so a test fails at once instead of waiting for a user.
bool QueuedAnswer(const DialogRequest& request, DialogAnswer& answer) {
  if (!gQueued) return false;
  gRequests.push_back(request);
  if (!gAnswers.empty() && gAnswers.front().kind == request.kind) {
    answer = std::move(gAnswers.front());
    gAnswers.pop_front();
    return true;
  }
  if (gMissing) {
    gMissing(request);
  } else {
    // Nobody can answer on this platform: say so once per dialog and go on as cancelled.
    std::fprintf(stderr, "glintrove: no one can answer the dialog \"%s\" here; taken as cancelled\n",
                 request.title.c_str());
  }
  answer = DialogAnswer{};
  answer.kind = request.kind;
  answer.cancel = true;
  answer.button = ClosedBoxAnswer(request.flags);
  return true;
}

// Dialogs are top-level windows over their owner, not its children: a disabled owner would
// disable a child dialog too.
void OverOwner(QWidget* dialog, int owner) {
  QWidget* top = WindowWidget(owner);
  if (top != nullptr && !top->isVisible()) top = nullptr;
  // Centred by us: without a parent widget Qt leaves it at the origin when no window manager
  // places it. Placed before its native window exists, the move names the frame's corner.
  dialog->adjustSize();
  CentreFrame(dialog, top);
  dialog->winId();
  if (top != nullptr && top->windowHandle() != nullptr && dialog->windowHandle() != nullptr) {
    dialog->windowHandle()->setTransientParent(top->windowHandle());
  }
  dialog->setWindowModality(Qt::ApplicationModal);
  CentreWhenFramed(dialog, top);
}

// "*.ico" matches ICON.ICO too, as the file systems the filters were written for do.
QString CaseFreePattern(const QString& pattern) {
  if (pattern == "*.*") return "*";
  QString out;
  for (const QChar c : pattern) {
    if (c.isLetter() && c.toLower() != c.toUpper()) {
      out += '[';
      out += c.toLower();
      out += c.toUpper();
      out += ']';
    } else {
      out += c;
    }
  }
  return out;
}

// "description|patterns|description|patterns" into Qt's "description (p1 p2)" entries.
QStringList NameFilters(const std::string& filter) {
  const QStringList parts = ToQt(filter).split('|');
  QStringList filters;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QStringList patterns;
    for (const QString& pattern : parts[i + 1].split(';', Qt::SkipEmptyParts)) {
      patterns << CaseFreePattern(pattern.trimmed());
    }
    if (patterns.isEmpty()) patterns << "*";
    filters << parts[i] + " (" + patterns.join(' ') + ")";
  }
  if (filters.isEmpty()) filters << "(*)";
  return filters;
}

std::string FileBytes(const QString& path) {
  const QByteArray bytes = QFile::encodeName(path);
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

QString FilePath(const std::string& path) {
  return QFile::decodeName(QByteArray(path.data(), static_cast<qsizetype>(path.size())));
}

// An open or save dialog's request, as a queued answer is matched against it.
DialogRequest FileRequest(int kind, int owner, const std::string& title,
                          const std::string& startPath, const std::string& filter,
                          int filterIndex) {
  DialogRequest request;
  request.kind = kind;
  request.owner = owner;
  request.title = title;
  request.path = startPath;
  request.filter = filter;
  request.filterIndex = filterIndex;
  return request;
}

void PrepareFileDialog(QFileDialog& dialog, int owner, const std::string& startPath,
                       const std::string& filter, int filterIndex) {
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  dialog.setOption(QFileDialog::HideNameFilterDetails, true);
  const QStringList filters = NameFilters(filter);
  dialog.setNameFilters(filters);
  dialog.selectNameFilter(filters.value(filterIndex < 0 ? 0 : filterIndex, filters.first()));
  if (!startPath.empty()) {
    const size_t slash = startPath.rfind('/');
    if (slash == std::string::npos) {
      dialog.selectFile(FilePath(startPath));
    } else {
      dialog.setDirectory(FilePath(startPath.substr(0, slash + 1)));
      if (slash + 1 < startPath.size()) dialog.selectFile(FilePath(startPath.substr(slash + 1)));
    }
  }
  OverOwner(&dialog, owner);
}

// Some families file their "Oblique" styles as upright; the name tells.
bool IsSlantedStyle(const QString& family, const QString& style) {
  return QFontDatabase::italic(family, style) || style.contains("Italic", Qt::CaseInsensitive) ||
         style.contains("Oblique", Qt::CaseInsensitive);
}

// The family's own name of its style with exactly this weight and slant (the shortest, so "Book"
// before "Condensed"), or empty.
QString OwnStyleName(const QString& family, bool bold, bool italic) {
  const int weight = bold ? QFont::Bold : QFont::Normal;
  QString best;
  for (const QString& style : QFontDatabase::styles(family)) {
    if (QFontDatabase::weight(family, style) != weight || IsSlantedStyle(family, style) != italic) continue;
    if (best.isEmpty() || style.size() < best.size()) best = style;
  }
  return best;
}

}  // namespace

void UseQueuedDialogAnswers(bool use) { gQueued = use; }
bool UsingQueuedDialogAnswers() { return gQueued; }
void QueueDialogAnswer(DialogAnswer answer) { gAnswers.push_back(std::move(answer)); }
int QueuedDialogAnswers() { return static_cast<int>(gAnswers.size()); }

std::vector<DialogRequest> TakeDialogRequests() {
  std::vector<DialogRequest> taken;
  taken.swap(gRequests);
  return taken;
}

void SetMissingAnswerHandler(MissingAnswerHandler handler) { gMissing = std::move(handler); }

std::vector<std::string> OpenFileDialog(int owner, const std::string& title,
                                        const std::string& startPath, const std::string& filter,
                                        int filterIndex, bool multiple) {
  DialogRequest request = FileRequest(kDialogOpenFile, owner, title, startPath, filter, filterIndex);
  request.multiple = multiple;
  DialogAnswer answer;
  if (QueuedAnswer(request, answer)) {
    return answer.cancel ? std::vector<std::string>() : answer.paths;
  }
  if (!WindowSystemStarted()) return {};
  QFileDialog dialog(nullptr, ToQt(title));
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
  PrepareFileDialog(dialog, owner, startPath, filter, filterIndex);
  std::vector<std::string> chosen;
  if (dialog.exec() == QDialog::Accepted) {
    for (const QString& file : dialog.selectedFiles()) chosen.push_back(FileBytes(file));
  }
  return chosen;
}

std::string SaveFileDialog(int owner, const std::string& title, const std::string& startPath,
                           const std::string& filter, int filterIndex) {
  const DialogRequest request =
      FileRequest(kDialogSaveFile, owner, title, startPath, filter, filterIndex);
  DialogAnswer answer;
  if (QueuedAnswer(request, answer)) {
    return answer.cancel || answer.paths.empty() ? std::string() : answer.paths.front();
  }
  if (!WindowSystemStarted()) return {};
  QFileDialog dialog(nullptr, ToQt(title));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setOption(QFileDialog::DontConfirmOverwrite, true);  // the program asks itself
  PrepareFileDialog(dialog, owner, startPath, filter, filterIndex);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return FileBytes(dialog.selectedFiles().first());
}

std::string FolderDialog(int owner, const std::string& title, const std::string& startFolder) {
  DialogRequest request;
  request.kind = kDialogFolder;
  request.owner = owner;
  request.title = title;
  request.path = startFolder;
  DialogAnswer answer;
  std::string folder;
  if (QueuedAnswer(request, answer)) {
    if (!answer.cancel && !answer.paths.empty()) folder = answer.paths.front();
  } else if (WindowSystemStarted()) {
    QFileDialog dialog(nullptr, ToQt(title));
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    dialog.setFileMode(QFileDialog::Directory);
    if (!startFolder.empty()) dialog.setDirectory(FilePath(startFolder));
    OverOwner(&dialog, owner);
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
      folder = FileBytes(dialog.selectedFiles().first());
    }
  }
  return WithTrailingSlash(folder);
}

int ColorDialog(int owner, int color) {
  DialogRequest request;
  request.kind = kDialogColor;
  request.owner = owner;
  request.color = color;
  DialogAnswer answer;
  if (QueuedAnswer(request, answer)) return answer.cancel ? -1 : (answer.color & 0xFFFFFF);
  if (!WindowSystemStarted()) return -1;
  QColorDialog dialog(ColorFromBgr(color < 0 ? 0 : color));
  dialog.setOption(QColorDialog::DontUseNativeDialog, true);
  OverOwner(&dialog, owner);
  if (dialog.exec() != QDialog::Accepted) return -1;
  return BgrFromColor(dialog.selectedColor());
}

bool FontDialog(int owner, FontChoice& font) {
  DialogRequest request;
  request.kind = kDialogFont;
  request.owner = owner;
  request.font = font;
  DialogAnswer answer;
  if (QueuedAnswer(request, answer)) {
    if (answer.cancel) return false;
    font = answer.font;
    return true;
  }
  if (!WindowSystemStarted()) return false;
  // Qt answers a family it lacks with a generic stand-in of its own ("Sans Serif"); open on the
  // face the watermark would really be drawn in, so OK hands back a name the font loader has.
  const std::string matched = MatchFontFamily(font.family, font.flags & (kFontBold | kFontItalic));
  QFont preset(ToQt(matched.empty() ? font.family : matched));
  if (font.points > 0) preset.setPointSize(font.points);
  preset.setBold((font.flags & kFontBold) != 0);
  preset.setItalic((font.flags & kFontItalic) != 0);
  // The dialog looks the preset's style up by Qt's generic name ("Normal", "Italic" ...); in a
  // family whose styles are named otherwise ("Book", "Oblique") it would preselect the first style
  // in its list, and OK would hand back a slant or weight nobody chose. Name the family's own style.
  const QString style = OwnStyleName(preset.family(), preset.bold(), preset.italic());
  if (!style.isEmpty()) preset.setStyleName(style);
  QFontDialog dialog(preset);
  dialog.setOption(QFontDialog::DontUseNativeDialog, true);
  // No effects are offered: Qt's dialog keeps its underline and strike-out boxes in a group of
  // their own, which has no option to hide it.
  // The sample box shares their row and takes its height from them; its text would be squashed
  // to nothing, so it keeps the height the row had.
  int rowHeight = 0;
  for (QGroupBox* group : dialog.findChildren<QGroupBox*>()) {
    if (group->findChildren<QCheckBox*>().isEmpty()) continue;
    rowHeight = std::max(rowHeight, group->sizeHint().height());
    group->hide();
  }
  for (QGroupBox* group : dialog.findChildren<QGroupBox*>()) {
    if (!group->findChildren<QLineEdit*>().isEmpty()) group->setMinimumHeight(rowHeight);
  }
  OverOwner(&dialog, owner);
  if (dialog.exec() != QDialog::Accepted) return false;
  const QFont chosen = dialog.selectedFont();
  font.family = FromQt(chosen.family());
  font.points = chosen.pointSize() > 0 ? chosen.pointSize() : font.points;
  const bool italic = chosen.italic() || IsSlantedStyle(chosen.families().value(0), chosen.styleName());
  font.flags = (chosen.weight() == QFont::Bold ? kFontBold : 0) | (italic ? kFontItalic : 0);
  return true;
}

int MessageBox(int owner, const std::string& title, const std::string& text, int flags) {
  DialogRequest request;
  request.kind = kDialogMessage;
  request.owner = owner;
  request.title = title;
  request.text = text;
  request.flags = flags;
  DialogAnswer answer;
  if (QueuedAnswer(request, answer)) {
    if (answer.cancel) return ClosedBoxAnswer(flags);
    return answer.button;
  }
  if (!WindowSystemStarted()) return ClosedBoxAnswer(flags);
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  if (flags & kBoxIconInfo) icon = QMessageBox::Information;
  if (flags & kBoxIconWarning) icon = QMessageBox::Warning;
  if (flags & kBoxIconError) icon = QMessageBox::Critical;
  if (flags & kBoxIconQuestion) icon = QMessageBox::Question;
  const QMessageBox::StandardButtons buttons =
      (flags & kBoxYesNo) ? (QMessageBox::Yes | QMessageBox::No) : QMessageBox::Ok;
  QMessageBox box(icon, ToQt(title), ToQt(text), buttons);
  box.setTextFormat(Qt::PlainText);
  OverOwner(&box, owner);
  const int result = box.exec();
  if (result == QMessageBox::Yes) return kAnswerYes;
  if (result == QMessageBox::No) return kAnswerNo;
  if (result == QMessageBox::Ok) return kAnswerOk;
  return ClosedBoxAnswer(flags);
}
