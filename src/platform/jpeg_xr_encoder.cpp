#include "platform/jpeg_xr_encoder.h"

#include "platform/file_system.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <memory>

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

// A stream into memory that grows as the encoder writes, seeks included: jxrlib's own file stream
// ignores a failed close, so the file is written whole afterwards through a checked file.
struct MemoryStream {
  WMPStream base;  // first, so the encoder's stream pointer is the whole object's
  std::string data;
  size_t position = 0;
};

MemoryStream* MemoryOf(WMPStream* stream) { return reinterpret_cast<MemoryStream*>(stream); }

// The encoder closes its stream on release; the bytes stay for the caller, who owns the stream.
ERR CloseMemory(WMPStream** stream) {
  *stream = nullptr;
  return WMP_errSuccess;
}

Bool AtEndOfMemory(WMPStream* stream) {
  const MemoryStream* memory = MemoryOf(stream);
  return memory->position >= memory->data.size();
}

ERR ReadMemory(WMPStream* stream, void* out, size_t count) {
  MemoryStream* memory = MemoryOf(stream);
  if (memory->position > memory->data.size() || memory->data.size() - memory->position < count) {
    return WMP_errFileIO;
  }
  std::memcpy(out, memory->data.data() + memory->position, count);
  memory->position += count;
  return WMP_errSuccess;
}

ERR WriteMemory(WMPStream* stream, const void* bytes, size_t count) {
  MemoryStream* memory = MemoryOf(stream);
  // A write after a seek past the end leaves zeros between, as a file would.
  if (memory->data.size() < memory->position + count) memory->data.resize(memory->position + count);
  std::memcpy(memory->data.data() + memory->position, bytes, count);
  memory->position += count;
  return WMP_errSuccess;
}

ERR SetMemoryPosition(WMPStream* stream, size_t position) {
  MemoryOf(stream)->position = position;
  return WMP_errSuccess;
}

ERR GetMemoryPosition(WMPStream* stream, size_t* position) {
  *position = MemoryOf(stream)->position;
  return WMP_errSuccess;
}

std::unique_ptr<MemoryStream> NewMemoryStream() {
  auto memory = std::make_unique<MemoryStream>();
  std::memset(&memory->base, 0, sizeof memory->base);
  memory->base.Close = CloseMemory;
  memory->base.EOS = AtEndOfMemory;
  memory->base.Read = ReadMemory;
  memory->base.Write = WriteMemory;
  memory->base.SetPos = SetMemoryPosition;
  memory->base.GetPos = GetMemoryPosition;
  return memory;
}

}  // namespace

bool EncodeJpegXr(const std::string& path, JxrPixels form, unsigned width, unsigned height,
                  const uint8_t* rows, size_t stride) {
  if (width == 0 || height == 0 || rows == nullptr) return false;
  const bool grey = form == JxrPixels::BlackWhite || form == JxrPixels::Grey8;
  const bool alpha = form == JxrPixels::Bgra32;

  const std::unique_ptr<MemoryStream> memory = NewMemoryStream();
  struct WMPStream* stream = &memory->base;
  PKImageEncode* encoder = nullptr;
  if (Failed(PKImageEncode_Create_WMP(&encoder))) return false;
  // Lossless: quantiser index 1 everywhere (the picture's bands and the alpha plane), one tile,
  // every subband.
  CWMIStrCodecParam parameters = {};
  parameters.bVerbose = FALSE;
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

  bool ok = !Failed(encoder->Initialize(encoder, stream, &parameters, sizeof parameters));
  if (ok && alpha) encoder->WMP.wmiSCP_Alpha.uiDefaultQPIndex = 1;
  ok = ok && !Failed(encoder->SetPixelFormat(encoder, FormatOf(form)));
  ok = ok && !Failed(encoder->SetSize(encoder, static_cast<I32>(width), static_cast<I32>(height)));
  ok = ok && !Failed(encoder->SetResolution(encoder, 96.0f, 96.0f));
  ok = ok && !Failed(encoder->WritePixels(encoder, height, const_cast<U8*>(rows),
                                          static_cast<U32>(stride)));
  encoder->Release(&encoder);
  return ok && WriteWholeFile(path, memory->data);
}
