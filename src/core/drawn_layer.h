// The hand-over from the drawing layer to FreeImage shared by the frame and watermark steps:
// a drawn canvas travels as PNG in memory and comes back as a 32-bit bitmap.
#pragma once

#include "core/bitmap.h"
#include "platform/drawing.h"

// The canvas as a 32-bit bitmap, or none when encoding or decoding fails.
Bitmap LoadCanvasLayer(const Canvas& canvas);
// The image at 24 bits; an image FreeImage cannot convert is handed back as it is.
Bitmap ConvertTo24Bits(Bitmap image);
// The layer laid over the 24-bit image of its size; the image itself when compositing fails.
Bitmap CompositeLayer(FIBITMAP* layer, Bitmap image);
