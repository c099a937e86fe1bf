// fvprobe picture: an area of a page (a render zone) written as a picture
// file, or as EPS.
#include <cstdio>
#include <cstring>
#include <string>

#include "core/geometry/rect.h"
#include "doc/page/page.h"
#include "doc/page/page_boxes.h"
#include "fvprobe/commands.h"
#include "fvprobe/document_args.h"
#include "render/eps/eps_picture.h"
#include "render/eps/eps_write.h"

namespace {

struct PictureFormat {
  const char* name;
  uint32_t option;
};

constexpr PictureFormat kPictureFormats[] = {
    {"png", kPicturePNG}, {"jpeg", kPictureJPEG}, {"tiff", kPictureTIFF}, {"bmp", kPictureBMP}, {"eps", kPictureEPS}};
// The colour formats of a picture style, by the names the render command
// gives its devices.
constexpr const char* kColourNames[] = {"mono", "dither", "grey", "rgb", "cmyk"};

// What the options leave behind. Page 0 means none was given, which readPictureArgs refuses, and
// `colour` counts from 1 along kColourNames, so the default 4 is rgb.
struct PictureArgs {
  const char* out = nullptr;
  int32_t page = 0;
  float zone[4] = {};
  uint32_t option = kPicturePNG;
  int colour = 4;
};

bool readFormat(const char* value, PictureArgs* args) {
  for (const PictureFormat& format : kPictureFormats) {
    // The value is null when the option was the last word, so it is tested before the comparison.
    if (value && std::strcmp(format.name, value) == 0) {
      args->option = format.option;
      return true;
    }
  }
  return false;
}

bool readColour(const char* value, PictureArgs* args) {
  for (int i = 0; i < 5; ++i) {
    if (value && std::strcmp(kColourNames[i], value) == 0) {
      args->colour = i + 1;
      return true;
    }
  }
  return false;
}

bool readPictureArgs(const std::vector<const char*>& words, PictureArgs* args) {
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string word = words[i];
    // The word after this one, or null at the end of the list.
    const char* value = i + 1 < words.size() ? words[i + 1] : nullptr;
    bool ok = true;
    // Each option reads its value here. The first word without dashes becomes the output path; a
    // second one falls through to the refusal, as does an unknown option.
    if (word == "--page") ok = readProbeNumber(value, &args->page) && args->page >= 1;
    else if (word == "--zone") ok = readProbeNumbers(value, 4, args->zone);
    else if (word == "--format") ok = readFormat(value, args);
    else if (word == "--colour") ok = readColour(value, args);
    else if (word.compare(0, 2, "--") != 0 && !args->out) args->out = words[i], --i;
    else ok = false;
    if (!ok) return false;
    // Steps over the option's value. The output path has none, so its branch moved `i` back by one
    // and this cancels that; at index 0 the unsigned value wraps round and back again, which is
    // well defined.
    ++i;
  }
  return args->out && args->page > 0;
}

}  // namespace

int probePicture(int argc, char** argv) {
  DocArgs docArgs;
  PictureArgs args;
  if (!parseDocArgs(argc, argv, &docArgs) || !readPictureArgs(docArgs.rest, &args)) return probeUsage();
  ProbeDocument doc(docArgs);
  if (doc.failed()) return doc.failed();
  FPPage* page = fpDocGetPage(doc.get(), args.page - 1);
  if (!page) return probeFail(docArgs.file);
  // An all-zero zone (an image box's empty rectangle) is the whole page.
  FPRect zone = {args.zone[3], args.zone[0], args.zone[1], args.zone[2]};
  if (zone.top == 0 && zone.left == 0 && zone.bottom == 0 && zone.right == 0) zone = *fpPageGetCropBox(page);
  // Comes after the choice of rectangle, so that a typed zone and a crop box both reach the export
  // with their sides in order.
  fpRectNormalise(&zone);
  int width = 0, height = 0, rc = 0;
  if (args.option == kPictureEPS) {
    // The zone's sides once the export has found it a page's area.
    rc = epsExportPageArea(page, &zone, nullptr, args.colour, 1, args.out);
    if (rc == 0) {
      // Adding a half before the cast rounds a positive size to the nearest whole: 594.6 gives 595
      // and 594.4 gives 594.
      width = static_cast<int>(zone.right - zone.left + 0.5f);
      height = static_cast<int>(zone.top - zone.bottom + 0.5f);
    }
  } else {
    rc = renderAreaToPicture(page, &zone, args.colour, args.option, 85, args.out, &width, &height);
  }
  // Released before the result is looked at, so a failed export lets go of the page too.
  fpPageRelease(page);
  if (rc) return probeFail(args.out);
  std::printf("page %d: %dx%d %s\n", args.page, width, height, args.out);
  return 0;
}
