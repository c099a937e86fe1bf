// folvo_compare_ink FILE DIR: the ink of every text page of FILE, as the
// probe rendered it into DIR/f-<page>.raw (grey rows) and pdftoppm into
// DIR/p-<page>.pgm, compared as the rendering tests compare the corpus.
// Prints the pages that differ (with what differs) and a summary line:
// `<file>: pages=<n> compared=<n> agree=<n> left_out=<n> differing=<pages or none>`.
// `folvo_compare_ink --poppler-options` prints pdftoppm's options.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/base/engine_settings.h"
#include "core/base/error_status.h"
#include "core/objects/document_raii.h"
#include "doc/model/doc_engine.h"
#include "doc/model/document_raii.h"
#include "doc/page/page_boxes.h"
#include "support/ink_compare.h"
#include "support/pnm.h"
#include "support/text_pages/text_page_filter.h"

namespace {

namespace fs = std::filesystem;
using folvo::test::Picture;

// The probe's raw grey rows of a page whose crop box is `crop`, as wide and
// tall as the probe makes them; width 0 when the file is missing or short.
Picture probePicture(const fs::path& path, const FPRect& crop) {
  Picture picture{static_cast<int>(std::round(std::fabs(crop.right - crop.left) * folvo::test::kTextInkDpi / 72.0f)),
                  static_cast<int>(std::round(std::fabs(crop.top - crop.bottom) * folvo::test::kTextInkDpi / 72.0f)),
                  1, 8, {}, ""};
  std::ifstream in(path, std::ios::binary);
  picture.samples.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (picture.samples.size() != static_cast<std::size_t>(picture.width) * picture.height) picture.width = 0;
  return picture;
}

// pdftoppm numbers its files with as many digits as the page count has.
fs::path popplerPath(const fs::path& dir, int number, int pageCount) {
  int digits = static_cast<int>(std::to_string(pageCount).size());
  char name[32];
  std::snprintf(name, sizeof name, "p-%0*d.pgm", digits, number);
  return dir / name;
}

// What differs on page `index` (from 0), empty when it agrees; "left out"
// when the page is not one the comparison holds to.
std::string comparePage(FPDoc* doc, int index, const fs::path& dir) {
  FPPage* page = fpDocGetPage(doc, index);
  if (!page) return "left out";
  std::string why = "left out";
  if (folvo::test::textPageToCompare(page)) {
    std::string name = "f-";
    name.append(std::to_string(index + 1)).append(".raw");
    Picture ours = probePicture(dir / name, *fpPageGetCropBox(page));
    folvo::test::Pnm pnm = folvo::test::readPnm(popplerPath(dir, index + 1, doc->pageCount));
    if (ours.width == 0)
      why = "no picture of ours";
    else if (pnm.width == 0)
      why = "no picture of poppler's";
    else
      why = folvo::test::compareInk(ours, folvo::test::popplerPicture(pnm, ours.width, ours.height),
                                    folvo::test::kTextInkTolerance);
  }
  trvClearError();
  fpPageRelease(page);
  return why;
}

int compareDocument(const char* file, const fs::path& dir) {
  folvo::OpenDocPtr doc(fpDocOpen(file));
  if (!doc) {
    std::fprintf(stderr, "%s: %s\n", file, trvGetErrorMsg());
    return 1;
  }
  int compared = 0, agreeing = 0, leftOut = 0;
  std::string differing;
  for (int index = 0; index < doc->pageCount; ++index) {
    std::string why = comparePage(doc.get(), index, dir);
    if (why == "left out") {
      ++leftOut;
      continue;
    }
    ++compared;
    if (why.empty()) {
      ++agreeing;
      continue;
    }
    differing.append(" ").append(std::to_string(index + 1));
    std::printf("  page %d: %s\n", index + 1, why.c_str());
  }
  std::printf("%s: pages=%d compared=%d agree=%d left_out=%d differing=%s\n", fs::path(file).filename().c_str(),
              doc->pageCount, compared, agreeing, leftOut, differing.empty() ? "none" : differing.c_str() + 1);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--poppler-options") == 0) {
    std::printf("%s\n", folvo::test::kPopplerTextOptions);
    return 0;
  }
  if (argc != 3) {
    std::fprintf(stderr, "usage: folvo_compare_ink FILE DIR | folvo_compare_ink --poppler-options\n");
    return 2;
  }
  if (fpDocAddEngineParts() != 0) return 1;
  folvo::EngineScope engine;
  if (engine.code() != 0) {
    std::fprintf(stderr, "the engine did not start: %s\n", trvGetErrorMsg());
    return 1;
  }
  return compareDocument(argv[1], argv[2]);
}
