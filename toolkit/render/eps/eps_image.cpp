// Image nodes as PostScript images with packed data, in the written
// form of eps_image_plan.cpp: the part of the image the area shows, at the
// resolution printing it needs (eps_image_grid.cpp). The rows the image's
// data holds are written as the image; the rest (data that ends early reads
// as zeros, as the renderer reads it) as one zero sample stretched over
// them, so the image operator never reads on into the PostScript that
// follows and an image claiming far more samples than its data holds costs
// no more than its data.
#include <algorithm>
#include <string>
#include <vector>

#include "core/base/error_status.h"
#include "core/base/trace.h"
#include "core/objects/object_access.h"
#include "doc/content/image.h"
#include "doc/content/image_data.h"
#include "render/eps/eps_image_internal.h"
#include "render/ops/image_source.h"

namespace {

constexpr std::size_t kHexBytesPerLine = 40;
constexpr char kHexDigits[] = "0123456789abcdef";
// Rows above this many bytes are refused (a damaged width).
constexpr uint64_t kMaxRowBytes = uint64_t{1} << 28;
// The longest string an interpreter is sure to hold: images inside glyph
// procedures and pattern cells, whose samples are a string, stay below it.

void appendDecode(std::string* text, const EpsImagePlan& plan, const FPImageInfo& info) {
  *text += "/Decode [";
  const int pairs = plan.family ? plan.outComponents : 1;
  for (int c = 0; c < pairs; ++c) {
    const bool own = plan.form == EpsSampleForm::Direct && info.decodeSet && info.decodeCount >= 2 * (c + 1) &&
                     !fpImageDecodeInverts(&info, c);
    if (own && !info.imageMask) {
      epsAppendNumber(text, info.decode[2 * c], 4);
      *text += ' ';
      epsAppendNumber(text, info.decode[2 * c + 1], 4);
      *text += ' ';
    } else if (own) {
      *text += info.decode[2 * c] >= 0.5f ? "1 0 " : "0 1 ";
    } else {
      *text += "0 1 ";
    }
  }
  *text += "]\n";
}

void appendMatrix(std::string* text, const FPMatrix& matrix) {
  *text += "[";
  for (float v : {matrix.a, matrix.b, matrix.c, matrix.d, matrix.e, matrix.f}) {
    epsAppendNumber(text, v, 5);
    *text += ' ';
  }
  *text += "] concat\n";
}

// The image's own space is set inside its save: the colour in force
// afterwards is the one before it.
std::string imageHeader(const EpsImagePlan& plan, const FPImageInfo& info, const FPMatrix& matrix, int32_t width,
                        int32_t height) {
  std::string text = "gsave\n";
  if (!info.imageMask) epsSetColourSpace(&text, plan.family);
  appendMatrix(&text, matrix);
  text += "<<\n/ImageType 1\n/Width " + std::to_string(width) + "\n/Height " + std::to_string(height) +
          "\n/BitsPerComponent " + std::to_string(plan.outBits) + "\n/ImageMatrix [" + std::to_string(width) +
          " 0 0 " + std::to_string(height) + " neg 0 " + std::to_string(height) + "]\n";
  appendDecode(&text, plan, info);
  return text;
}

// The image dictionary, the samples and the image's save around them; the
// samples a string of the procedure inside one (currentfile would read
// where the procedure runs, not where it stands).
void writeImageBody(EpsContext* eps, const EpsImagePlan& plan, const FPImageInfo& info, const FPMatrix& matrix,
                    int32_t width, int32_t height, const uint8_t* data, std::size_t bytes) {
  const char* paint = info.imageMask ? ">> imagemask\n" : ">> image\n";
  std::string text = imageHeader(plan, info, matrix, width, height);
  if (eps->nesting > 0) {
    epsPut(eps, text + "/DataSource <\n");
    epsPutHex(eps, data, bytes);
    epsPut(eps, std::string(">\n") + paint + "grestore\n");
    return;
  }
  epsPut(eps, text + "/DataSource " + kEpsPackedSource + "\n" + paint);
  epsPutPacked(eps, data, bytes);
  epsPut(eps, "grestore\n");
}

struct NodeSource {
  VisObj* node;
  FPStream* stream;
  bool ended;
};

// A row cut short by the end of the data is completed with zeros; the
// rows after it are none.
bool readNodeRow(void* source, std::vector<uint8_t>* row) {
  auto* from = static_cast<NodeSource*>(source);
  if (from->ended) return false;
  const long want = static_cast<long>(row->size());
  const long got = imageSourceRead(from->node, from->stream, row->data(), want);
  if (got == want) return true;
  from->ended = true;
  if (got <= 0) return false;
  std::fill(row->begin() + got, row->end(), uint8_t{0});
  return true;
}

struct Sampling {
  const EpsImagePlan* plan;
  const FPImageInfo* info;
  std::vector<int32_t> columns;
  mutable std::vector<uint8_t> converted;
};

void makeWrittenRow(const void* maker, const uint8_t* in, uint8_t* out) {
  const auto* sampling = static_cast<const Sampling*>(maker);
  sampling->plan->convert(*sampling->plan, *sampling->info, in, &sampling->converted);
  epsPickPixels(sampling->converted.data(), sampling->columns, sampling->plan->pixelBits(), out);
}

// The rows whose source rows the data held, then one zero sample over the
// rows it did not.
void writeHeldImage(EpsContext* eps, const EpsImagePlan& plan, const FPImageInfo& info, const EpsImageGrid& grid,
                    const EpsHeldRows& held) {
  if (held.rowsWithData > 0)
    writeImageBody(eps, plan, info, epsGridRows(grid, 0, held.rowsWithData), grid.columns, held.rowsWithData,
                   held.bytes.data(), static_cast<std::size_t>(held.rowBytes * uint64_t(held.rowsWithData)));
  if (held.rowsWithData == grid.rows) return;
  trvTrace("EPS: image samples end early; the rest written as zeros\n");
  const std::vector<uint8_t> zeros(static_cast<std::size_t>(plan.sourceRowBytes(info)), 0);
  Sampling first = {&plan, &info, {0}, {}};
  uint8_t pixel[8] = {};
  makeWrittenRow(&first, zeros.data(), pixel);
  writeImageBody(eps, plan, info, epsGridRows(grid, held.rowsWithData, grid.rows), 1, 1, pixel,
                 static_cast<std::size_t>((plan.pixelBits() + 7) / 8));
}

int writePlainImage(EpsContext* eps, VisObj* node, const EpsImagePlan& plan, const FPImageInfo& info,
                    FPStream* stream, const FPMatrix& ctm) {
  EpsImageGrid grid;
  if (!epsImageGrid(eps, info.width, info.height, plan.pixelBits(), ctm, &grid)) return 0;
  const uint64_t rowBytes = (uint64_t(grid.columns) * plan.pixelBits() + 7) / 8;
  if (eps->nesting > 0 && rowBytes * uint64_t(grid.rows) > kEpsMaxStringBytes) {
    trvTrace("EPS: image of %d x %d left out (too large for a string)\n", info.width, info.height);
    return 0;
  }
  const int rc = info.imageMask ? epsUseColour(eps, &info.stencilColour) : 0;
  if (rc) return rc;
  Sampling sampling = {&plan, &info, epsGridColumns(grid, info.width), {}};
  NodeSource source = {node, stream, false};
  EpsHeldRows held;
  epsHoldRows(grid, info.height, plan.sourceRowBytes(info), rowBytes, readNodeRow, &source, makeWrittenRow,
              &sampling, &held);
  writeHeldImage(eps, plan, info, grid, held);
  return epsFlushError(eps);
}

}  // namespace

void epsPutHex(EpsContext* eps, const uint8_t* bytes, std::size_t count) {
  constexpr std::size_t kBlockBytes = kHexBytesPerLine * 1024;
  std::string text;
  for (std::size_t at = 0; at < count; at += kBlockBytes) {
    text.clear();
    for (std::size_t i = at; i < std::min(count, at + kBlockBytes); ++i) {
      text.push_back(kHexDigits[bytes[i] >> 4]);
      text.push_back(kHexDigits[bytes[i] & 15]);
      if ((i + 1) % kHexBytesPerLine == 0 || i + 1 == count) text.push_back('\n');
    }
    epsPut(eps, text);
  }
}

int epsWriteImage(EpsContext* eps, VisObj* node) {
  FPImageInfo* info = fpImageGetInfo(node);
  if (!info || info->width <= 0 || info->height <= 0) return 0;
  // Decoders that expand a whole image at once work within its samples.
  FPStream* key = fpObjGetStream(fpImageGetStreamObj(node));
  if (key) fpImageLimitDecoding(key, info);
  imageSourceClose(key);
  FPStream* stream = imageSourceOpen(node);
  EpsImagePlan plan;
  const bool planned = stream && epsPlanImage(eps->page, *info, &plan);
  if (!planned || plan.sourceRowBytes(*info) > kMaxRowBytes) {
    // As the renderer leaves out an image it cannot draw.
    trvTrace("EPS: image of %d x %d left out (%s)\n", info->width, info->height, planned ? "row too long" : "no samples");
    imageSourceClose(stream);
    trvClearError();
    return 0;
  }
  FPMatrix matrix = info->ctm;
  if (eps->clipPathMode) matrix = {float(info->width), 0, 0, float(info->height), 0, 0};
  int rc = 0;
  const int masked = info->imageMask ? 0 : epsWriteMaskedImage(eps, node, plan, *info, stream, matrix);
  if (masked < 0) rc = trvGetError();
  else if (masked == 0) rc = writePlainImage(eps, node, plan, *info, stream, matrix);
  imageSourceClose(stream);
  return rc ? rc : epsFlushError(eps);
}
