// Images with a soft mask, a stencil mask or an opacity channel (/SMask,
// /Mask stream, a JPEG 2000 image's own under /SMaskInData) written
// as masked images: one ImageType 3 image whose pixels each carry a mask
// sample, 255 where the mask shows the image (a soft mask's alpha of a half
// or more, a stencil's painting samples) and 0 where what lies under it
// shows. Image and mask are sampled onto one grid, the finer of the two as
// far as the area needs.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/base/chain.h"
#include "core/base/error_status.h"
#include "doc/content/image.h"
#include "doc/content/image_data.h"
#include "render/eps/eps_image_internal.h"
#include "render/ops/image_source.h"
#include "render/paint/paint_image_mask.h"

namespace {

struct ChainDeleter {
  void operator()(TRVChain* chain) const { trvChainFree(chain); }
};
using ChainPtr = std::unique_ptr<TRVChain, ChainDeleter>;

struct StreamCloser {
  void operator()(FPStream* stream) const { imageSourceClose(stream); }
};

// One of a node's sample sources: its stream read a row at a time.
struct MaskedSource {
  VisObj* node;
  FPStream* stream;
};

bool readSourceRow(void* source, std::vector<uint8_t>* row) {
  auto* from = static_cast<MaskedSource*>(source);
  const long want = static_cast<long>(row->size());
  return imageSourceRead(from->node, from->stream, row->data(), want) == want;
}

// The sample of `bits` bits at index `i` of a packed row.
unsigned sampleAt(const uint8_t* row, uint64_t i, int bits) {
  if (bits == 16) return row[2 * i];
  const uint64_t bit = i * unsigned(bits);
  return (row[bit / 8] >> (8 - bits - int(bit % 8))) & ((1u << bits) - 1);
}

// The image's written samples made 8 bits each, for the pixels interleaved
// with their mask samples.
struct ImageSampling {
  const EpsImagePlan* plan;
  const FPImageInfo* info;
  std::vector<int32_t> columns;
  mutable std::vector<uint8_t> converted, picked;
};

void makeImageRow(const void* maker, const uint8_t* in, uint8_t* out) {
  const auto* s = static_cast<const ImageSampling*>(maker);
  s->plan->convert(*s->plan, *s->info, in, &s->converted);
  s->picked.resize((s->columns.size() * s->plan->pixelBits() + 7) / 8);
  epsPickPixels(s->converted.data(), s->columns, s->plan->pixelBits(), s->picked.data());
  const int bits = s->plan->outBits;
  const uint64_t samples = s->columns.size() * uint64_t(s->plan->outComponents);
  const unsigned top = (1u << bits) - 1;
  for (uint64_t i = 0; i < samples; ++i) out[i] = static_cast<uint8_t>(sampleAt(s->picked.data(), i, bits) * 255 / top);
}

// The mask's samples as 255 (shows the image) or 0.
struct MaskSampling {
  const FPImageInfo* info;
  ImageMaskKind kind;
  std::vector<int32_t> columns;
};

void makeMaskRow(const void* maker, const uint8_t* in, uint8_t* out) {
  const auto* s = static_cast<const MaskSampling*>(maker);
  const int bits = s->kind == ImageMaskKind::kStencil ? 1 : s->info->bitsPerComponent;
  const unsigned top = bits == 16 ? 255 : (1u << bits) - 1;
  // The source applies an inverting Decode to 1- and 8-bit samples itself.
  const bool invert = bits != 1 && bits != 8 && s->info->decodeSet && fpImageDecodeInverts(s->info, 0);
  for (std::size_t i = 0; i < s->columns.size(); ++i) {
    const unsigned value = sampleAt(in, uint64_t(s->columns[i]), bits);
    const bool shows = s->kind == ImageMaskKind::kStencil ? value == 0 : (invert ? top - value : value) * 2 >= top;
    out[i] = shows ? 255 : 0;
  }
}

std::string gridSize(const EpsImageGrid& grid) {
  return "/Width " + std::to_string(grid.columns) + " /Height " + std::to_string(grid.rows) +
         " /BitsPerComponent 8 /ImageMatrix [" + std::to_string(grid.columns) + " 0 0 " + std::to_string(grid.rows) +
         " neg 0 " + std::to_string(grid.rows) + "]\n";
}

// The masked image's text up to its data source.
std::string maskedImageOpening(const EpsImagePlan& plan, const FPImageInfo& info, const EpsImageGrid& grid) {
  const std::string size = gridSize(grid);
  std::string text = "gsave\n";
  epsSetColourSpace(&text, plan.family);
  text += "[";
  for (float v : {grid.matrix.a, grid.matrix.b, grid.matrix.c, grid.matrix.d, grid.matrix.e, grid.matrix.f}) {
    epsAppendNumber(&text, v, 5);
    text += ' ';
  }
  text += "] concat\n<<\n/ImageType 3 /InterleaveType 1\n/DataDict <<\n/ImageType 1 " + size;
  std::string decode = "/Decode [";
  const bool own = plan.form == EpsSampleForm::Direct && info.decodeSet && info.decodeCount >= 2 * plan.outComponents;
  for (int c = 0; c < plan.outComponents; ++c) {
    const bool kept = own && !fpImageDecodeInverts(&info, c);
    epsAppendNumber(&decode, kept ? info.decode[2 * c] : 0, 4);
    decode += ' ';
    epsAppendNumber(&decode, kept ? info.decode[2 * c + 1] : 1, 4);
    decode += ' ';
  }
  return text + decode + "]\n/DataSource ";
}

// The masked image's text after its data source, to the image operator.
std::string maskedImageClosing(const EpsImageGrid& grid) {
  return "\n>>\n/MaskDict <<\n/ImageType 1 " + gridSize(grid) + "/Decode [1 0]\n>>\n>> image\n";
}

// A mask read row by row: its shape and how its samples count, and what
// holds its source open.
struct MaskRows {
  FPImageInfo info{};
  ImageMaskKind kind = ImageMaskKind::kSoft;
  EpsRowReader read = nullptr;
  void* source = nullptr;
  // Freed in the reverse order: the rows' stream reads the opacity copy
  // and the node of the chain.
  ChainPtr chain;
  std::unique_ptr<ImageOpacityStream> opacity;
  std::unique_ptr<FPStream, StreamCloser> stream;
  MaskedSource node{};
};

// Opens the mask's rows: 1, 0 when it is no usable mask (the renderer draws
// such an image unmasked), or -1 with the error.
int openMaskRows(EpsContext* eps, FPStream* mask, ImageMaskKind kind, MaskRows* rows) {
  // An opacity channel counts as a soft mask of its own bytes.
  rows->kind = kind == ImageMaskKind::kOpacity ? ImageMaskKind::kSoft : kind;
  if (kind == ImageMaskKind::kOpacity) {
    rows->opacity = std::make_unique<ImageOpacityStream>(mask);
    if (rows->opacity->open() != 0) {
      trvClearError();
      return 0;
    }
    mask = rows->opacity->get();
  }
  rows->chain.reset(trvChainCreate(4096));
  VisObj* maskNode = rows->chain ? fpVisAlloc(rows->chain.get(), kVisImage) : nullptr;
  if (!maskNode) return -1;
  if (fpImageReadDict(eps->page, maskNode, mask, nullptr) != 0) {
    trvClearError();
    return 0;  // an unreadable mask is no mask, as the renderer draws it
  }
  FPImageInfo* maskInfo = fpImageGetInfo(maskNode);
  if (kind != ImageMaskKind::kSoft) renderSetMaskSamples(maskInfo, kind);
  const int bits = maskInfo->bitsPerComponent;
  if (maskInfo->width <= 0 || maskInfo->height <= 0 || (bits != 1 && bits != 2 && bits != 4 && bits != 8 && bits != 16))
    return 0;
  rows->stream.reset(imageSourceOpen(maskNode));
  if (!rows->stream) {
    trvClearError();
    return 0;
  }
  rows->info = *maskInfo;
  rows->node = {maskNode, rows->stream.get()};
  rows->read = readSourceRow;
  rows->source = &rows->node;
  return 1;
}

}  // namespace

int epsWriteMaskedImage(EpsContext* eps, VisObj* node, const EpsImagePlan& plan, const FPImageInfo& info,
                        FPStream* stream, const FPMatrix& ctm) {
  ImageMaskKind kind;
  FPStream* mask = renderImageMask(node, &kind);
  if (!mask || plan.family == 0) return 0;
  MaskRows rows;
  if (const int opened = openMaskRows(eps, mask, kind, &rows); opened <= 0) return opened;
  const FPImageInfo* maskInfo = &rows.info;
  const int maskBits = maskInfo->bitsPerComponent;
  const uint64_t pixelBytes = 1 + uint64_t(plan.outComponents);
  EpsImageGrid grid;
  if (!epsImageGrid(eps, std::max(info.width, maskInfo->width), std::max(info.height, maskInfo->height),
                    8 * pixelBytes, ctm, &grid))
    return 1;  // outside the area: nothing to write
  if (eps->nesting > 0 && uint64_t(grid.columns) * uint64_t(grid.rows) * pixelBytes > kEpsMaxStringBytes) return 0;
  ImageSampling imageSampling = {&plan, &info, epsGridColumns(grid, info.width), {}, {}};
  MaskSampling maskSampling = {maskInfo, rows.kind, epsGridColumns(grid, maskInfo->width)};
  MaskedSource imageSource = {node, stream};
  EpsHeldRows samples, shown;
  epsHoldRows(grid, info.height, plan.sourceRowBytes(info), uint64_t(grid.columns) * plan.outComponents, readSourceRow,
              &imageSource, makeImageRow, &imageSampling, &samples);
  const uint64_t maskRowBytes = (uint64_t(maskInfo->width) * uint64_t(maskBits) + 7) / 8;
  epsHoldRows(grid, maskInfo->height, maskRowBytes, uint64_t(grid.columns), rows.read, rows.source, makeMaskRow,
              &maskSampling, &shown);
  std::vector<uint8_t> pixels(static_cast<std::size_t>(uint64_t(grid.columns) * uint64_t(grid.rows) * pixelBytes));
  for (uint64_t p = 0; p < uint64_t(grid.columns) * uint64_t(grid.rows); ++p) {
    pixels[p * pixelBytes] = shown.bytes[p];
    std::copy_n(&samples.bytes[p * (pixelBytes - 1)], pixelBytes - 1, &pixels[p * pixelBytes + 1]);
  }
  eps->needsLevel3 = true;
  const std::string opening = maskedImageOpening(plan, info, grid);
  if (eps->nesting > 0) {
    // Inside a procedure (a pattern's cell, a glyph) the pixels are a string
    // of the data dictionary: currentfile would read where the procedure runs.
    epsPut(eps, opening + "<\n");
    epsPutHex(eps, pixels.data(), pixels.size());
    epsPut(eps, ">" + maskedImageClosing(grid) + "grestore\n");
    return 1;
  }
  epsPut(eps, opening + kEpsPackedSource + maskedImageClosing(grid));
  epsPutPacked(eps, pixels.data(), pixels.size());
  epsPut(eps, "grestore\n");
  return 1;
}
