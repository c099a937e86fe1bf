// Image nodes as PostScript images with hexadecimal data: samples of the
// device families as they stand, Lab converted to RGB, and single-component
// spaces that PostScript has no direct form for (Indexed, Separation,
// DeviceN, ICC without a device family) expanded through a palette of
// device colours. Sample data that ends early is padded with zeros to the
// size the image declares, so the image operator never reads on into the
// PostScript that follows.
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/base/error_status.h"
#include "core/base/trace.h"
#include "core/objects/object_access.h"
#include "doc/colour/colour_convert.h"
#include "doc/colour/colour_families.h"
#include "doc/colour/colour_space.h"
#include "doc/content/image.h"
#include "doc/content/image_data.h"
#include "render/eps/eps_internal.h"
#include "render/ops/image_source.h"

namespace {

constexpr std::size_t kHexBytesPerLine = 40;
constexpr char kHexDigits[] = "0123456789abcdef";
// Rows above this many bytes are refused (a damaged width).
constexpr uint64_t kMaxRowBytes = uint64_t{1} << 28;
// The longest string an interpreter is sure to hold: images inside glyph
// procedures and pattern cells, whose samples are a string, stay below it.
constexpr uint64_t kMaxStringBytes = 65535;

enum class SampleForm { Direct, Lab, Palette };

struct ImagePlan {
  SampleForm form = SampleForm::Direct;
  int family = 0;           // output colour space kind 1 to 3; 0 for a mask
  int inComponents = 1;
  int outComponents = 1;
  int inBits = 8;
  int outBits = 8;
  std::vector<uint8_t> palette;  // entries x outComponents bytes
};

int familyOfCount(int count) {
  return count == 1 ? kSpaceDeviceGray : count == 3 ? kSpaceDeviceRGB : count == 4 ? kSpaceDeviceCMYK : 0;
}

int directFamily(const FPColour& space) {
  switch (space.space) {
    case kSpaceDeviceGray:
    case kSpaceCalGray: return kSpaceDeviceGray;
    case kSpaceDeviceRGB:
    case kSpaceCalRGB: return kSpaceDeviceRGB;
    case kSpaceDeviceCMYK:
    case kSpaceCalCMYK: return kSpaceDeviceCMYK;
    case kSpaceICCBased: {
      const FPColour* base = space.base;
      if (base && base->space >= kSpaceDeviceGray && base->space <= kSpaceCalCMYK) return directFamily(*base);
      return base ? 0 : familyOfCount(space.count);
    }
    default: return 0;
  }
}

// The device colour of one palette entry, in `family` (0: its own).
FPColour paletteEntry(FPPage* page, const FPImageInfo& info, int index, int entries) {
  FPColour colour = info.colour;
  colour.count = 1;
  if (info.colour.space == kSpaceIndexed) {
    colour.comps[0] = static_cast<float>(index);
  } else {
    float low = 0, high = 1;
    if (info.decodeSet && info.decodeCount >= 2 && !fpImageDecodeInverts(&info, 0)) low = info.decode[0], high = info.decode[1];
    colour.comps[0] = low + (high - low) * static_cast<float>(index) / static_cast<float>(std::max(1, entries - 1));
  }
  FPColour device = {};
  if (fpColourToDevice(page, &device, &colour) != 0) trvClearError();
  return device;
}

// A palette of device colours for every sample value of a one-component
// image of at most 8 bits; false when the image has no such form.
bool buildPalette(FPPage* page, const FPImageInfo& info, ImagePlan* plan) {
  if (plan->inComponents != 1 || info.bitsPerComponent > 8) return false;
  const int entries = 1 << info.bitsPerComponent;
  std::vector<FPColour> devices;
  bool allGrey = true;
  for (int i = 0; i < entries; ++i) {
    devices.push_back(paletteEntry(page, info, i, entries));
    allGrey = allGrey && devices.back().space == kSpaceDeviceGray;
  }
  plan->family = allGrey ? kSpaceDeviceGray : kSpaceDeviceRGB;
  plan->outComponents = allGrey ? 1 : 3;
  for (FPColour& device : devices) {
    if (!allGrey) fpColourToRGB(&device, &device);
    for (int c = 0; c < plan->outComponents; ++c)
      plan->palette.push_back(static_cast<uint8_t>(std::lround(std::clamp(device.comps[c], 0.0f, 1.0f) * 255)));
  }
  plan->form = SampleForm::Palette;
  plan->outBits = 8;
  return true;
}

bool planImage(FPPage* page, const FPImageInfo& info, ImagePlan* plan) {
  plan->inBits = info.bitsPerComponent;
  if (info.imageMask) {
    plan->inBits = plan->outBits = 1;
    return true;
  }
  if (plan->inBits != 1 && plan->inBits != 2 && plan->inBits != 4 && plan->inBits != 8 && plan->inBits != 16) return false;
  plan->inComponents = info.colour.space == kSpaceIndexed ? 1 : std::max<int>(1, info.colour.count);
  plan->outBits = plan->inBits == 16 ? 8 : plan->inBits;
  if (info.colour.space == kSpaceLab && plan->inBits == 8 && plan->inComponents == 3) {
    plan->form = SampleForm::Lab;
    plan->family = kSpaceDeviceRGB;
    plan->outComponents = 3;
    return true;
  }
  plan->family = directFamily(info.colour);
  if (plan->family && plan->inComponents == (plan->family == kSpaceDeviceGray ? 1 : plan->family == kSpaceDeviceRGB ? 3 : 4)) {
    plan->outComponents = plan->inComponents;
    return true;
  }
  return buildPalette(page, info, plan);
}

// A row of palette indices (packed, most significant bit first) as the
// palette's device colours.
void expandPaletteRow(const ImagePlan& plan, const FPImageInfo& info, const uint8_t* in, std::vector<uint8_t>* out) {
  out->clear();
  const int bits = plan.inBits;
  const int mask = (1 << bits) - 1;
  for (std::size_t x = 0; x < static_cast<std::size_t>(info.width); ++x) {
    const std::size_t bit = x * static_cast<std::size_t>(bits);
    const int index = (in[bit / 8] >> (8 - bits - static_cast<int>(bit % 8))) & mask;
    const uint8_t* entry = &plan.palette[static_cast<std::size_t>(index * plan.outComponents)];
    out->insert(out->end(), entry, entry + plan.outComponents);
  }
}

// A row of samples of a device family as they stand, Lab as RGB, 16 bits
// cut to 8.
void convertDirectRow(const ImagePlan& plan, const FPImageInfo& info, const uint8_t* in, std::vector<uint8_t>* out) {
  out->clear();
  const std::size_t width = static_cast<std::size_t>(info.width);
  const std::size_t samples = width * static_cast<std::size_t>(plan.inComponents);
  if (plan.inBits == 16) {
    for (std::size_t s = 0; s < samples; ++s) out->push_back(in[2 * s]);
    return;
  }
  const std::size_t bytes = (samples * static_cast<std::size_t>(plan.inBits) + 7) / 8;
  out->assign(in, in + bytes);
  if (plan.form == SampleForm::Lab) convertLabtoRGB(out->data(), out->data(), width, info.colour.whitePoint);
}

using RowConverter = void (*)(const ImagePlan&, const FPImageInfo&, const uint8_t*, std::vector<uint8_t>*);

void appendHex(std::string* text, const std::vector<uint8_t>& bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    text->push_back(kHexDigits[bytes[i] >> 4]);
    text->push_back(kHexDigits[bytes[i] & 15]);
    if ((i + 1) % kHexBytesPerLine == 0 || i + 1 == bytes.size()) text->push_back('\n');
  }
}

void appendDecode(std::string* text, const ImagePlan& plan, const FPImageInfo& info) {
  *text += "/Decode [";
  const int pairs = plan.family ? plan.outComponents : 1;
  for (int c = 0; c < pairs; ++c) {
    const bool own = plan.form == SampleForm::Direct && info.decodeSet && info.decodeCount >= 2 * (c + 1) &&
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

// The image's own space is set inside its save: the colour in force
// afterwards is the one before it.
std::string imageHeader(const ImagePlan& plan, const FPImageInfo& info, const FPMatrix& matrix) {
  std::string text = "gsave\n";
  if (!info.imageMask) epsSetColourSpace(&text, plan.family);
  text += "[";
  const float m[6] = {matrix.a, matrix.b, matrix.c, matrix.d, matrix.e, matrix.f};
  for (float v : m) {
    epsAppendNumber(&text, v, 5);
    text += ' ';
  }
  text += "] concat\n<<\n/ImageType 1\n/Width " + std::to_string(info.width) + "\n/Height " +
          std::to_string(info.height) + "\n/BitsPerComponent " + std::to_string(plan.outBits) + "\n/ImageMatrix [" +
          std::to_string(info.width) + " 0 0 " + std::to_string(info.height) + " neg 0 " +
          std::to_string(info.height) + "]\n";
  appendDecode(&text, plan, info);
  return text;
}

// The samples read from the node's stream a row at a time, each row put in
// its output form by `convert`, as hexadecimal text; rows are padded with
// zeros where the data ends early.
int writeRows(EpsContext* eps, VisObj* node, const ImagePlan& plan, const FPImageInfo& info, FPStream* stream,
              RowConverter convert) {
  const uint64_t rowBytes = (uint64_t(info.width) * uint64_t(plan.inComponents) * uint64_t(plan.inBits) + 7) / 8;
  std::vector<uint8_t> row(static_cast<std::size_t>(rowBytes)), converted;
  bool ended = false;
  for (int32_t y = 0; y < info.height; ++y) {
    long got = ended ? 0 : imageSourceRead(node, stream, row.data(), static_cast<long>(rowBytes));
    if (got < static_cast<long>(rowBytes)) {
      ended = true;
      std::fill(row.begin() + std::max(0L, got), row.end(), uint8_t{0});
    }
    convert(plan, info, row.data(), &converted);
    std::string text;
    appendHex(&text, converted);
    epsPut(eps, text);
    if (eps->writeFailed) break;
  }
  if (ended) trvTrace("EPS: image samples end early; the rest written as zeros\n");
  return epsFlushError(eps);
}

// The samples of an image of a device family (or Lab) as hexadecimal text.
int epsWriteStreamHex(EpsContext* eps, VisObj* node, const ImagePlan& plan, const FPImageInfo& info, FPStream* stream) {
  return writeRows(eps, node, plan, info, stream, convertDirectRow);
}

// The samples of a paletted image (its indices) expanded through the
// palette, as hexadecimal text.
int getImageStreamData(EpsContext* eps, VisObj* node, const ImagePlan& plan, const FPImageInfo& info,
                       FPStream* stream) {
  return writeRows(eps, node, plan, info, stream, expandPaletteRow);
}

// The image dictionary, the samples and the image's save around them; the
// samples a string of the procedure inside one (currentfile would read
// where the procedure runs, not where it stands).
int writeImageBody(EpsContext* eps, VisObj* node, const ImagePlan& plan, const FPImageInfo& info, FPStream* stream,
                   const FPMatrix& matrix,
                   int (*samples)(EpsContext*, VisObj*, const ImagePlan&, const FPImageInfo&, FPStream*)) {
  const char* paint = info.imageMask ? ">> imagemask\n" : ">> image\n";
  int rc = 0;
  if (eps->nesting > 0) {
    epsPut(eps, imageHeader(plan, info, matrix) + "/DataSource <\n");
    rc = samples(eps, node, plan, info, stream);
    epsPut(eps, std::string(">\n") + paint + "grestore\n");
  } else {
    epsPut(eps, imageHeader(plan, info, matrix) + "/DataSource currentfile /ASCIIHexDecode filter\n" + paint);
    rc = samples(eps, node, plan, info, stream);
    epsPut(eps, ">\ngrestore\n");
  }
  return rc;
}

// An Indexed image, or one of a single-component space PostScript has no
// direct form for: its palette's device colours, 8 bits a component.
int epsWriteIndexedImage(EpsContext* eps, VisObj* node, const ImagePlan& plan, const FPImageInfo& info,
                         FPStream* stream, const FPMatrix& matrix) {
  return writeImageBody(eps, node, plan, info, stream, matrix, getImageStreamData);
}

}  // namespace

int epsWriteImage(EpsContext* eps, VisObj* node) {
  FPImageInfo* info = fpImageGetInfo(node);
  if (!info || info->width <= 0 || info->height <= 0) return 0;
  // Decoders that expand a whole image at once work within its samples.
  FPStream* key = fpObjGetStream(fpImageGetStreamObj(node));
  if (key) fpImageLimitDecoding(key, info);
  imageSourceClose(key);
  FPStream* stream = imageSourceOpen(node);
  ImagePlan plan;
  const bool planned = stream && planImage(eps->page, *info, &plan);
  const uint64_t rowBytes = (uint64_t(info->width) * uint64_t(plan.inComponents) * uint64_t(plan.inBits) + 7) / 8;
  const uint64_t outBytes =
      uint64_t(info->height) * ((uint64_t(info->width) * uint64_t(plan.outComponents) * uint64_t(plan.outBits) + 7) / 8);
  if (!planned || rowBytes > kMaxRowBytes || (eps->nesting > 0 && outBytes > kMaxStringBytes)) {
    // As the renderer leaves out an image it cannot draw.
    trvTrace("EPS: image of %d x %d left out (%s)\n", info->width, info->height, planned ? "row too long" : "no samples");
    imageSourceClose(stream);
    trvClearError();
    return 0;
  }
  int rc = info->imageMask ? epsUseColour(eps, &info->stencilColour) : 0;
  FPMatrix matrix = info->ctm;
  if (eps->clipPathMode) matrix = {float(info->width), 0, 0, float(info->height), 0, 0};
  if (rc == 0)
    rc = plan.form == SampleForm::Palette ? epsWriteIndexedImage(eps, node, plan, *info, stream, matrix)
                                          : writeImageBody(eps, node, plan, *info, stream, matrix, epsWriteStreamHex);
  imageSourceClose(stream);
  return rc ? rc : epsFlushError(eps);
}
