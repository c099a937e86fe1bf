// The first pages of real files, prepared as the view shows them: selecting
// everything and reading the selection's boxes never fails, every box lies
// on the page, and a selected clipping path brings its save levels in order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>

#include "core/base/error_status.h"
#include "core/geometry/rect.h"
#include "core/geometry/rect_overlap.h"
#include "core/objects/document_raii.h"
#include "doc/content/vis_flags.h"
#include "doc/model/document_raii.h"
#include "doc/page/page.h"
#include "doc/page/page_display.h"
#include "edit/engine/edit_prepare.h"
#include "edit/query/select_query.h"
#include "edit/select/select.h"
#include "edit/select/select_items_internal.h"
#include "edit/select/select_nodes_internal.h"
#include "edit_page_test.h"
#include "support/corpus_manifest.h"
#include "support/test_paths.h"

namespace folvo::test {
namespace {

constexpr int kPagesPerFile = 2;

struct Tally {
  int pages = 0;
  int items = 0;
  int clipPaths = 0;
  int clipGroups = 0;
};

// Files whose first pages draw past their MediaBox (images bleeding off the
// page, strips and frames wider than it, drawings placed partly above it),
// as mutool's trace of them shows: their boxes need only meet the page.
const std::set<std::string> kDrawPastThePage = {
    "normalized/pdfjs/image-rotated-black-white-ratio.pdf",
    "normalized/pdfjs/issue1453.pdf",
    "normalized/pdfjs/issue18036.pdf",
    "normalized/pdfjs/issue3458.pdf",
    "normalized/pdfjs/issue3694_reduced.pdf",
    "normalized/pdfjs/issue9940.pdf",
    "normalized/pdfjs/type4psfunc.pdf",
    "pdfjs/S2.pdf",
    "pdfjs/issue14200.pdf",
    "pdfjs/issue269_2.pdf",
    "pdfjs/issue6931_reduced.pdf",
    "pdfjs/xobject-image.pdf",
    "qpdf/pclm-in.pdf",
    "qpdf/uo-6.pdf",
};

// An item's box is a real, normalised box within the page: the MediaBox
// grown by the widest line its nodes draw (for the files above, a box that
// meets it).
void expectOnPage(const FPPage* page, SelectItem* item, bool drawsPast, const std::string& where) {
  float width = 0;
  selectForEachLeaf(item, [&](SelectItem* leaf) {
    if (leaf->node) width = std::max(width, fpVisGetLineWidth(leaf->node));
  });
  FPRect media = page->mediaBox;
  fpRectNormalise(&media);
  fpRectGrow(&media, width + 0.01f, width + 0.01f);
  const FPRect box = selectIsGroup(item) ? item->bounds : selectNodeBox(item->node);
  const bool finite = std::isfinite(box.left) && std::isfinite(box.right) && std::isfinite(box.bottom) &&
                      std::isfinite(box.top);
  FPRect common;
  const bool onPage = drawsPast ? fpRectIntersect(&common, &box, &media)
                                : box.left >= media.left && box.right <= media.right &&
                                      box.bottom >= media.bottom && box.top <= media.top;
  EXPECT_TRUE(finite && box.left <= box.right && box.bottom <= box.top && onPage)
      << where << ": [" << box.left << " " << box.bottom << " " << box.right << " " << box.top << "]";
}

// A selected clipping path alone gives its GSave, itself and its GRestore,
// in that order.
void expectSaveLevels(FPSelect* select, FPPage* page, VisObj* clip, const std::string& where) {
  fpSelectClear(select);
  ASSERT_EQ(fpSelectToggleObject(select, clip, page), 0) << where;
  int32_t count = 0;
  VisObj** nodes = fpSelectGetVisArray(select, page, &count, 1);
  if (!nodes) {
    EXPECT_EQ(trvGetError(), kErrOutOfRange) << where << ": " << trvGetErrorMsg();
    return;
  }
  EXPECT_EQ(count, 3) << where;
  if (count == 3) {
    EXPECT_EQ(nodes[0]->kind, kVisGSave) << where;
    EXPECT_EQ(nodes[1], clip) << where;
    EXPECT_EQ(nodes[2]->kind, kVisGRestore) << where;
  }
  std::free(nodes);
}

void checkPage(FPDoc* doc, int32_t index, const std::string& name, const std::string& out, Tally* tally) {
  const bool drawsPast = kDrawPastThePage.count(name) > 0;
  FPPage* page = fpDocGetPage(doc, index);
  if (!page) return;
  int error = 0;
  fpPageGetVisList(page, &error);
  fpEditPreparePage(doc, page, out.c_str());
  trvClearError();
  const std::string where = name + " page " + std::to_string(index + 1);
  FPSelect* select = doc->select;
  ASSERT_EQ(fpSelectAll(select, index), 0) << where << ": " << trvGetErrorMsg();
  ASSERT_NE(fpSelectGetBBox(select, index), nullptr) << where;
  FPQuad quad;
  FPRect box;
  fpSelectGetBoundsQuad(select, &quad, index, 1, &box);
  ++tally->pages;
  std::vector<VisObj*> clips;
  auto** slots = reinterpret_cast<SelectItem**>(select->selected->data);
  for (int32_t i = 0; i < selectSlotCount(select); ++i) {
    SelectItem* item = slots[i];
    if (!item) continue;
    ++tally->items;
    tally->clipGroups += item->kind == kSelectItemClipGroup;
    expectOnPage(page, item, drawsPast, where);
    if (!selectIsGroup(item) && selectIsClipPath(item->node) && clips.size() < 4) clips.push_back(item->node);
  }
  for (VisObj* clip : clips) expectSaveLevels(select, page, clip, where);
  tally->clipPaths += static_cast<int>(clips.size());
  fpSelectClear(select);
  fpPageRelease(page);
}

TEST(SelectCorpus, SelectingEverythingOnRealPages) {
  const auto files = classicPlainFiles();
  if (files.empty()) GTEST_SKIP() << "no corpus";
  EngineScope engine;
  ASSERT_EQ(engine.code(), 0);
  const std::filesystem::path dir = scratchDir("SelectCorpus");
  const std::string out = (dir / "prepare.raw").string();
  Tally tally;
  for (const CorpusFile& file : files) {
    OpenDocPtr doc(fpDocOpen(file.full().c_str()));
    if (!doc) continue;
    for (int32_t i = 0; i < doc->pageCount && i < kPagesPerFile; ++i) checkPage(doc.get(), i, file.path, out, &tally);
  }
  std::filesystem::remove_all(dir);
  EXPECT_GT(tally.pages, 100);
  EXPECT_GT(tally.items, 1000);
  EXPECT_GT(tally.clipPaths, 10) << "clipping paths met";
  EXPECT_GT(tally.clipGroups, 0) << "gradients met";
}

}  // namespace
}  // namespace folvo::test
