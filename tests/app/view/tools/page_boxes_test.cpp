// The Table box, Image box and Link modes on a real two-page document:
// boxes drawn, moved, resized and deleted by the mouse, found under the
// pointer and drawn while their tools are chosen, and new links made with
// what Link Properties says; each change read back from the saved file
// (qpdf checks it and reads where the links lead).
#include "view/tools/page_boxes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/base/error_status.h"
#include "doc/annotitems/annot_item.h"
#include "doc/page/page.h"
#include "doc/page/page_boxes.h"
#include "doc/write/save.h"
#include "shell/app_test_helpers.h"
#include "shell/commands/command_ids.h"
#include "shell/string_table.h"
#include "support/page_oracle.h"
#include "support/pdf_oracle.h"
#include "view/tools/box_view_host.h"
#include "view/tools/view_tools.h"
#include "view/view_destination.h"

namespace {

namespace fs = std::filesystem;

// Two upright letter pages with a grey square.
fs::path writeBoxPages(const fs::path& path) {
  // Both pages draw the same content stream, object 5, so they look alike and differ by page
  // number alone.
  return folvo::test::appPagesBuilder({"/MediaBox [0 0 612 792] /Contents 5 0 R", "/MediaBox [0 0 612 792] /Contents 5 0 R"})
      .stream(5, "<< >>", "0.5 g 100 600 100 100 re f")
      .write(path);
}

// The items of `list` of kind `subtype`.
std::vector<AnnotItem*> itemsOf(AnnotItem* list, const char* subtype) {
  // The pointers lead to the document's own items and are not copies. They follow later moves and
  // resizes, but must be collected again after a deletion.
  std::vector<AnnotItem*> found;
  // Items without a subtype are passed over, and the result keeps the list's order.
  for (AnnotItem* item = list; item; item = trvAnnotNext(item))
    if (item->subtype && std::strcmp(item->subtype->text, subtype) == 0) found.push_back(item);
  return found;
}

// Drives the tools by mouse and key on an open document, then compares what the document holds in
// memory with what a second document reads from the saved file.
class PageBoxesTest : public folvo::test::BoxDocumentTest {
 protected:
  void SetUp() override {
    BoxDocumentTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(ShowDocument(writeBoxPages(dir / "boxes.pdf")));
  }
  // The document saved and opened again: its annotation items' list.
  CSollexVantaDoc& Saved() {
    // The path is kept in the fixture because the qpdf checks read the same file after this
    // returns.
    saved = dir / "saved.pdf";
    EXPECT_EQ(fpDocSave(saved.string().c_str(), pdf, 0, 0, 0), 0);
    // Each call replaces the second document, so a reference or item from an earlier call must not
    // be used after it.
    reread = std::make_unique<CSollexVantaDoc>();
    EXPECT_EQ(reread->OnOpenDocument(saved.string()), 0);
    return *reread;
  }
  // Counts the notes shown since the test began, so an unchanged number after a step means that
  // the step showed none.
  int TableNotes() const {
    return static_cast<int>(std::count_if(prompt.messages.begin(), prompt.messages.end(), [](const PromptMessage& m) {
      return m.text == appString(kStrTableBoxNeedsSave);
    }));
  }

  fs::path saved;
  std::unique_ptr<CSollexVantaDoc> reread;
};

TEST_F(PageBoxesTest, ATableBoxIsDrawnMovedResizedAndSaved) {
  ASSERT_TRUE(tools.SetMouseMode(cmd::kModeTableBox));
  // Drag takes page points, while nearPageRect takes top, left, bottom, right: the drag from (100,
  // 700) to (300, 600) is therefore checked as 700, 100, 600, 300.
  Drag(100, 700, 300, 600);
  std::vector<AnnotItem*> boxes = itemsOf(doc->GetAnnotList(), kAnnotTableBox);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(folvo::test::nearPageRect(boxes[0]->rect, 700, 100, 600, 300));
  EXPECT_EQ(TableNotes(), 1) << "the note about saving";
  EXPECT_GT(host.modified, 0);
  // The release of the button must also give up the mouse capture.
  EXPECT_FALSE(host.captured);

  // A drag inside it moves it; one from its bottom right handle resizes
  // it, the top left corner staying.
  Drag(200, 650, 250, 620);
  EXPECT_TRUE(folvo::test::nearPageRect(boxes[0]->rect, 670, 150, 570, 350));
  // The press is one point inside the corner at (350, 570). The corner goes to the release point
  // itself, not by the length of the drag, so the right side is 400 and not 401.
  Drag(349, 571, 400, 520);
  EXPECT_TRUE(folvo::test::nearPageRect(boxes[0]->rect, 670, 150, 520, 400));
  EXPECT_EQ(TableNotes(), 1) << "only a new box has the note";

  // The pointer: the sizing arrow over the handle, the arrow over the box, the cross beside it.
  tools.HandleMouseMove(0, At(152, 668), false);
  tools.HandleMouseMove(0, At(250, 600), false);
  tools.HandleMouseMove(0, At(500, 100), false);
  // The whole list is compared, so the drags before must not have recorded a cursor.
  EXPECT_EQ(host.cursors, (std::vector<ToolCursor>{kCursorSizeNWSE, kCursorArrow, kCursorCross}));

  CSollexVantaDoc& again = Saved();
  const std::vector<AnnotItem*> read = itemsOf(again.GetAnnotList(), kAnnotTableBox);
  ASSERT_EQ(read.size(), 1u);
  EXPECT_TRUE(folvo::test::nearPageRect(read[0]->rect, 670, 150, 520, 400));
  // Page numbers in a range count from 0, so this is the first page.
  EXPECT_EQ(pageRangePartFirst(&read[0]->pages, 0), 0);
  if (folvo::test::qpdfAvailable()) {
    EXPECT_TRUE(folvo::test::runQpdf({"--check"}, saved).has_value());
  }
}

TEST_F(PageBoxesTest, AClickMakesNoBoxButAFlatFrameStillGetsTheNote) {
  ASSERT_TRUE(tools.SetMouseMode(cmd::kModeTableBox));
  // Five points each way stay inside the dead zone, so the release has no frame to make a box
  // from.
  Drag(100, 700, 105, 705);
  EXPECT_TRUE(itemsOf(doc->GetAnnotList(), kAnnotTableBox).empty());
  EXPECT_EQ(TableNotes(), 0) << "nothing was to be made";
  // 60 points wide, within the dead zone vertically: a valid frame of no
  // height, which makes no box; the note comes all the same.
  Drag(100, 700, 160, 702);
  EXPECT_TRUE(itemsOf(doc->GetAnnotList(), kAnnotTableBox).empty());
  EXPECT_EQ(TableNotes(), 1);
  // The note alone must not mark the document as changed.
  EXPECT_EQ(host.modified, 0);
}

TEST_F(PageBoxesTest, BoxAtPointPicksTheSmallerOfTwoOnTheirFirstPage) {
  ASSERT_TRUE(tools.SetMouseMode(cmd::kModeImageBox));
  Drag(100, 700, 200, 600);
  // This drag begins outside the first box. A press inside that box would move it and make no
  // second one.
  Drag(50, 750, 450, 350);
  const std::vector<AnnotItem*> boxes = itemsOf(doc->GetAnnotList(), kAnnotImageBox);
  ASSERT_EQ(boxes.size(), 2u);
  // Tells the two apart by their right sides, 200 and 450, so the test does not depend on the
  // list's order.
  AnnotItem* small = boxes[0]->rect.right < 300 ? boxes[0] : boxes[1];
  AnnotItem* large = small == boxes[0] ? boxes[1] : boxes[0];
  PageBoxes& boxesOfView = tools.Boxes();
  ViewRect where{};
  // Both boxes cover (150, 650); the one of 100 x 100 wins over the one of 400 x 400 around it.
  EXPECT_EQ(boxesOfView.BoxAtPoint(nullptr, At(150, 650), cmd::kModeImageBox, &where), small);
  // The rectangle comes back in whole scroll pixels, hence the cast of the converted corner.
  EXPECT_EQ(where.left, static_cast<int>(At(100, 700).x));
  // A mode of 0 lifts the filter by kind, and the rectangle may be left out.
  EXPECT_EQ(boxesOfView.BoxAtPoint(nullptr, At(150, 650), 0, nullptr), small) << "any kind";
  EXPECT_EQ(boxesOfView.BoxAtPoint(nullptr, At(400, 400), cmd::kModeImageBox, nullptr), large);
  EXPECT_EQ(boxesOfView.BoxAtPoint(nullptr, At(150, 650), cmd::kModeTableBox, nullptr), nullptr) << "another kind";
  EXPECT_EQ(boxesOfView.BoxAtPoint(nullptr, At(500, 100), 0, nullptr), nullptr);

  // The large box over both pages: hatched on the second, where it is not found.
  ASSERT_EQ(trvAnnotAlter(large, "1-2", nullptr, nullptr, nullptr), 0);
  ShowPage(1);
  EXPECT_EQ(boxesOfView.BoxAtPoint(nullptr, At(400, 400), 0, nullptr), nullptr);
  BoxFrame frame;
  // The frame is still drawn on the second page, without a label, although the search above does
  // not find it there.
  ASSERT_TRUE(annotItemFrame(host.model, large, 1, 2, &frame));
  EXPECT_TRUE(frame.hatched);
  EXPECT_TRUE(frame.labels.empty());
}

TEST_F(PageBoxesTest, EachModeShowsItsKindsOfBoxesWithTheirNames) {
  ASSERT_TRUE(tools.SetMouseMode(cmd::kModeImageBox));
  Drag(50, 750, 250, 550);
  ASSERT_TRUE(tools.SetMouseMode(cmd::kModeTableBox));
  Drag(300, 750, 500, 550);
  PagePicture picture(800, 1000);
  // The scroll position is the picture's origin, so a view coordinate less target.x or target.y is
  // a pixel in the picture.
  const PaintTarget target = {&picture, host.model.ScrollX(), host.model.ScrollY()};
  std::vector<FrameLabel> labels;
  tools.DrawFrames(target, &labels);
  // The image box adds no label in this mode. The table box gives two because it is still marked
  // from being drawn.
  ASSERT_EQ(labels.size(), 2u) << "the table box, and the one marked drawn again with its handles";
  EXPECT_EQ(labels[0].text, kAnnotTableBox);
  // Page y grows upward and view y downward, so the converted rectangle has to be put in order
  // before its top is used.
  const ViewRect table = normalisedRect(host.model.ScrollRectToView(host.model.PageRectToScroll({750, 300, 550, 500}, false)));
  // Twenty pixels along the top side is beyond the corner handle, so the colour found here belongs
  // to the frame's line.
  const PageRGB blue = picture.at(table.left - target.x + 20, table.top - target.y);
  EXPECT_EQ(blue.b, 255);
  EXPECT_EQ(blue.r, 0);
  // Five pixels in both ways is off the line but within the corner's handle.
  const PageRGB handle = picture.at(table.left - target.x + 5, table.top - target.y + 5);
  EXPECT_EQ(handle.b, 255) << "the marked box's handle";

  ASSERT_TRUE(tools.SetMouseMode(cmd::kModeImageBox));
  // Emptied before drawing again so that the count belongs to this mode alone. One label, not two,
  // shows that the image box is not marked here.
  labels.clear();
  tools.DrawFrames(target, &labels);
  ASSERT_EQ(labels.size(), 1u) << "the image box alone";
  EXPECT_EQ(labels[0].text, kAnnotImageBox);
  ASSERT_TRUE(tools.SetMouseMode(cmd::kModeHand));
  labels.clear();
  tools.DrawFrames(target, &labels);
  EXPECT_TRUE(labels.empty());
}

TEST_F(PageBoxesTest, DeleteRemovesTheMarkedBoxFromThePageAndTheFile) {
  ASSERT_TRUE(tools.SetMouseMode(cmd::kModeTableBox));
  Drag(100, 700, 300, 600);
  Drag(400, 700, 500, 600);
  ASSERT_EQ(itemsOf(doc->GetAnnotList(), kAnnotTableBox).size(), 2u);
  // The key acts on the second box without a click, which is why the one left must be the first,
  // at 100 to 300.
  EXPECT_TRUE(tools.HandleKeyDown(ToolKey::Delete)) << "the box made last is marked";
  const std::vector<AnnotItem*> left = itemsOf(doc->GetAnnotList(), kAnnotTableBox);
  ASSERT_EQ(left.size(), 1u);
  EXPECT_TRUE(folvo::test::nearPageRect(left[0]->rect, 700, 100, 600, 300));
  // With nothing marked the key is reported as not handled.
  EXPECT_FALSE(tools.HandleKeyDown(ToolKey::Delete)) << "nothing marked any more";
  // A press and release at one point marks the box without moving it.
  tools.HandleLButtonDown(0, At(200, 650));
  tools.HandleLButtonUp(0, At(200, 650));
  EXPECT_TRUE(tools.HandleKeyDown(ToolKey::Back)) << "a click marks a box";
  EXPECT_TRUE(itemsOf(doc->GetAnnotList(), kAnnotTableBox).empty());
  EXPECT_TRUE(itemsOf(Saved().GetAnnotList(), kAnnotTableBox).empty());
  // A skip leaves the test here, but failures recorded by the checks above still count.
  if (!folvo::test::pageOraclesAvailable()) GTEST_SKIP() << "no qpdf/jq";
  // Looks at the annotations on the saved pages as well, since an empty item list would not show
  // one left behind on a page.
  const auto annotations = folvo::test::linkRects(saved);
  ASSERT_TRUE(annotations.has_value());
  EXPECT_TRUE(annotations->empty()) << "no page holds a box";
}

TEST_F(PageBoxesTest, ADoubleClickGivesABoxThePageShown) {
  ASSERT_TRUE(tools.SetMouseMode(cmd::kModeTableBox));
  Drag(100, 700, 300, 600);
  AnnotItem* box = itemsOf(doc->GetAnnotList(), kAnnotTableBox).at(0);
  // Stretches the box over both pages first, so that the double click has a range to shorten.
  ASSERT_EQ(trvAnnotAlter(box, "1-2", nullptr, nullptr, nullptr), 0);
  // Drawing the box has already raised the count, so the double click is measured against this
  // value and not against 0.
  const int changes = host.modified;
  EXPECT_TRUE(tools.HandleDoubleClick(0, At(200, 650)));
  EXPECT_EQ(pageRangePartLast(&box->pages, 0), 0) << "the page shown alone";
  EXPECT_GT(host.modified, changes);
}

// A frame of 40 pixels one way opens Link Properties; its OK (after the
// view moved to page 2) makes a link on page 1 leading there.
TEST_F(PageBoxesTest, TheLinkToolMakesALinkToWhereTheViewShows) {
  ASSERT_TRUE(tools.SetMouseMode(cmd::kModeLink));
  // Thirty by ten points makes no valid frame, so no dialog may open.
  Drag(100, 700, 130, 690);
  EXPECT_TRUE(host.linkDialogs.empty()) << "a frame under 40 pixels both ways";
  Drag(100, 700, 300, 600);
  ASSERT_EQ(host.linkDialogs.size(), 1u);
  // A null link tells the dialog that a new link is being made.
  EXPECT_EQ(host.linkDialogs[0].link, nullptr);
  // The dialog receives two corners in scroll coordinates. They are turned into page points now,
  // because the page and zoom change below and the same pixels would then mean another place.
  const FPRect drawn = host.model.ScrollRectToPage(
      normalisedRect({static_cast<int>(host.linkDialogs[0].first.x), static_cast<int>(host.linkDialogs[0].first.y),
                      static_cast<int>(host.linkDialogs[0].second.x), static_cast<int>(host.linkDialogs[0].second.y)}));
  EXPECT_TRUE(folvo::test::nearPageRect(drawn, 700, 100, 600, 300));
  EXPECT_TRUE(itemsOf(doc->GetAnnotList(), "Link").empty()) << "nothing before OK";

  ShowPage(1);
  host.model.SetZoom(2.0f, kFitExplicit);
  host.model.ScrollToPosition(100, 200);
  LinkRequest request;
  request.dialog.magnification = kMagnifyFixed;
  // The destination is read from the view as it stands after the move: second page, zoom 2,
  // scrolled. It must be taken after those steps.
  request.shown = linkViewSpotOf(host.model, nullptr);
  // The page given is 0, where the frame was drawn, although the view now shows page 1.
  ASSERT_EQ(tools.CommitLinkBox(0, drawn, request), 0);
  EXPECT_EQ(host.modesAsked.back(), cmd::kModeLink);
  EXPECT_GT(host.linkChanges, 0);
  const std::vector<AnnotItem*> links = itemsOf(doc->GetAnnotList(), "Link");
  ASSERT_EQ(links.size(), 1u);
  EXPECT_TRUE(folvo::test::nearPageRect(links[0]->rect, 700, 100, 600, 300));
  EXPECT_EQ(links[0]->fitKind, kAnnotFitXYZ);

  Saved();
  if (!folvo::test::pageOraclesAvailable()) GTEST_SKIP() << "no qpdf/jq";
  const auto targets = folvo::test::linkTargets(saved);
  ASSERT_TRUE(targets.has_value());
  // These pairs count pages from 1: a link on page 1 that leads to page 2.
  EXPECT_EQ(*targets, (std::vector<std::pair<int, int>>{{1, 2}}));
  const auto json = folvo::test::runQpdf({"--json"}, saved);
  ASSERT_TRUE(json.has_value());
  EXPECT_NE(json->find("/XYZ"), std::string::npos);
  EXPECT_TRUE(folvo::test::runQpdf({"--check"}, saved).has_value());
}

// The requests go straight to CommitLinkBox, with no drag and no dialog, so the rectangles are
// given in page points as top, left, bottom, right.
TEST_F(PageBoxesTest, LinksToAFileOrAWebAddressTakeTheirTargets) {
  LinkRequest file;
  file.dialog.type = kLinkTypeOpenFile;
  file.dialog.target = "other.pdf";
  ASSERT_EQ(tools.CommitLinkBox(0, {700, 100, 600, 300}, file), 0);
  LinkRequest web;
  web.dialog.type = kLinkTypeWebLink;
  web.dialog.target = "https://example.org/page";
  ASSERT_EQ(tools.CommitLinkBox(0, {500, 100, 400, 300}, web), 0);
  LinkRequest empty;
  empty.dialog.type = kLinkTypeWebLink;
  EXPECT_NE(tools.CommitLinkBox(0, {300, 100, 200, 300}, empty), 0) << "a web link needs its address";
  // Still two: the refused request must not leave a link without a target in the list.
  EXPECT_EQ(itemsOf(doc->GetAnnotList(), "Link").size(), 2u);
  Saved();
  if (!folvo::test::qpdfAvailable()) GTEST_SKIP() << "no qpdf";
  const auto json = folvo::test::runQpdf({"--json"}, saved);
  ASSERT_TRUE(json.has_value());
  // Searches the file's structure as text: the link to a file is written as a Launch action with
  // its file name, and the web link keeps its address unchanged.
  EXPECT_NE(json->find("/Launch"), std::string::npos);
  EXPECT_NE(json->find("other.pdf"), std::string::npos);
  EXPECT_NE(json->find("https://example.org/page"), std::string::npos);
}

}  // namespace
