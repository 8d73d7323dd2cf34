// The hand-over from the drawing layer to FreeImage shared by the frame and watermark steps:
// a drawn canvas travels as PNG in memory and comes back as a 32-bit bitmap.
#pragma once

#include "core/bitmap.h"
#include "platform/drawing.h"

// The canvas as a 32-bit bitmap, or none when encoding or decoding fails.
Bitmap LoadCanvasLayer(const Canvas& canvas);
// The image at 24 bits; an image FreeImage cannot convert is handed back as it is.
Bitmap ConvertTo24Bits(Bitmap image);
// A page with transparency composited on white, at 24 bits: how every step that cannot keep the
// alpha shows what it covered. None when the compositing fails.
Bitmap CompositeOnWhite(Bitmap image);
// The image at 24 bits for a layer to go over. A page with transparency is first composited on
// white, as pages are flattened for formats without alpha: a plain conversion would drop the
// alpha and show whatever colour the icon stored under its transparent pixels. A page without
// transparency converts exactly as ConvertTo24Bits does. None when the compositing fails.
Bitmap FlattenTo24Bits(Bitmap image);
// The layer laid over the 24-bit image of its size; the image itself when compositing fails.
Bitmap CompositeLayer(FIBITMAP* layer, Bitmap image);
