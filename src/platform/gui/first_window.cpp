#include "platform/gui/first_window.h"

#include <QApplication>
#include <QMenuBar>

void PrepareFirstWindow() {
  if (QApplication::instance() == nullptr) return;
  // A menu bar that is never shown: measuring it has the style polish its kind, load the
  // extension button's icon (and with it the image format plugins) and open the fonts, all of
  // which Qt keeps for the window's own menu bar.
  QMenuBar bar;
  bar.setNativeMenuBar(false);
  bar.addMenu(QStringLiteral("File"));
  bar.sizeHint();
}
