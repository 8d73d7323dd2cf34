#include "core/frame_step.h"

#include "core/app_settings.h"
#include "core/drawn_layer.h"
#include "platform/drawing.h"

#include <string>

namespace {

std::string Num(int64_t v) { return std::to_string(v); }

// Draws the bands on a transparent canvas of the image's size. The corner boxes go under the
// mitre lines so that no background shows through the anti-aliased seams.
void DrawBands(Canvas& canvas, int64_t w, int64_t h) {
  const AppSettings& s = gSettings;
  const int64_t L = s.solidLeft, R = s.solidRight, T = s.solidTop, B = s.solidBottom;
  const uint32_t top = HexToRGBA(s.solidTopColor, 255);
  const uint32_t right = HexToRGBA(s.solidRightColor, 255);
  const uint32_t bottom = HexToRGBA(s.solidBottomColor, 255);
  const uint32_t left = HexToRGBA(s.solidLeftColor, 255);

  BeginLayer(canvas);
  FillBox(canvas, 0, 0, L, T, top);
  FillBox(canvas, w - R, 0, R, T, right);
  FillBox(canvas, w - R, h - B, R, B, bottom);
  FillBox(canvas, 0, h - B, L, B, left);
  // Bands wider than the image give negative numbers after the minus signs; the path reader
  // takes "--n" as n, so the shapes stay what these formulas describe.
  FillPath(canvas, "M 0 0 l " + Num(w) + " 0 l -" + Num(R) + " " + Num(T) + " l -" + Num(w - L - R) + " 0 Z", top);
  FillPath(canvas, "M " + Num(w) + " 0 l 0 " + Num(h) + " l -" + Num(R) + " -" + Num(B) + " l 0 -" + Num(h - T - B) + " Z",
           right);
  FillPath(canvas,
           "M " + Num(w) + " " + Num(h) + " l -" + Num(w) + " 0 l " + Num(L) + " -" + Num(B) + " l " + Num(w - L - R) + " 0 Z",
           bottom);
  FillPath(canvas, "M 0 " + Num(h) + " l 0 -" + Num(h) + " l " + Num(L) + " " + Num(T) + " l 0 " + Num(h - T - B) + " Z",
           left);
  EndLayer(canvas, 255);
}

}  // namespace

Bitmap ApplyFrame(Bitmap image, int width, int height) {
  if (gSettings.doFrame == FrameChoice::None || !image) return image;
  image = FlattenTo24Bits(std::move(image));
  if (gSettings.doFrame != FrameChoice::Solid) return image;

  CanvasPtr bands = CreateCanvas(width, height);
  CanvasPtr layer = CreateCanvas(width, height);
  if (!bands || !layer) return image;
  DrawBands(*bands, width, height);
  DrawCanvas(*layer, *bands, 0, 0, gSettings.solidOpacity, DrawMode::Blend);
  Bitmap frame = LoadCanvasLayer(*layer);
  return CompositeLayer(frame.get(), std::move(image));
}
