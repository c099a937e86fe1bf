// fvprobe eps: an area of a page (or a picture with its clipping paths)
// written as a DOS EPS file, and the parts of the file in one line.
#include <cstdio>
#include <cstring>
#include <string>

#include "core/base/file_utils.h"
#include "core/geometry/rect.h"
#include "doc/page/page.h"
#include "doc/page/page_boxes.h"
#include "fvprobe/commands.h"
#include "fvprobe/document_args.h"
#include "render/eps/eps_picture.h"
#include "render/eps/eps_write.h"

namespace {

struct EpsArgs {
  const char* out = nullptr;
  // Zero means not given; pages count from 1 on the command line.
  int32_t page = 0;
  bool hasArea = false;
  // In the order typed, X0, Y0, X1, Y1, and read only when hasArea is set.
  float area[4] = {};
  bool clipPaths = false;
};

// Reads the words itself because --clip-paths takes no value, which splitProbeOptions would
// demand. Unknown options and a second output name are refused.
bool readEpsArgs(const std::vector<const char*>& words, EpsArgs* args) {
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string word = words[i];
    // Null after the last word. The number readers refuse null, so "--page" at the end fails
    // without a test of its own.
    const char* value = i + 1 < words.size() ? words[i + 1] : nullptr;
    if (word == "--page") {
      if (!readProbeNumber(value, &args->page) || args->page < 1) return false;
      ++i;
    } else if (word == "--area") {
      if (!readProbeNumbers(value, 4, args->area)) return false;
      args->hasArea = true;
      ++i;
    } else if (word == "--clip-paths") {
      args->clipPaths = true;
    } else if (word.compare(0, 2, "--") != 0 && !args->out) {
      args->out = words[i];
    } else {
      return false;
    }
  }
  return args->out && args->page > 0;
}

// The sizes the DOS EPS header gives: the TIFF's and the PostScript's.
bool headerSizes(const char* path, uint32_t* tiff, uint32_t* postScript) {
  FILE* file = trvFopen(path, "rb");
  if (!file) return false;
  uint8_t header[kEpsHeaderSize];
  const bool read = std::fread(header, 1, sizeof header, file) == sizeof header;
  // Closed before the result of the read is tested, so a short file does not leave it open.
  trvFclose(file);
  // Puts four bytes together with the lowest first: 80 01 00 00 in hexadecimal gives 384. Each
  // byte is widened before it is shifted, so the top one cannot overflow an int.
  auto little = [&](int at) {
    return uint32_t(header[at]) | uint32_t(header[at + 1]) << 8 | uint32_t(header[at + 2]) << 16 |
           uint32_t(header[at + 3]) << 24;
  };
  // Has to come before the first use of `little`, as a short read leaves part of the header unset.
  if (!read) return false;
  *postScript = little(8);
  *tiff = little(24);
  return true;
}

}  // namespace

int probeEps(int argc, char** argv) {
  DocArgs docArgs;
  EpsArgs args;
  if (!parseDocArgs(argc, argv, &docArgs) || !readEpsArgs(docArgs.rest, &args)) return probeUsage();
  ProbeDocument doc(docArgs);
  if (doc.failed()) return doc.failed();
  FPPage* page = fpDocGetPage(doc.get(), args.page - 1);
  if (!page) return probeFail(docArgs.file);
  // A copy, so the changes below do not touch the page's own crop box.
  FPRect area = *fpPageGetCropBox(page);
  // FPRect is filled top, left, bottom, right, unlike the typed order: 10,20,110,220 becomes 220,
  // 10, 20, 110.
  if (args.hasArea) area = {args.area[3], args.area[0], args.area[1], args.area[2]};
  fpRectNormalise(&area);
  // With clipping paths, `area` is also passed as the last argument, so the box printed at the end
  // is the one this call leaves there and may differ from the one asked for.
  int rc = args.clipPaths ? epsExportPagePicture(page, &area, nullptr, 4, args.out, &area)
                          : epsExportPageArea(page, &area, nullptr, 4, 1, args.out);
  // Released before rc is tested, so that failure and success both give the page back.
  fpPageRelease(page);
  if (rc) return probeFail(args.out);
  uint32_t tiff = 0, postScript = 0;
  // The sizes are read back from the finished file, so the printed line reports what was written
  // to disk.
  if (!headerSizes(args.out, &tiff, &postScript)) return probeFail(args.out);
  std::printf("page %d: %s %s tiff=%u postscript=%u\n", args.page, formatProbeBox(area).c_str(), args.out, tiff,
              postScript);
  return 0;
}
