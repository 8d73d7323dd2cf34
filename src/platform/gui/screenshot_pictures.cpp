/*
 * Measures and draws a line of text and scales pictures, converting each picture to a QImage and
 * back. Measuring and drawing build the same font, so their widths agree.
 */
#include "platform/gui/screenshot_pictures.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>

#include "platform/gui/gui_internal.h"

namespace {

// The size in pixels at 96 dpi, the way a character height in points becomes pixels, so the
// stamp does not change with the screen's resolution.
QFont ScreenshotFont(const std::string& family, int points) {
  QFont font(ToQt(family));
  // Adding 36, half of 72, rounds to the nearest pixel: 11 points give 1092 / 72 = 15. Qt needs a
  // pixel size above zero, hence the 1.
  font.setPixelSize(points > 0 ? (points * 96 + 36) / 72 : 1);
  font.setStyleStrategy(QFont::PreferAntialias);
  return font;
}

}  // namespace

int ScreenshotTextWidth(const std::string& family, int points, const std::string& text) {
  if (QGuiApplication::instance() == nullptr) return 0;
  return QFontMetrics(ScreenshotFont(family, points)).horizontalAdvance(ToQt(text));
}

bool DrawScreenshotText(SlotImage& picture, const std::string& family, int points, int x, int y,
                        const std::string& text, int color) {
  if (QGuiApplication::instance() == nullptr) return false;
  QImage image = PictureImage(picture);
  if (image.isNull()) return false;
  {
    // The inner block ends the painter before the image is converted back.
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    const QFont font = ScreenshotFont(family, points);
    painter.setFont(font);
    painter.setPen(ColorFromBgr(color));
    // drawText takes the baseline, so the ascent is added to make y the top of the line.
    painter.drawText(x, y + QFontMetrics(font).ascent(), ToQt(text));
  }
  picture = SlotImageOf(image);
  return true;
}

SlotImage ScaleScreenshot(const SlotImage& picture, int width, int height) {
  if (width <= 0 || height <= 0) return {};
  const QImage image = PictureImage(picture);
  if (image.isNull()) return {};
  // Both sizes are met exactly, so a 200 x 100 picture scaled to 100 x 100 is squeezed sideways.
  return SlotImageOf(image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}
