// fvprobe insert-image: a picture file put onto a page, fitted into an area
// or in place of an image, and the document saved.
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <string>
#include <vector>

#include "core/base/error_status.h"
#include "doc/page/page.h"
#include "doc/page/page_boxes.h"
#include "doc/page/page_parse.h"
#include "doc/write/save.h"
#include "edit/image/image_insert.h"
#include "fvprobe/commands.h"
#include "fvprobe/document_args.h"

namespace {

// Puts a picture file onto one page and saves the document to the given output path. The parser
// takes its own options out of the arguments, hands the remaining words to parseDocArgs and leaves
// the result in this struct. The run step then opens the document, parses the page, settles on an
// image to replace or an area to fill, inserts, saves and reports. The page has to be parsed
// before its node list is searched. A replacement point and an area share one array, so the two
// options exclude each other.
struct InsertArgs {
  DocArgs doc;
  int32_t page = 0;
  const char* image = nullptr;
  bool replace = false;
  bool area = false;
  float values[4] = {};  // the point to replace at, then the area
};

bool parse(int argc, char** argv, InsertArgs* args) {
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    const std::string word = argv[i];
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    if (word == "--page") {
      if (!readProbeNumber(value, &args->page)) return false;
      ++i;
    } else if (word == "--replace") {
      if (!readProbeNumbers(value, 2, args->values)) return false;
      args->replace = true;
      ++i;
    } else if (word == "--area") {
      if (!readProbeNumbers(value, 4, args->values)) return false;
      args->area = true;
      ++i;
    } else {
      rest.push_back(argv[i]);
    }
  }
  if (!parseDocArgs(static_cast<int>(rest.size()), rest.data(), &args->doc)) return false;
  // The two words left over are the output path and the picture file. A page still at 0 means none
  // was given.
  if (args->doc.rest.size() != 2 || args->page < 1 || (args->replace && args->area)) return false;
  args->image = args->doc.rest[1];
  return true;
}

// The topmost image node of the page whose box holds the point.
VisObj* imageAt(FPPage* page, float x, float y) {
  VisObj* found = nullptr;
  for (VisObj* node = page->listHead.next; node; node = node->next) {
    const FPRect& b = node->bbox;
    // A box may have its edges swapped, hence min and max: left 50 and right 10 still hold x = 30.
    // Points on an edge count as inside, and a later hit overwrites an earlier one.
    if (node->kind == kVisImage && x >= std::min(b.left, b.right) && x <= std::max(b.left, b.right) &&
        y >= std::min(b.bottom, b.top) && y <= std::max(b.bottom, b.top))
      found = node;
  }
  return found;
}

int run(const InsertArgs& args) {
  ProbeDocument doc(args.doc);
  if (doc.failed()) return doc.failed();
  const int32_t index = args.page - 1;
  FPPage* page = fpDocGetPage(doc.get(), index);
  if (!page || fpPageParse(page) != 0) return probeFail("page");
  VisObj* replaced = args.replace ? imageAt(page, args.values[0], args.values[1]) : nullptr;
  if (args.replace && !replaced) {
    std::fprintf(stderr, "fvprobe: insert-image: no image at that point\n");
    return 1;
  }
  const float* v = args.values;
  // The option gives left, bottom, right, top, while FPRect starts with the top: 10,20,110,220
  // becomes top 220, left 10, bottom 20, right 110.
  const FPRect area = args.area ? FPRect{v[3], v[0], v[1], v[2]} : *fpPageGetCropBox(page);
  FPRect redraw{};
  VisObj* node = nullptr;
  const int rc = fpDocInsertImageFile(doc.get(), args.image, &redraw, replaced, index, &area, &node);
  // Released before the result is tested, so a failed insertion lets go of the page too.
  fpPageRelease(page);
  if (rc != 0) return probeFail("insert-image");
  const FPImageInfo& info = fpVisImage(node)->info;
  const char* out = args.doc.rest[0];
  if (fpDocSave(out, doc.get(), 0, 0, 0) != 0) return probeFail(out);
  std::printf("image: %dx%d %s\n", info.width, info.height, formatProbeBox(node->bbox).c_str());
  return 0;
}

}  // namespace

int probeInsertImage(int argc, char** argv) {
  InsertArgs args;
  if (!parse(argc, argv, &args)) return probeUsage();
  return run(args);
}
