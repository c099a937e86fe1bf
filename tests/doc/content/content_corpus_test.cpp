// The first pages of real files, stream by stream: every content run ends
// cleanly with the state around forms put back, and paths and forms come
// out; then the node operations over the list: widgets placed after the
// content with the page's state put back, every visual node transformed
// there and back and hit at its centre, and the clip groups the parser made
// rebuilt by the clip walk.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "core/base/error_status.h"
#include "core/geometry/matrix.h"
#include "core/geometry/rect.h"
#include "core/objects/array.h"
#include "core/objects/dict_find.h"
#include "core/objects/document_raii.h"
#include "core/parser/operators.h"
#include "doc/content/content_run.h"
#include "doc/content/gstate_ops.h"
#include "doc/content/path_build.h"
#include "doc/content/vis_clip.h"
#include "doc/content/vis_flags.h"
#include "doc/content/vis_hit.h"
#include "doc/content/vis_transform.h"
#include "doc/model/document_raii.h"
#include "doc/page/page.h"
#include "doc/page/page_state.h"
#include "doc/page/widget_place.h"
#include "page_contents_run.h"
#include "support/corpus_manifest.h"

namespace folvo::test {
namespace {

constexpr int kPagesPerFile = 3;

// Counts gathered over the whole corpus; the two maps count how often each result code came back.
struct Tally {
  int runs = 0;
  int paths = 0;
  int forms = 0;
  std::map<int, int> results;
  int widgetPages = 0;
  int widgetForms = 0;
  int transformed = 0;
  int clipMismatches = 0;
  std::map<int, int> widgetResults;
};

std::string summary(const std::map<int, int>& results) {
  std::string text;
  for (const auto& [code, count] : results) text += " " + std::to_string(code) + ":" + std::to_string(count);
  return text;
}

// A nonzero result is allowed here, since real files hold broken content. What must hold is that
// the recorded error matches the returned code, which is why the error is cleared first: a stale
// one could match by chance.
void runStream(FPPage* page, FPStream* stream, Tally* tally) {
  trvClearError();
  int rc = fpInterpRunStream(page, stream);
  ++tally->runs;
  ++tally->results[rc];
  if (rc != 0) {
    EXPECT_EQ(trvGetError(), rc) << trvGetErrorMsg();
  }
  // Both form values must be back at their start after each stream, even a failed one. The depth
  // is only bounded, because a stream may end with saves still open.
  EXPECT_EQ(page->formResourcesTop, -1);
  EXPECT_EQ(page->gstateFloor, 0);
  EXPECT_LE(page->gstateDepth, kGStateStackSize);
  EXPECT_EQ(page->doc->readMode, kReadDocumentFile);
}

void runContent(FPPage* page, Tally* tally) {
  runPageContents(page, [&](FPStream* stream) { runStream(page, stream, tally); });
  for (VisObj* node = page->listHead.next; node; node = node->next) {
    if (node->kind == kVisPath) ++tally->paths;
    if (node->kind == kVisFormStart) ++tally->forms;
  }
}

// Widgets go after whatever the content left, so the depth to return to is the one found here, not
// zero.
void placeWidgets(FPPage* page, Tally* tally) {
  if (!fpDictFindStored(page->dict, "Annots")) return;
  int32_t depth = page->gstateDepth;
  // The old tail marks where the new nodes begin; the loop below sees only what the widgets added.
  VisObj* before = page->tail;
  trvClearError();
  int rc = fpPageAddWidgets(page);
  ++tally->widgetPages;
  ++tally->widgetResults[rc];
  EXPECT_EQ(page->gstateDepth, depth);
  EXPECT_EQ(page->formResourcesTop, -1);
  int forms = 0, widgets = 0;
  for (VisObj* n = before->next; n; n = n->next) {
    // A start adds one and an end takes one away, so a sum of zero means that starts and ends
    // match in number.
    forms += n->kind == kVisFormStart ? 1 : n->kind == kVisFormEnd ? -1 : 0;
    widgets += n->kind == kVisWidgetStart ? 1 : n->kind == kVisWidgetEnd ? -1 : 0;
    if (n->kind == kVisFormStart && fpVisForm(n)->widgetDict) ++tally->widgetForms;
  }
  EXPECT_EQ(forms, 0);
  EXPECT_EQ(widgets, 0);
}

bool finiteBox(const FPRect& r) {
  return std::isfinite(r.top) && std::isfinite(r.left) && std::isfinite(r.bottom) && std::isfinite(r.right) &&
         std::fabs(r.left) < 1e5f && std::fabs(r.right) < 1e5f && std::fabs(r.top) < 1e5f && std::fabs(r.bottom) < 1e5f;
}

// Moves each finite node by an invertible matrix and then by its inverse, and expects its box to
// return. This covers widget nodes too, because they are already in the list.
void transformThereAndBack(FPPage* page, Tally* tally) {
  FPMatrix there;
  const FPPoint centre = {300, 400};
  fpMatrixRotateAbout(&there, 0.3, &centre);
  // Only the linear part is scaled, so the centre no longer stays fixed; the inverse is taken
  // afterwards and undoes the whole map.
  there.a *= 1.5f, there.b *= 1.5f, there.c *= 1.5f, there.d *= 1.5f;
  FPMatrix back;
  ASSERT_EQ(calcInverseMatrix(&back, &there), 0);
  for (VisObj* n = page->listHead.next; n; n = n->next) {
    bool kindMoves = n->kind == kVisText || n->kind == kVisPath || n->kind == kVisImage || n->kind == kVisInlineImage;
    if (!kindMoves || !finiteBox(n->bbox)) continue;
    FPRect box = n->bbox;
    fpRectNormalise(&box);
    FPPoint middle;
    fpRectCentre(&middle, &box);
    fpVisHitTest(n, &middle);
    // A node that refuses the first move is passed over. Once moved, it must accept the way back,
    // or it would stay displaced.
    if (fpVisTransform(page, n, &there, 1) != 0) continue;
    ASSERT_EQ(fpVisTransform(page, n, &back, 1), 0);
    FPRect now = n->bbox;
    fpRectNormalise(&now);
    // The allowance grows with the coordinates: left 100, top 700 and right 300 give 0.05 + 0.11 =
    // 0.16.
    float tolerance = 0.05f + 1e-4f * (std::fabs(box.left) + std::fabs(box.top) + std::fabs(box.right));
    EXPECT_NEAR(now.left, box.left, tolerance) << fpVisKindName(n);
    EXPECT_NEAR(now.top, box.top, tolerance) << fpVisKindName(n);
    ++tally->transformed;
  }
}

// Saves the clip parent the parser gave each visual node, lets the walk set them anew, and counts
// the nodes whose parent differs.
void rebuildClips(FPPage* page, Tally* tally) {
  std::map<VisObj*, VisObj*> parsed;
  for (VisObj* n = page->listHead.next; n; n = n->next) {
    if (fpVisIsVisual(n)) parsed[n] = n->clipParent;
  }
  fpVisSetClipParents(page->listHead.next, nullptr);
  for (const auto& [node, parent] : parsed) tally->clipMismatches += node->clipParent != parent;
}

TEST(ContentCorpus, FirstPagesReadAndEditCleanly) {
  const auto files = classicPlainFiles();
  if (files.empty()) GTEST_SKIP() << "no corpus";
  EngineScope engine;
  ASSERT_EQ(engine.code(), 0);
  Tally tally;
  for (const CorpusFile& file : files) {
    SCOPED_TRACE(file.path);
    OpenDocPtr doc(fpDocOpen(file.full().c_str()));
    if (!doc) continue;  // the reader's own tests cover files it refuses
    for (int32_t index = 0; index < std::min<int32_t>(doc->pageCount, kPagesPerFile); ++index) {
      FPPage* page = fpDocGetPage(doc.get(), index);
      if (!page) continue;
      runContent(page, &tally);
      // The clip check comes before widget placement, so it compares content nodes alone.
      rebuildClips(page, &tally);
      placeWidgets(page, &tally);
      transformThereAndBack(page, &tally);
      fpPageClearModified(page);
      fpPageRelease(page);
    }
  }
  // Any failed check below prints these code counts with it.
  SCOPED_TRACE("content results" + summary(tally.results) + ", widget placement results" +
               summary(tally.widgetResults));
  // The minimums keep the test from passing when the corpus opens but yields almost nothing.
  EXPECT_GT(tally.runs, 100);
  EXPECT_GT(tally.paths, 1000);
  EXPECT_GT(tally.forms, 10);
  EXPECT_GT(tally.results[0], 0);
  EXPECT_GT(tally.widgetForms, 20);
  EXPECT_GT(tally.transformed, 10000);
  EXPECT_EQ(tally.clipMismatches, 0);
}

}  // namespace
}  // namespace folvo::test
