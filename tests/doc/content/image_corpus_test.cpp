// The first pages of real files: the image nodes a parse makes match the
// images poppler's pdfimages lists for the page, in count, size and colour
// space.
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <string>
#include <tuple>
#include <vector>

#include "core/objects/document_raii.h"
#include "core/base/error_status.h"
#include "doc/model/document_raii.h"
#include "doc/content/image.h"
#include "doc/page/page.h"
#include "doc/page/page_parse.h"
#include "support/corpus_manifest.h"
#include "support/pdfimages_oracle.h"
#include "support/shell.h"

namespace folvo::test {
namespace {

// Width, height and the colour space as pdfimages names it.
using Image = std::tuple<int, int, std::string>;
using Images = std::vector<Image>;

// The images and stencil masks pdfimages lists for the first page.
bool oracleImages(const CorpusFile& file, Images* images) {
  const auto listed = pdfimagesList(file.full(), 1, 1);
  if (!listed) return false;
  for (const ListedImage& image : *listed) images->emplace_back(image.width, image.height, image.colour);
  std::sort(images->begin(), images->end());
  return true;
}

std::string spaceName(const FPImageInfo& info) {
  if (info.imageMask) return "-";
  switch (info.colour.space) {
    case kSpaceDeviceGray:
    case kSpaceCalGray:
      return "gray";
    case kSpaceDeviceRGB:
    case kSpaceCalRGB:
      return "rgb";
    case kSpaceDeviceCMYK:
    case kSpaceCalCMYK:
      return "cmyk";
    case kSpaceLab:
      return "lab";
    case kSpaceICCBased:
      return "icc";
    case kSpaceSeparation:
      return "sep";
    case kSpaceDeviceN:
      return "devn";
    case kSpaceIndexed:
      return "index";
    default:
      return "?" + std::to_string(info.colour.space);
  }
}

Images parsedImages(FPPage* page) {
  Images found;
  for (VisObj* node = page->listHead.next; node; node = node->next) {
    if (node->kind != kVisImage && node->kind != kVisInlineImage) continue;
    const FPImageInfo* info = fpImageGetInfo(node);
    found.emplace_back(info->width, info->height, spaceName(*info));
  }
  std::sort(found.begin(), found.end());
  return found;
}

std::string describe(const Images& images) {
  std::string text;
  for (std::size_t i = 0; i < images.size() && i < 4; ++i) {
    const auto& [width, height, colour] = images[i];
    text += " " + std::to_string(width) + "x" + std::to_string(height) + " " + colour;
  }
  return images.size() > 4 ? text + " ..." : text;
}

struct ImageTally {
  int withImages = 0;  // first pages where pdfimages lists images
  int complete = 0;    // ... read here to their end
  int matched = 0;     // ... with the same images
  std::vector<std::string> differing;
  std::vector<std::string> incomplete;
};

TEST(ImageCorpus, FirstPageImagesMatchTheOracle) {
  const auto files = classicPlainFiles(wholeCorpus());
  if (files.empty()) GTEST_SKIP() << "no corpus";
  if (!programAvailable("pdfimages")) GTEST_SKIP() << "no pdfimages";
  EngineScope engine;
  ASSERT_EQ(engine.code(), 0);
  ImageTally tally;
  for (const CorpusFile& file : files) {
    SCOPED_TRACE(file.path);
    Images expected;
    if (file.pages < 1 || !oracleImages(file, &expected) || expected.empty()) continue;
    ++tally.withImages;
    OpenDocPtr doc(fpDocOpen(file.full().c_str()));
    FPPage* page = doc ? fpDocGetPage(doc.get(), 0) : nullptr;
    if (!page) continue;
    // A page without /Contents stays unparsed: it has no images of its own.
    int rc = fpPageParse(page);
    if (rc != 0 || page->incomplete) {
      tally.incomplete.push_back(file.path + ": " + std::to_string(rc) + " " + trvGetErrorMsg());
      continue;
    }
    ++tally.complete;
    Images found = parsedImages(page);
    if (found == expected) {
      ++tally.matched;
    } else {
      tally.differing.push_back(file.path + ": here" + describe(found) + "; pdfimages" + describe(expected));
    }
  }
  std::string differing;
  for (const std::string& text : tally.differing) differing += "\n  differing " + text;
  for (const std::string& text : tally.incomplete) differing += "\n  incomplete " + text;
  std::cout << "[ image corpus ] first pages with images: " << tally.withImages << ", read to their end: "
            << tally.complete << ", matching: " << tally.matched << differing << "\n";
  ASSERT_GT(tally.complete, 0);
  EXPECT_GE(tally.matched * 10, tally.complete * 9);
}

}  // namespace
}  // namespace folvo::test
