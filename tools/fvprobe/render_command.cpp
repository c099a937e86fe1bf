// fvprobe render: pages rendered into picture files, one line per page.
#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/base/error_status.h"
#include "doc/page/page.h"
#include "core/geometry/rect.h"
#include "core/geometry/rect_overlap.h"
#include "doc/page/page_boxes.h"
#include "doc/page/page_parse.h"
#include "fvprobe/commands.h"
#include "fvprobe/document_args.h"
#include "render/context/render_request.h"
#include "render/context/render_turned.h"
#include "render/files/pic_info.h"

namespace {

// Without --budget a page is drawn in about eight bands (each walks the
// whole display list again), none smaller than this.
constexpr int kBandsPerPage = 8;
constexpr int kSmallestBandKB = 500;
// As the page view draws text: anti-aliased up to 60 pixels, never greeked.
constexpr int kDefaultSmoothingLimit = 60;

struct NamedValue {
  const char* name;
  int value;
};

constexpr NamedValue kDevices[] = {{"rgb", kDeviceRGB},        {"rgb32", kDeviceRGB32},
                                   {"grey", kDeviceGrey},      {"dither", kDeviceDitheredGrey},
                                   {"mono", kDeviceMono},      {"cmyk", kDeviceCMYK}};
constexpr NamedValue kFormats[] = {{"png", kRenderFormatPNG},   {"bmp", kRenderFormatBMP}, {"tiff", kRenderFormatTIFF},
                                   {"jpeg", kRenderFormatJPEG}, {"raw", kRenderFormatRaw}};

template <std::size_t N>
bool lookUp(const NamedValue (&table)[N], const char* name, int* value) {
  for (const NamedValue& entry : table) {
    if (std::strcmp(entry.name, name) == 0) {
      *value = entry.value;
      return true;
    }
  }
  return false;
}

bool parseInRange(const char* text, int low, int high, int* value) {
  const char* end = text + std::strlen(text);
  auto [stop, error] = std::from_chars(text, end, *value);
  return error == std::errc() && stop == end && *value >= low && *value <= high;
}

bool parsePositive(const char* text, int* value) { return parseInRange(text, 1, INT_MAX, value); }

struct RenderArgs {
  const char* out = nullptr;
  int page = 0;  // from 1; 0: every page
  int dpi = 72;
  int device = kDeviceRGB;
  int format = kRenderFormatPNG;
  int budget = 0;  // KB; 0: chosen for each page (bandBudgetKB)
  int smooth = kDefaultSmoothingLimit;
  int greek = 0;
};

bool parseRenderArgs(const DocArgs& doc, RenderArgs* args) {
  std::vector<const char*> positional;
  const bool parsed = splitProbeOptions(doc.rest, &positional, [args](const char* word, const char* value) {
    return std::strcmp(word, "--page") == 0     ? parsePositive(value, &args->page)
           : std::strcmp(word, "--dpi") == 0    ? parsePositive(value, &args->dpi)
           : std::strcmp(word, "--budget") == 0 ? parsePositive(value, &args->budget)
           : std::strcmp(word, "--smooth") == 0 ? parseInRange(value, 0, 255, &args->smooth)
           : std::strcmp(word, "--greek") == 0  ? parseInRange(value, 0, 255, &args->greek)
           : std::strcmp(word, "--device") == 0 ? lookUp(kDevices, value, &args->device)
           : std::strcmp(word, "--format") == 0 ? lookUp(kFormats, value, &args->format)
                                                : false;
  });
  if (!parsed) return false;
  // FILE OUT, or FILE PAGE OUT.
  if (positional.size() == 2 && !args->page) {
    if (!parsePositive(positional[0], &args->page)) return false;
    positional.erase(positional.begin());
  }
  if (positional.size() != 1) return false;
  args->out = positional[0];
  return true;
}

// The output path of page `number`: the first "%d" of the pattern replaced
// by the number (the pattern is never used as a format).
std::string pagePath(const char* pattern, int number) {
  std::string path = pattern;
  std::size_t at = path.find("%d");
  if (at != std::string::npos) path.replace(at, 2, std::to_string(number));
  return path;
}

// An eighth of the page's pixels at three bytes each, at least
// kSmallestBandKB: a band's clip maps take two more bytes a pixel, so few
// bands keep the page's memory small and few walks keep it fast.
int bandBudgetKB(float width, float height) {
  double pageKB = double{width} * double{height} * 3 / 1024;
  return static_cast<int>(std::min<double>(INT_MAX, std::max<double>(kSmallestBandKB, pageKB / kBandsPerPage)));
}

// The part of the page that is shown: its crop box within its media box
// (the media box when they do not meet).
FPRect visibleArea(FPPage* page) {
  FPRect crop = *fpPageGetCropBox(page), media = *fpPageGetMediaBox(page);
  fpRectNormalise(&crop);
  fpRectNormalise(&media);
  FPRect visible = media;
  fpRectIntersect(&visible, &crop, &media);
  return visible;
}

int renderPage(FPDoc* doc, int index, const RenderArgs& args, const std::string& path, PicInfo* stream) {
  FPPage* page = fpDocGetPage(doc, index);
  char what[32];
  std::snprintf(what, sizeof what, "page %d", index + 1);
  if (!page) return probeFail(what);
  const FPRect area = visibleArea(page);
  RenderRequest request = {};
  request.document = doc;
  request.page = page;
  request.outputPath = path.c_str();
  request.formatLetter = stream ? kRenderFormatTIFFKeepOpen : args.format;
  request.imageStream = stream;
  request.colourDevice = static_cast<uint8_t>(args.device);
  request.jpegQuality = 85;
  request.dpi = args.dpi;
  request.area = &area;
  request.width = std::round((area.right - area.left) * args.dpi / 72.0f);
  request.height = std::round((area.top - area.bottom) * args.dpi / 72.0f);
  request.memoryBudget = args.budget ? args.budget : bandBudgetKB(request.width, request.height);
  request.smoothingLimit = static_cast<uint8_t>(args.smooth);
  request.greekingSize = static_cast<uint8_t>(args.greek);
  // Pictures show the page turned as it is shown; raw rows stay as drawn.
  const int rotation = args.format == kRenderFormatRaw ? 0 : fpPageGetRotation(page);
  int rc = ripRenderPageTurned(&request, rotation);
  const bool turned = rotation % 2 == 1;
  if (ripRenderWroteFile())
    std::printf("page %d: %.0fx%.0f %s complete=%s\n", index + 1, turned ? request.height : request.width,
                turned ? request.width : request.height, path.c_str(), fpPageIsComplete(page) ? "yes" : "no");
  std::fflush(stdout);
  int failed = rc ? probeFail(what) : 0;
  fpPageRelease(page);
  return failed;
}

}  // namespace

int probeRender(int argc, char** argv) {
  DocArgs docArgs;
  RenderArgs args;
  if (!parseDocArgs(argc, argv, &docArgs) || !parseRenderArgs(docArgs, &args)) return probeUsage();
  ProbeDocument doc(docArgs);
  if (doc.failed()) return doc.failed();
  int first = args.page ? args.page - 1 : 0;
  int last = args.page ? args.page - 1 : doc->pageCount - 1;
  if (first >= doc->pageCount) {
    trvSetError(kErrOutOfRange, "the document has %d pages", doc->pageCount);
    return probeFail(docArgs.file);
  }
  // Every page into one TIFF file unless the name asks for one file a page.
  bool oneTiff = args.format == kRenderFormatTIFF && first != last && !std::strstr(args.out, "%d");
  PicInfo* stream = oneTiff ? imageStreamCreate(kPicTIFF, args.out) : nullptr;
  if (oneTiff && !stream) return probeFail(args.out);
  int failed = 0;
  for (int index = first; index <= last; ++index) {
    int rc = renderPage(doc.get(), index, args, pagePath(args.out, index + 1), stream);
    if (rc && stream && trvGetError() != kErrNotAvailable) {
      stream->abort(stream);
      return rc;
    }
    failed = failed ? failed : rc;
  }
  if (stream && imageStreamFree(stream)) return probeFail(args.out);
  return failed;
}
