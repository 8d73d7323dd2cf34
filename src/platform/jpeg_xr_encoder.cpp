/*
 * Encodes rows of pixels into a JPEG XR file through jxrlib. A file stream is opened and handed to
 * an encoder together with the lossless settings, then the encoder learns pixel format, size and
 * resolution before it takes all rows in one call. A shared success flag links these steps, so the
 * first failure skips the ones after it.
 */
#include "platform/jpeg_xr_encoder.h"

#include <initializer_list>

// Last: jxrlib's headers define macros (min, max and more) that break the standard headers.
#include <JXRGlue.h>

namespace {

// The return after the switch serves values outside the enumeration, as a reference must come back
// in any case.
const PKPixelFormatGUID& FormatOf(JxrPixels form) {
  switch (form) {
    case JxrPixels::BlackWhite: return GUID_PKPixelFormatBlackWhite;
    case JxrPixels::Grey8: return GUID_PKPixelFormat8bppGray;
    case JxrPixels::Rgb555: return GUID_PKPixelFormat16bppRGB555;
    case JxrPixels::Rgb565: return GUID_PKPixelFormat16bppRGB565;
    case JxrPixels::Bgr24: return GUID_PKPixelFormat24bppBGR;
    case JxrPixels::Bgra32: return GUID_PKPixelFormat32bppBGRA;
    case JxrPixels::Rgb48: return GUID_PKPixelFormat48bppRGB;
    case JxrPixels::RgbFloat96: return GUID_PKPixelFormat96bppRGBFloat;
  }
  return GUID_PKPixelFormat24bppBGR;
}

}  // namespace

bool EncodeJpegXr(const std::string& path, JxrPixels form, unsigned width, unsigned height,
                  const uint8_t* rows, size_t stride) {
  // Form and stride are taken as given: the caller must supply height rows, stride bytes apart,
  // that fit the form.
  if (width == 0 || height == 0 || rows == nullptr) return false;
  const bool grey = form == JxrPixels::BlackWhite || form == JxrPixels::Grey8;
  const bool alpha = form == JxrPixels::Bgra32;

  struct WMPStream* stream = nullptr;
  // Mode "wb" creates or empties the file before anything is encoded, and a later failure does not
  // remove it.
  if (Failed(CreateWS_File(&stream, path.c_str(), "wb"))) return false;
  PKImageEncode* encoder = nullptr;
  if (Failed(PKImageEncode_Create_WMP(&encoder))) {
    // No encoder has taken the stream over yet, so it is closed by hand.
    stream->Close(&stream);
    return false;
  }
  // Lossless: quantiser index 1 everywhere (the picture's bands and the alpha plane), one tile,
  // every subband.
  CWMIStrCodecParam parameters = {};
  parameters.bVerbose = FALSE;
  // 4:4:4 keeps the colour channels at full resolution; subsampling them would lose detail
  // whatever the quantiser. Grey forms have a single channel to code.
  parameters.cfColorFormat = grey ? Y_ONLY : YUV_444;
  parameters.bdBitDepth = BD_LONG;
  parameters.bfBitstreamFormat = FREQUENCY;
  parameters.bProgressiveMode = TRUE;
  parameters.olOverlap = OL_ONE;
  parameters.cNumOfSliceMinus1H = parameters.cNumOfSliceMinus1V = 0;
  parameters.sbSubband = SB_ALL;
  parameters.uAlphaMode = alpha ? 2 : 0;
  for (U8* index : {&parameters.uiDefaultQPIndex, &parameters.uiDefaultQPIndexYLP,
                    &parameters.uiDefaultQPIndexYHP, &parameters.uiDefaultQPIndexU,
                    &parameters.uiDefaultQPIndexULP, &parameters.uiDefaultQPIndexUHP,
                    &parameters.uiDefaultQPIndexV, &parameters.uiDefaultQPIndexVLP,
                    &parameters.uiDefaultQPIndexVHP, &parameters.uiDefaultQPIndexAlpha}) {
    *index = 1;
  }

  // The encoder owns the stream once initialised and closes it on release.
  bool ok = !Failed(encoder->Initialize(encoder, stream, &parameters, sizeof parameters));
  if (!ok) stream->Close(&stream);
  // The encoder holds a separate parameter set for the alpha plane, so the index is set there too.
  if (ok && alpha) encoder->WMP.wmiSCP_Alpha.uiDefaultQPIndex = 1;
  ok = ok && !Failed(encoder->SetPixelFormat(encoder, FormatOf(form)));
  ok = ok && !Failed(encoder->SetSize(encoder, static_cast<I32>(width), static_cast<I32>(height)));
  ok = ok && !Failed(encoder->SetResolution(encoder, 96.0f, 96.0f));
  // The cast is needed because jxrlib declares the pixel pointer without const.
  ok = ok && !Failed(encoder->WritePixels(encoder, height, const_cast<U8*>(rows),
                                          static_cast<U32>(stride)));
  encoder->Release(&encoder);
  return ok;
}
