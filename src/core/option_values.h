// The values of the multiple-choice settings, by name. A setting stores the index of its value in
// its word category (core/word_categories.h), so each enumeration follows that category's word
// order; the settings record keeps plain integers, which compare directly with these names.
#pragma once

#include <cstdint>

// "DDS Load As".
namespace DdsLoadAs {
enum : int32_t { Auto = 0, Bgra = 1, Rgba = 2 };
}

// "RAW Load As".
namespace RawLoadAs {
enum : int32_t { Auto = 0, Rgb8 = 1, Rgb16 = 2, Rgb24 = 3, Rgb48HalfSize = 4, Rgb48 = 5 };
}

// "GIF/ICO/TIFF Frame Loading": the pages of a multi-page input that are converted.
namespace FrameLoading {
enum : int32_t { All = 0, First = 1, Middle = 2, Last = 3, Random = 4 };
}

// "RAW Tone Mapping".
namespace ToneMapping {
enum : int32_t {
  None = 0,
  Linear = 1,
  AdaptiveLogarithmic = 2,
  DynamicRangeReduction = 3,
  GradientDomain = 4,
};
}

// The compression category numbers each format's methods on its own, from 0.
namespace BmpCompression {
enum : int32_t { None = 0, Rle = 1 };
}
namespace TgaCompression {
enum : int32_t { None = 0, Rle = 1 };
}
namespace ExrCompression {
enum : int32_t { None = 0, Zip = 1, Piz = 2, Pxr24 = 3, B44 = 4 };
}
namespace PngCompression {
enum : int32_t { None = 0, Zlib1 = 1, Zlib6 = 2, Zlib9 = 3 };
}
namespace TiffCompression {
enum : int32_t {
  None = 0,
  CcittFax3 = 1,
  CcittFax4 = 2,
  PackBits = 3,
  Deflate = 4,
  AdobeDeflate = 5,
  Lzw = 6,
  Jpeg = 7,
  LogLuv = 8,
};
}

// "BMP Color Table": Exact keeps an 8-bit page's own palette.
namespace ColorTable {
enum : int32_t { Auto = 0, Exact = 1 };
}

// "PSD Color Mode", "TIFF Color Mode".
namespace ColorMode {
enum : int32_t { Rgb = 0, Cmyk = 1, Lab = 2 };
}

// "JPG Chroma".
namespace ChromaSubsampling {
enum : int32_t { None = 0, Low = 1, Medium = 2, High = 3 };
}

// "JPG Save As".
namespace JpegSaveAs {
enum : int32_t { Standard = 0, Simple = 1, Optimized = 2, Progressive = 3 };
}

// "Image Rotation Type".
namespace RotationType {
enum : int32_t { Simple = 0, Advanced = 1 };
}

// "Image Width Unit", "Image Height Unit".
namespace SizeUnit {
enum : int32_t { Pixels = 0, Percent = 1 };
}

// "Image Resize Type": LargeImages leaves an image smaller than the target as it is.
namespace ResizeType {
enum : int32_t { AllImages = 0, LargeImages = 1 };
}

// "Image Resize Algorithm".
namespace ResizeAlgorithm {
enum : int32_t { Box = 0, Bilinear = 1, BSpline = 2, Bicubic = 3, CatmullRom = 4, Lanczos = 5 };
}

// "Image Dither Algorithm".
namespace DitherAlgorithm {
enum : int32_t {
  FloydSteinberg = 0,
  Bayer4 = 1,
  Bayer8 = 2,
  Bayer16 = 3,
  Cluster6 = 4,
  Cluster8 = 5,
  Cluster16 = 6,
};
}

// "Do Frame": the frame the frame step draws. A stored value beyond these draws none.
namespace FrameChoice {
enum : int8_t { None = 0, Solid = 1 };
}

// "Do Watermark": what the watermark step lays over the image.
namespace WatermarkKind {
enum : int8_t { None = 0, Text = 1, Picture = 2 };
}

// "Font Style".
namespace FontStyle {
enum : int32_t { Regular = 0, Bold = 1, Italic = 2, BoldItalic = 3 };
}

// "Font Effect".
namespace FontEffect {
enum : int32_t { None = 0, Underline = 1, StrikeOut = 2 };
}

// "Text Alignment".
namespace TextAlignment {
enum : int32_t { Left = 0, Center = 1, Right = 2 };
}

// "Text Boundary", "Image Boundary": what the watermark is placed within.
namespace WatermarkBoundary {
enum : int32_t { Image = 0, Frame = 1 };
}

// "Text Position", "Image Position".
namespace WatermarkPosition {
enum : int32_t {
  TopLeft = 0,
  TopCenter = 1,
  TopRight = 2,
  MiddleLeft = 3,
  MiddleCenter = 4,
  MiddleRight = 5,
  BottomLeft = 6,
  BottomCenter = 7,
  BottomRight = 8,
};
}

// "Text Size", "Image Size". Only Fixed has a word and a list item; the Preferences window shows
// the scale row for Scaled.
namespace WatermarkSize {
enum : int32_t { Fixed = 0, Scaled = 1 };
}

// "File Timestamp": the modification time a written file is given.
namespace FileTimestamp {
enum : int32_t { Current = 0, Original = 1, Custom = 2 };
}
