// Real first pages, everything on them selected and moved by one inch, then
// the move undone: the saved text moves by exactly that inch, and the undone
// page draws as the same page moved by nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "core/base/error_status.h"
#include "core/geometry/rect.h"
#include "doc/content/vis_flags.h"
#include "doc/page/page.h"
#include "doc/page/page_display.h"
#include "doc/page/page_state.h"
#include "doc/write/save.h"
#include "edit/arrange/select_arrange.h"
#include "edit/engine/edit_prepare.h"
#include "edit/graphic/select_graphic.h"
#include "edit/query/select_query.h"
#include "edit/select/select.h"
#include "edit/undo/undo.h"
#include "edit_page_test.h"
#include "render/view/memory_bitmap.h"
#include "doc/save_test_support.h"
#include "support/corpus_manifest.h"
#include "support/page_oracle.h"
#include "support/text_oracle.h"

namespace folvo::test {
namespace {

constexpr int kObjEditShards = 6;
constexpr float kInch = 72;
constexpr float kShiftSlack = 0.05f;
// Both sides are written from display lists by the same writer, in squares
// of a third of an inch at 72 dpi. Undo moves back by the inverse matrix, so
// a coordinate may come back a float's last bit off (190.79999 for 190.8),
// which can put a glyph edge on the next pixel: up to 4% of a square may
// differ, less than a line of one pixel lost across it.
const RegionTolerance kUndoneTolerance = {24, 48, 40};
// Hidden objects are written as they stand, so the saved page draws as the
// page saved unchanged, pixel for pixel.
const RegionTolerance kSameWriting = {24, 0, 0};

// Pages whose text pdftotext reads partly from annotations that are no
// objects of the page (free text, multimedia and field appearances of
// their own): those words stay where they are. Their pictures are
// compared all the same.
const std::set<std::string> kAnnotationText = {
    "normalized/pdfjs/bug1811510.pdf",
    "pdfjs/multimedia_annotations.pdf",
    "pdfjs/tracemonkey_with_annotations.pdf",
    "pypdf/012-libreoffice-form/libreoffice-form.pdf",
    "qpdf/form-no-need-appearances-filled.pdf",
};

struct Outcome {
  bool edited = false;
  std::string failure;
  int rotation = 0;
  float width = 0;  // of the crop box
};

class ObjEditCorpusTest : public EditPageTest, public testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    EditPageTest::SetUp();
    if (corpusDir().empty()) GTEST_SKIP() << "no corpus on this machine";
    if (!pageOraclesAvailable()) GTEST_SKIP() << "needs poppler's tools and qpdf";
  }

  // Opens the file's first page read whole; null when it is not.
  FPPage* firstPage(OpenDocPtr* doc, const CorpusFile& file) {
    trvClearError();
    doc->reset(fpDocOpen(file.full().c_str()));
    if (!*doc || (*doc)->pageCount < 1) return nullptr;
    FPPage* first = fpDocGetPage(doc->get(), 0);
    int error = 0;
    if (first) fpPageGetVisList(first, &error);
    if (first && (error || first->incomplete || !first->parsed)) {
      fpPageRelease(first);
      return nullptr;
    }
    return first;
  }

  // Everything moved by `dx` and saved as `moved`; then, with `undone`, the
  // move undone and saved there. Not edited when the page has nothing to
  // move.
  Outcome moveAndUndo(const CorpusFile& file, float dx, const std::filesystem::path& moved,
                      const std::filesystem::path* undone) {
    Outcome outcome;
    OpenDocPtr doc;
    FPPage* first = firstPage(&doc, file);
    if (!first) return outcome;
    fpEditPreparePage(doc.get(), first, (dir_ / "prepare.raw").c_str());
    trvClearError();
    FPSelect* selection = doc->select;
    // Everything that meets the page, text included.
    FPRect page = first->mediaBox;
    fpRectNormalise(&page);
    if (fpSelectByRect(selection, 0, &page, 1) != 0 || fpSelectCount(selection) == 0) {
      fpPageRelease(first);
      return outcome;
    }
    const FPRect from = *fpSelectGetBBox(selection, 0);
    const FPRect to = {from.top, from.left + dx, from.bottom, from.right + dx};
    outcome.edited = true;
    outcome.rotation = first->rotation;
    outcome.width = std::fabs(first->cropBox.right - first->cropBox.left);
    if (fpSelectMove(selection, &from, &to, 0, 1) != 0) outcome.failure = std::string("move: ") + trvGetErrorMsg();
    if (outcome.failure.empty() && fpDocSave(moved.c_str(), doc.get(), 0, 0, 0) != 0)
      outcome.failure = std::string("save moved: ") + trvGetErrorMsg();
    if (!undone) {
      fpPageRelease(first);
      return outcome;
    }
    fpSelectClear(selection);
    FPUndoInfo* info = outcome.failure.empty() ? fpSelectUndoStep(selection) : nullptr;
    if (outcome.failure.empty() && !info) outcome.failure = std::string("undo: ") + trvGetErrorMsg();
    fpUndoInfoFree(info);
    if (outcome.failure.empty() && fpDocSave(undone->c_str(), doc.get(), 0, 0, 0) != 0)
      outcome.failure = std::string("save undone: ") + trvGetErrorMsg();
    fpPageRelease(first);
    return outcome;
  }

  // Everything copied, then pasted twice: the copy's file is sound, and each
  // paste is a copy of its own centred on its target, the first left where
  // it went by the second.
  void copyAndPasteTwice(const CorpusFile& file) {
    OpenDocPtr doc;
    FPPage* first = preparedPage(&doc, file);
    if (!first) return;
    FPSelect* selection = doc->select;
    const FPRect media = selectMedia(first, selection);
    char copied[kSelectCopyPathSize];
    if (fpSelectCount(selection) == 0) return fpPageRelease(first);
    ASSERT_EQ(fpSelectCopy(selection, 0, copied), 0) << file.path << ": " << trvGetErrorMsg();
    EXPECT_TRUE(qpdfChecks(copied)) << file.path;
    const float middle = (media.left + media.right) / 2;
    const FPRect targets[2] = {{media.top, media.left, media.bottom, middle}, {media.top, middle, media.bottom, media.right}};
    std::vector<size_t> counts = {nodes(first).size()};
    FPRect firstBox = {};
    for (const FPRect& target : targets) {
      FPRect out = {};
      ASSERT_EQ(fpSelectPaste(selection, 0, nullptr, &target, &out, 0), 0) << file.path << ": " << trvGetErrorMsg();
      EXPECT_NEAR((out.left + out.right) / 2, (target.left + target.right) / 2, 0.01) << file.path;
      EXPECT_NEAR((out.top + out.bottom) / 2, (target.top + target.bottom) / 2, 0.01) << file.path;
      if (counts.size() == 1) firstBox = out;
      counts.push_back(nodes(first).size());
    }
    EXPECT_EQ(counts[2] - counts[1], counts[1] - counts[0]) << file.path << ": two copies alike";
    EXPECT_GT(counts[1], counts[0]) << file.path;
    fpSelectClear(selection);
    FPUndoInfo* info = fpSelectUndoStep(selection);
    ASSERT_NE(info, nullptr) << file.path << ": " << trvGetErrorMsg();
    fpUndoInfoFree(info);
    EXPECT_EQ(nodes(first).size(), counts[1]) << file.path << ": the second paste leaves alone";
    fpPageRelease(first);
  }

  // Opens the file's first page read whole, prepared as shown; null when
  // it is not read whole.
  FPPage* preparedPage(OpenDocPtr* doc, const CorpusFile& file) {
    FPPage* first = firstPage(doc, file);
    if (first) fpEditPreparePage(doc->get(), first, (dir_ / "prepare.raw").c_str());
    return first;
  }

  // Selects everything that meets the page's media box, text included
  // (nothing when the selection fails); the box.
  static FPRect selectMedia(FPPage* page, FPSelect* selection) {
    FPRect media = page->mediaBox;
    fpRectNormalise(&media);
    if (fpSelectByRect(selection, 0, &media, 1) != 0) fpSelectClear(selection);
    return media;
  }

  // Everything hidden: the page draws nothing, yet the saved file keeps
  // and draws it all (hiding is the editor's view of the page, not an
  // edit of its content). `shown` receives the page saved just before,
  // written from the same display list.
  void hideAndSave(const CorpusFile& file, const std::filesystem::path& shown, const std::filesystem::path& hidden) {
    OpenDocPtr doc;
    FPPage* first = preparedPage(&doc, file);
    if (!first) return;
    FPSelect* selection = doc->select;
    // Locked objects cannot be selected, and a page too large for a memory
    // picture cannot be looked at here.
    if (hasLocked(first)) return fpPageRelease(first);
    selectMedia(first, selection);
    if (fpSelectCount(selection) == 0 || inkedPixels(first) <= 0) return fpPageRelease(first);
    fpPageSetModified(first);
    // Where the writer cannot write the page, its own tests judge it.
    if (fpDocSave(shown.c_str(), doc.get(), 0, 0, 0) != 0) return fpPageRelease(first);
    ASSERT_EQ(fpSelectHide(selection, 0), 0) << file.path << ": " << trvGetErrorMsg();
    EXPECT_EQ(inkedPixels(first), 0) << file.path << ": a hidden object was drawn";
    EXPECT_EQ(fpDocSave(hidden.c_str(), doc.get(), 0, 0, 0), 0) << file.path << ": " << trvGetErrorMsg();
    fpPageRelease(first);
  }

  static bool hasLocked(FPPage* page) {
    for (VisObj* node = page->listHead.next; node; node = node->next)
      if (fpVisIsLocked(node)) return true;
    return false;
  }

  // Pixels our renderer inks on the crop box; -1 when it cannot draw it.
  static int64_t inkedPixels(FPPage* page) {
    FPRect crop = page->cropBox;
    fpRectNormalise(&crop);
    uint8_t* pixels = ripDisplayListToMem(page, page->listHead.next, nullptr, &crop);
    if (!pixels) return -1;
    // The bitmap's size rule: rounded edges, at least one pixel each way.
    const int64_t width = std::max<int64_t>(std::labs(std::lround(crop.right) - std::lround(crop.left)), 1);
    const int64_t height = std::max<int64_t>(std::labs(std::lround(crop.top) - std::lround(crop.bottom)), 1);
    int64_t inked = 0;
    for (int64_t i = 0; i < width * height; ++i)
      inked += (pixels[4 * i] & pixels[4 * i + 1] & pixels[4 * i + 2]) != 0xFF;
    std::free(pixels);
    return inked;
  }

  static std::vector<VisObj*> nodes(FPPage* page) {
    std::vector<VisObj*> all;
    for (VisObj* node = page->listHead.next; node; node = node->next) all.push_back(node);
    return all;
  }

  void checkFile(const CorpusFile& file, int* edited) {
    const auto work = dir_ / "file";
    std::filesystem::remove_all(work);
    std::filesystem::create_directories(work);
    const auto moved = work / "moved.pdf", undone = work / "undone.pdf", unedited = work / "unedited.pdf";
    // The reference goes through the same edit by nothing, so that both
    // sides are written alike (a form whose nodes moved is written anew).
    const Outcome reference = moveAndUndo(file, 0, unedited, nullptr);
    if (!reference.edited || !reference.failure.empty()) return;  // the writer's own tests judge that
    const Outcome outcome = moveAndUndo(file, kInch, moved, &undone);
    ASSERT_EQ(outcome.failure, "") << file.path;
    ++*edited;
    if (outcome.rotation == 0 && !kAnnotationText.count(file.path)) expectTextShifted(file, unedited, moved, outcome.width);
    ASSERT_TRUE(renderPages(unedited, work / "in", 72, 1)) << file.path;
    ASSERT_TRUE(renderPages(undone, work / "out", 72, 1)) << file.path;
    EXPECT_EQ(compareRenderedPages(work, kUndoneTolerance), "") << file.path;
  }

  // Every word of the unedited upright page that still lies on the page an
  // inch to the right stands there in the moved one.
  void expectTextShifted(const CorpusFile& file, const std::filesystem::path& unedited,
                         const std::filesystem::path& moved, float width) {
    const auto before = pdftotextWords(unedited, 1, 1);
    const auto after = pdftotextWords(moved, 1, 1);
    if (!before || !after || before->empty()) return;
    ASSERT_FALSE(after->empty()) << file.path;
    int missing = 0;
    std::string first;
    for (const OracleWord& word : before->front()) {
      if (word.xMax + kInch > width - 1) continue;
      bool found = false;
      for (const OracleWord& other : after->front())
        found = found || (other.text == word.text && std::fabs(other.xMin - word.xMin - kInch) < kShiftSlack &&
                          std::fabs(other.yMin - word.yMin) < kShiftSlack);
      if (!found && missing++ == 0) first = word.text;
    }
    EXPECT_EQ(missing, 0) << file.path << ": \"" << first << "\" and others did not move by an inch";
  }
};

TEST_P(ObjEditCorpusTest, MovingEverythingAnInchAndBack) {
  int index = 0, edited = 0;
  for (const CorpusFile& file : classicPlainFiles()) {
    if (index++ % kObjEditShards != GetParam()) continue;
    checkFile(file, &edited);
  }
  EXPECT_GT(edited, 0);
}

TEST_P(ObjEditCorpusTest, CopyingEverythingAndPastingItTwice) {
  int index = 0;
  for (const CorpusFile& file : classicPlainFiles()) {
    if (index++ % kObjEditShards != GetParam()) continue;
    // The copy writes the page from its display list: where the writer
    // cannot, its own tests judge it.
    const Outcome written = moveAndUndo(file, 0, dir_ / "written.pdf", nullptr);
    if (written.edited && written.failure.empty()) copyAndPasteTwice(file);
  }
}

TEST_P(ObjEditCorpusTest, HiddenObjectsAreNotDrawnButAreSaved) {
  int index = 0, checked = 0;
  for (const CorpusFile& file : classicPlainFiles()) {
    if (index++ % kObjEditShards != GetParam()) continue;
    const auto work = dir_ / "file";
    std::filesystem::remove_all(work);
    std::filesystem::create_directories(work);
    hideAndSave(file, work / "shown.pdf", work / "hidden.pdf");
    if (!std::filesystem::exists(work / "hidden.pdf")) continue;
    ++checked;
    ASSERT_TRUE(renderPages(work / "shown.pdf", work / "in", 72, 1)) << file.path;
    ASSERT_TRUE(renderPages(work / "hidden.pdf", work / "out", 72, 1)) << file.path;
    EXPECT_EQ(compareRenderedPages(work, kSameWriting), "") << file.path;
  }
  EXPECT_GT(checked, 0);
}

INSTANTIATE_TEST_SUITE_P(Shards, ObjEditCorpusTest, testing::Range(0, kObjEditShards));

}  // namespace
}  // namespace folvo::test
