// The Article mode on a real document: beads drawn into threads, numbered,
// extended after a middle bead, moved and resized, deleted one by one or
// with their article, threads named through Article Properties and left
// alone while another thread is extended; read back from the saved file.
#include "view/tools/article_box.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "doc/annots/annot.h"
#include "doc/page/page.h"
#include "doc/page/page_boxes.h"
#include "doc/threads/thread.h"
#include "doc/write/save.h"
#include "shell/app_test_helpers.h"
#include "shell/article_props.h"
#include "shell/commands/command_ids.h"
#include "support/pdf_oracle.h"
#include "view/tools/box_view_host.h"
#include "view/tools/view_tools.h"

namespace {

namespace fs = std::filesystem;

std::u16string threadEntry(const FPObj* thread, const char* key) {
  char16_t text[256] = {};
  return fpThreadGetInfo(thread, key, text, 255) < 0 ? u"(none)" : std::u16string(text);
}

FPRect beadRect(const FPObj* thread, int n) {
  FPRect r{};
  fpAnnotGetRect(fpThreadGetBead(thread, n), &r);
  return r;
}

class ArticleBeads : public folvo::test::BoxDocumentTest {
 protected:
  void SetUp() override {
    BoxDocumentTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(ShowDocument(folvo::test::writeUprightAndTurnedPages(dir / "beads.pdf")));
    ASSERT_TRUE(tools.SetMouseMode(cmd::kModeArticle));
    tools.ViewChanged();  // as the window does on showing the page
  }
  void Click(float x, float y) {
    tools.HandleLButtonDown(0, At(x, y));
    tools.HandleLButtonUp(0, At(x, y));
  }
  void Key(ToolKey key) {
    tools.HandleKeyDown(key);
    tools.HandleKeyUp(key);
  }
  // The marked bead's "+": 30 pixels left of its frame's right edge and 10 above its bottom.
  ViewPoint PlusOfMarked() {
    const ViewRect frame = normalisedRect(Box().Frame());
    return {static_cast<float>(frame.right - 30), static_cast<float>(frame.bottom - 10)};
  }
  ArticleBox& Box() { return tools.Boxes().Article(); }
  FPObj* Thread(int index) { return fpDocGetThread(pdf, index); }
  std::vector<std::string> Labels() {
    PagePicture picture(800, 1000);
    std::vector<FrameLabel> labels;
    tools.DrawFrames({&picture, host.model.ScrollX(), host.model.ScrollY()}, &labels);
    std::vector<std::string> texts;
    for (const FrameLabel& label : labels) texts.push_back(label.text);
    return texts;
  }
  void Title(const std::u16string& title) {
    prompt.articleEdits.push_back([title](ArticleInfo* info) { info->title = title; });
  }

};

TEST_F(ArticleBeads, TwoBeadsMakeOneThreadUntitledUntilNamed) {
  Drag(100, 700, 300, 600);
  ASSERT_EQ(fpDocGetThreadCount(pdf), 1);
  EXPECT_EQ(threadEntry(Thread(0), "Title"), u"Untitled");
  EXPECT_TRUE(tools.Status().beadMarked);
  EXPECT_TRUE(tools.Status().extendingThread);
  Drag(100, 500, 300, 400);
  ASSERT_EQ(fpDocGetThreadCount(pdf), 1) << "the second bead extends the thread";
  ASSERT_EQ(fpThreadCountBeads(Thread(0)), 2);
  EXPECT_TRUE(folvo::test::nearPageRect(beadRect(Thread(0), 0), 700, 100, 600, 300));
  EXPECT_TRUE(folvo::test::nearPageRect(beadRect(Thread(0), 1), 500, 100, 400, 300));
  EXPECT_EQ(Labels(), (std::vector<std::string>{"1-1", "+", "1-2"})) << "the marked second bead with its +";
  EXPECT_GT(host.modified, 0);

  Title(u"Reading order");
  Key(ToolKey::Escape);
  ASSERT_EQ(prompt.articleOffers.size(), 1u);
  EXPECT_EQ(prompt.articleOffers[0].title, u"Untitled");
  EXPECT_FALSE(tools.Status().beadMarked);
  EXPECT_EQ(threadEntry(Thread(0), "Title"), u"Reading order");

  const fs::path saved = dir / "saved.pdf";
  ASSERT_EQ(fpDocSave(saved.string().c_str(), pdf, 0, 0, 0), 0);
  CSollexVantaDoc again;
  ASSERT_EQ(again.OnOpenDocument(saved.string()), 0);
  ASSERT_EQ(fpDocGetThreadCount(again.GetFPDoc()), 1);
  const FPObj* thread = fpDocGetThread(again.GetFPDoc(), 0);
  EXPECT_EQ(fpThreadCountBeads(thread), 2);
  EXPECT_EQ(threadEntry(thread, "Title"), u"Reading order");
  if (folvo::test::qpdfAvailable()) {
    EXPECT_TRUE(folvo::test::runQpdf({"--check"}, saved).has_value());
  }
}

TEST_F(ArticleBeads, EscapeCancelledKeepsTheThreadExtended) {
  Drag(100, 700, 300, 600);
  Key(ToolKey::Escape);
  EXPECT_EQ(prompt.articleOffers.size(), 1u);
  EXPECT_TRUE(tools.Status().extendingThread) << "Cancel keeps extending";
  Drag(100, 500, 300, 400);
  EXPECT_EQ(fpThreadCountBeads(Thread(0)), 2);
  // Leaving the mode finishes the article without asking.
  ASSERT_TRUE(tools.SetMouseMode(cmd::kModeHand));
  EXPECT_EQ(prompt.articleOffers.size(), 1u);
  EXPECT_EQ(threadEntry(Thread(0), "Title"), u"Untitled");
  EXPECT_EQ(threadEntry(Thread(0), "Subject"), u"") << "the four entries written";
  EXPECT_FALSE(tools.Boxes().Article().GetBead());
}

TEST_F(ArticleBeads, TheLastBeadDeletesItsThread) {
  Drag(100, 700, 300, 600);
  prompt.articleChoices.push_back(kBoxChoiceArticle);
  EXPECT_TRUE(tools.HandleKeyDown(ToolKey::Delete));
  tools.HandleKeyUp(ToolKey::Delete);
  EXPECT_EQ(prompt.deleteOffers, std::vector<bool>{true}) << "one bead: only the whole article is offered";
  EXPECT_EQ(fpDocGetThreadCount(pdf), 0);
  EXPECT_FALSE(tools.Status().beadMarked);
  // The bead alone, where a script chooses it anyway, takes its thread too.
  Drag(100, 700, 300, 600);
  prompt.articleChoices.push_back(kBoxChoiceBead);
  Key(ToolKey::Back);
  EXPECT_EQ(fpDocGetThreadCount(pdf), 0);
  // Cancel deletes nothing.
  Drag(100, 700, 300, 600);
  const int changes = host.modified;
  Key(ToolKey::Delete);
  EXPECT_EQ(fpDocGetThreadCount(pdf), 1);
  EXPECT_EQ(host.modified, changes);
}

TEST_F(ArticleBeads, DeletingTheFirstOfThreeMarksTheBeadAfterTheNewFirst) {
  Drag(100, 750, 300, 650);
  Drag(100, 550, 300, 450);
  Drag(100, 350, 300, 250);
  Click(200, 700);
  ASSERT_EQ(fpBeadGetIndex(Box().GetBead()), 0) << "a click marks a bead of the thread extended";
  prompt.articleChoices.push_back(kBoxChoiceBead);
  Key(ToolKey::Delete);
  EXPECT_EQ(prompt.deleteOffers, std::vector<bool>{false});
  const FPObj* thread = Thread(0);
  ASSERT_EQ(fpThreadCountBeads(thread), 2);
  EXPECT_TRUE(folvo::test::nearPageRect(beadRect(thread, 0), 550, 100, 450, 300)) << "the second bead is the first now";
  EXPECT_EQ(fpBeadGetIndex(Box().GetBead()), 1) << "the bead after it is marked";
  EXPECT_EQ(Labels(), (std::vector<std::string>{"1-1", "+", "1-2"}));
}

TEST_F(ArticleBeads, ABeadDrawnAfterAMiddleBeadGoesRightAfterIt) {
  Drag(100, 750, 300, 650);
  Drag(100, 550, 300, 450);
  Drag(100, 350, 300, 250);
  Title(u"Story");
  Key(ToolKey::Escape);
  Click(200, 500);
  ASSERT_EQ(fpBeadGetIndex(Box().GetBead()), 1);
  EXPECT_FALSE(tools.Status().extendingThread);
  tools.HandleMouseMove(0, PlusOfMarked(), false);
  EXPECT_EQ(host.cursors.back(), kCursorExtendThread);
  tools.HandleLButtonDown(0, PlusOfMarked());
  tools.HandleLButtonUp(0, PlusOfMarked());
  EXPECT_TRUE(tools.Status().extendingThread) << "the + extends the marked bead's thread";
  Drag(400, 550, 550, 450);
  const FPObj* thread = Thread(0);
  ASSERT_EQ(fpThreadCountBeads(thread), 4);
  EXPECT_TRUE(folvo::test::nearPageRect(beadRect(thread, 2), 550, 400, 450, 550));
  EXPECT_TRUE(folvo::test::nearPageRect(beadRect(thread, 3), 350, 100, 250, 300));
  EXPECT_EQ(threadEntry(thread, "Title"), u"Story");
}

TEST_F(ArticleBeads, ExtendingThreadAIgnoresABeadOfThreadB) {
  Drag(100, 750, 300, 650);
  Title(u"A");
  Key(ToolKey::Escape);
  Drag(350, 750, 550, 650);
  ASSERT_EQ(fpDocGetThreadCount(pdf), 2) << "a new frame while not extending starts a thread";
  Title(u"B");
  Key(ToolKey::Escape);
  EXPECT_EQ(Labels(), (std::vector<std::string>{"1-1", "2-1"}));

  Click(200, 700);
  tools.HandleLButtonDown(0, PlusOfMarked());
  tools.HandleLButtonUp(0, PlusOfMarked());
  ASSERT_TRUE(tools.Status().extendingThread);
  Drag(450, 700, 480, 600);
  EXPECT_TRUE(folvo::test::nearPageRect(beadRect(Thread(1), 0), 750, 350, 650, 550)) << "B's bead does not move";
  EXPECT_EQ(fpThreadCountBeads(Thread(0)), 1);
  EXPECT_EQ(threadEntry(Thread(0), "Title"), u"A");
  ASSERT_NE(Box().GetBead(), nullptr);
  EXPECT_EQ(fpDocFindThread(pdf, Box().GetThread()), 0) << "A's bead stays marked";
}

TEST_F(ArticleBeads, ADragMovesABeadAndItsCornerResizesIt) {
  Drag(100, 700, 300, 600);
  Title(u"Moved");
  Key(ToolKey::Escape);
  Drag(200, 650, 250, 630);
  EXPECT_TRUE(folvo::test::nearPageRect(beadRect(Thread(0), 0), 680, 150, 580, 350));
  // From the top left handle: the bottom right corner stays.
  Drag(152, 678, 100, 720);
  EXPECT_TRUE(folvo::test::nearPageRect(beadRect(Thread(0), 0), 720, 100, 580, 350));
  // A double click names the thread again.
  Title(u"Renamed");
  EXPECT_TRUE(tools.HandleDoubleClick(0, At(200, 650)));
  EXPECT_EQ(threadEntry(Thread(0), "Title"), u"Renamed");
  EXPECT_FALSE(tools.Status().beadMarked);
}

// A bead's number stands across its top edge, half of it above the frame:
// moving the bead repaints where the number stood.
TEST_F(ArticleBeads, MovingABeadRepaintsItsNumberAboveIt) {
  Drag(100, 700, 300, 600);
  Title(u"Moved");
  Key(ToolKey::Escape);
  const ViewPoint topCentre = host.model.ScrollToClient(At(200, 700));
  const int x = static_cast<int>(topCentre.x), y = static_cast<int>(topCentre.y);
  host.invalidated.clear();
  Drag(200, 650, 250, 630);
  // "1-1" measures 24 x 16 pixels where no window measures it.
  const bool covered = std::any_of(host.invalidated.begin(), host.invalidated.end(), [&](const ViewRect& r) {
    return r.left <= x - 12 && r.right >= x + 12 && r.top <= y - 8 && r.bottom >= y;
  });
  EXPECT_TRUE(covered) << "the number's old place is not repainted";
}

// While a thread is drawn across pages, the marked bead's corners stay on
// its own page: on the next page the same place starts a new bead.
TEST_F(ArticleBeads, OnTheNextPageTheMarkedBeadsCornerIsNoHandle) {
  Drag(250, 450, 350, 350);
  ShowPage(1);
  tools.PageChanged();
  tools.ViewChanged();
  // Where the bead's frame would put its bottom right handle on this page.
  const ViewRect frame = normalisedRect(Box().Frame());
  const ViewPoint corner = {static_cast<float>(frame.right - 2), static_cast<float>(frame.bottom - 2)};
  const ViewPoint end = {corner.x - 150, corner.y - 100};
  tools.HandleLButtonDown(0, corner);
  tools.HandleMouseMove(0, {corner.x - 75, corner.y - 50}, true);
  tools.HandleMouseMove(0, end, true);
  tools.HandleLButtonUp(0, end);
  ASSERT_EQ(fpDocGetThreadCount(pdf), 1);
  EXPECT_EQ(fpThreadCountBeads(Thread(0)), 2);
  EXPECT_TRUE(folvo::test::nearPageRect(beadRect(Thread(0), 0), 450, 250, 350, 350));
}

// A zoom finishes the article being drawn, asking for its entries.
TEST_F(ArticleBeads, AZoomFinishesTheArticleBeingDrawn) {
  Drag(100, 700, 300, 600);
  ASSERT_TRUE(tools.Status().extendingThread);
  Title(u"Zoomed");
  host.model.SetZoom(2.0f, kFitExplicit);
  tools.ViewChanged();
  EXPECT_EQ(threadEntry(Thread(0), "Title"), u"Zoomed");
  EXPECT_FALSE(tools.Status().beadMarked);
  EXPECT_FALSE(tools.Status().extendingThread);
}

// On a page turned a quarter, a bead keeps its rectangle in the page's own
// space (width and height swapped against what the window shows) and is
// found where it was drawn.
TEST_F(ArticleBeads, BeadsOfATurnedPageLieInItsOwnSpace) {
  ShowPage(1);
  Drag(100, 500, 400, 400);  // upright: 300 wide, 100 high
  ASSERT_EQ(fpDocGetThreadCount(pdf), 1);
  FPRect own = beadRect(Thread(0), 0);
  EXPECT_NEAR(std::fabs(own.right - own.left), 100, 0.5);
  EXPECT_NEAR(std::fabs(own.top - own.bottom), 300, 0.5);
  ViewRect where{};
  EXPECT_EQ(tools.Boxes().BeadAtPoint(At(250, 450), &where), fpThreadGetBead(Thread(0), 0));
  EXPECT_EQ(where.left, static_cast<int>(At(100, 500).x));
  EXPECT_EQ(tools.Boxes().BeadAtPoint(At(250, 550), nullptr), nullptr);
  ShowPage(0);
  EXPECT_EQ(tools.Boxes().BeadAtPoint(At(250, 450), nullptr), nullptr) << "not on the other page";
}

}  // namespace
