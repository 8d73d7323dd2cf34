#include "platform/gui/first_window.h"

#include <QApplication>
#include <QFontMetrics>
#include <QStyle>

void PrepareFirstWindow() {
  if (QApplication::instance() == nullptr) return;
  // A menu bar's extension button takes this icon, and the style keeps what it loaded.
  QApplication::style()->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
  const QString sample = QStringLiteral("File");
  QFontMetrics(QApplication::font()).horizontalAdvance(sample);
  QFontMetrics(QApplication::font("QMenuBar")).horizontalAdvance(sample);
}
