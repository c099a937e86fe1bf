// The picture items of real pages against poppler's pdfimages: on each of
// the first pages of the corpus sample's files, the same number of
// pictures with the same sizes in samples as pdfimages lists images and
// stencil masks for the page.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "analysis/items/ditem.h"
#include "analysis/pictures/pictures.h"
#include "analysis_fixture.h"
#include "core/base/error_status.h"
#include "support/corpus_manifest.h"
#include "support/pdfimages_oracle.h"
#include "support/shell.h"

namespace folvo::test {
namespace {

// Compares the picture sizes found on corpus pages with those pdfimages lists, looking at no more
// than this many pages of each file. For each file the listing is read first and keyed by page
// number, then every page's pictures are collected and both sets are sorted and compared.
// Differences are gathered across all files and reported together at the end, so one bad page does
// not hide the rest. Known exceptions are looked up by file path and page number.
constexpr int kCorpusPages = 2;

using Sizes = std::vector<std::pair<int, int>>;

// Sizes of the images and stencil masks pdfimages lists, by page from 1.
bool listedImages(const CorpusFile& file, int last, std::map<int, Sizes>* pages) {
  const auto listed = pdfimagesList(file.full(), 1, last);
  // A failed listing returns false and leaves the map untouched, so the caller can skip the file
  // instead of taking its pages for empty ones.
  if (!listed) return false;
  for (const ListedImage& image : *listed) (*pages)[image.page].emplace_back(image.width, image.height);
  return true;
}

Sizes pictureSizes(TRVPage* page, int* error) {
  int32_t count = 0;
  // Only the returned array is released with free, not the items it points to. A negative count
  // signals failure; the loop below then does nothing and the sizes stay empty.
  std::unique_ptr<DItem*, decltype(&std::free)> items(trvPageGetImages(page, kAnyZone, &count, 1, 1), &std::free);
  *error = count < 0 ? trvGetError() : 0;
  Sizes sizes;
  for (int32_t i = 0; i < count; ++i)
    if (!(items.get()[i]->picture.zoneFlags & kPictureRenderZone))
      sizes.emplace_back(items.get()[i]->picture.image->width, items.get()[i]->picture.image->height);
  return sizes;
}

std::string sizesText(const Sizes& sizes) {
  std::string text;
  // Writes out at most four sizes, to keep the report readable for pages with many images.
  for (std::size_t i = 0; i < sizes.size() && i < 4; ++i)
    text += " " + std::to_string(sizes[i].first) + "x" + std::to_string(sizes[i].second);
  return sizes.size() > 4 ? text + " ..." : text;
}

// Pages whose pictures differ for a known reason.
const char kMaskGroups[] =
    "images drawn only inside luminosity soft-mask groups (ExtGState /SMask /G): they shape the page's "
    "transparency, the display list keeps no image node for them, pdfimages lists them";
const char kHiddenLayerImages[] =
    "optional content that the default configuration hides: the display list keeps the hidden layers, "
    "pdfimages lists only what is shown";
// The keys must equal the name built in the test: the file's path, " page " and the number counted
// from 1. An exempt page passes whatever sizes are found on it.
const std::map<std::string, const char*> kPictureExempt = {
    {"normalized/pdfjs/issue18032.pdf page 1", kMaskGroups},
    {"normalized/pdfjs/issue7891_bc1.pdf page 1", kMaskGroups},
    {"pdfjs/issue14297.pdf page 1", kMaskGroups},
    {"pdfjs/issue269_2.pdf page 1", kHiddenLayerImages},
};

class PictureCorpusTest : public AnalysisTest {};

TEST_F(PictureCorpusTest, PicturesMatchPdfimages) {
  const auto files = classicPlainFiles();
  if (files.empty()) GTEST_SKIP() << "no corpus";
  if (!programAvailable("pdfimages")) GTEST_SKIP() << "pdfimages is not installed";
  int pagesWithImages = 0;
  std::vector<std::string> differing;
  for (const CorpusFile& file : files) {
    doc_.reset(trvDocCreate(file.full().c_str(), 0, nullptr));
    if (!doc_) continue;
    const int count = std::min<int>(trvDocGetPageCount(doc_.get()), kCorpusPages);
    std::map<int, Sizes> listed;
    if (count < 1 || !listedImages(file, count, &listed)) continue;
    for (int index = 0; index < count; ++index) {
      // The listing counts pages from 1 and the layout document from 0. Indexing the map gives an
      // empty list for a page pdfimages did not mention.
      Sizes expected = listed[index + 1];
      TRVPage* page = trvDocGetPage(doc_.get(), index);
      if (!page) continue;
      int error = 0;
      Sizes found = pictureSizes(page, &error);
      const std::string name = file.path + " page " + std::to_string(index + 1);
      if (expected.empty() && found.empty()) continue;
      // Counted before the comparison, so exempt and differing pages are included.
      ++pagesWithImages;
      // The two sides may list images in different orders, so only the sizes and how often each
      // occurs are compared.
      std::sort(expected.begin(), expected.end());
      std::sort(found.begin(), found.end());
      if (found == expected || kPictureExempt.count(name)) continue;
      differing.push_back(name + ": here" + sizesText(found) + (error ? " (error " + std::to_string(error) + ")" : "") +
                          "; pdfimages" + sizesText(expected));
    }
    doc_.reset();
  }
  std::string report;
  for (const std::string& text : differing) report += "\n  " + text;
  std::cout << "[ pictures ] pages with images: " << pagesWithImages << report << "\n";
  // Guards against a run that passes because no page was compared.
  EXPECT_GT(pagesWithImages, 0);
  EXPECT_TRUE(differing.empty()) << differing.size() << " pages differ" << report;
}

}  // namespace
}  // namespace folvo::test
