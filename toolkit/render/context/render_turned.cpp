/*
 * Draws the page unturned as raw rows into a temporary file through ripRenderPage, then has those
 * rows written turned into the requested picture. The temporary file's object lives until the call
 * returns, so the rows outlast the turning and are removed on each return path.
 */
#include "render/context/render_turned.h"

#include <unistd.h>

#include <string>

#include "core/base/error_status.h"
#include "core/base/file_utils.h"
#include "render/files/pic_info.h"
#include "render/files/raw_data.h"

namespace {

int streamKindOf(int formatLetter) {
  switch (formatLetter) {
    case kRenderFormatJPEG: return kPicJPEG;
    case kRenderFormatPNG: return kPicPNG;
    case kRenderFormatBMP: return kPicBMP;
    default: return kPicTIFF;
  }
}

int colourFormatOf(int device) {
  switch (device) {
    case kDeviceMono: return kColourFormatBilevel;
    case kDeviceDitheredGrey: return kColourFormatDithered;
    case kDeviceGrey: return kColourFormatGrey;
    case kDeviceCMYK: return kColourFormatCMYK;
    default: return kColourFormatRGB;
  }
}

// The raw file is the temporary one's, removed whatever happens.
class TemporaryFile {
 public:
  int create() {
    int fd = trvTempName(path_, sizeof path_);
    if (fd < 0) return trvGetError();
    // Only the reserved name is kept, because the raw sink opens the path itself.
    close(fd);
    made_ = true;
    return 0;
  }
  ~TemporaryFile() {
    if (made_) unlink(path_);
  }
  const char* path() const { return path_; }

 private:
  char path_[4096] = "";
  bool made_ = false;
};

}  // namespace

int ripRenderPageTurned(const RenderRequest* request, int rotation) {
  // 32-bit RGB is written only as raw rows, which ripRenderPage refuses.
  if (!request || rotation % 4 == 0 || request->colourDevice == kDeviceRGB32) return ripRenderPage(request);
  if (request->formatLetter == kRenderFormatRaw) return trvSetError(kErrUnexpectedFormat, "Raw rows are written unturned");
  TemporaryFile raw;
  if (int rc = raw.create()) return rc;
  // A shallow copy redirects the output while the caller's request stays unchanged.
  RenderRequest unturned = *request;
  unturned.formatLetter = kRenderFormatRaw;
  unturned.outputPath = raw.path();
  unturned.imageStream = nullptr;
  const int drawn = ripRenderPage(&unturned);
  // The test is on the picture, not on the result: a render that left nodes out returns error 26
  // yet has complete rows to turn.
  if (!ripRenderWroteFile()) return drawn;
  // The text is copied now because writing the turned picture may replace the shared error status,
  // which is set again at the end.
  const std::string message = drawn ? trvGetErrorMsg() : "";
  const bool keepOpen = request->formatLetter == kRenderFormatTIFFKeepOpen;
  // Whole turns drop out, so a rotation of 5 is written as 1. An error here takes precedence over
  // the one kept from drawing.
  if (int rc = rotateRawImageToStream(rotation % 4, request->outputPath, streamKindOf(request->formatLetter),
                                      raw.path(), static_cast<int>(request->width), static_cast<int>(request->height),
                                      request->dpi ? request->dpi : 72, colourFormatOf(request->colourDevice),
                                      request->formatLetter == kRenderFormatJPEG ? request->jpegQuality : 0,
                                      keepOpen ? request->imageStream : nullptr))
    return rc;
  return drawn ? trvSetError(drawn, "%s", message.c_str()) : 0;
}
