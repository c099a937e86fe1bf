// The bookmark pane without a window: the drop and auto-scroll rules of a
// drag, the tree read from the outline (as qpdf reads it), and each edit
// saved and read back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app_test_helpers.h"
#include "core/text/istr_convert.h"
#include "doc/write/save.h"
#include "shell/bookmark_drop.h"
#include "shell/bookmark_outline.h"
#include "shell/sollex_doc.h"
#include "support/pdf_builder.h"
#include "support/shell.h"
#include "support/test_paths.h"

namespace {

namespace fs = std::filesystem;
using folvo::test::runCommand;
using folvo::test::shellQuote;

TEST(BookmarkDrop, WhereADraggedBookmarkLands) {
  struct Case {
    BookmarkDropPlace place;
    BookmarkDrop drop;
  };
  // The flags stand in the order hasTarget, onLabel, targetInDragged, targetIsParent. A target
  // inside the dragged branch refuses the drop on title and icon alike, while the parent refuses
  // it only on its title, where the bookmark is a child already.
  const Case cases[] = {
      {{false, true, false, false}, BookmarkDrop::None},     // no target
      {{true, true, false, false}, BookmarkDrop::Child},     // on a title
      {{true, false, false, false}, BookmarkDrop::Sibling},  // on an icon
      {{true, true, true, false}, BookmarkDrop::None},       // into its own branch
      {{true, false, true, false}, BookmarkDrop::None},      // beside itself
      {{true, true, false, true}, BookmarkDrop::None},       // onto its parent's title
      {{true, false, false, true}, BookmarkDrop::Sibling},   // after its parent
  };
  for (const Case& c : cases) {
    EXPECT_EQ(bookmarkDropFor(c.place), c.drop) << c.place.hasTarget << c.place.onLabel << c.place.targetInDragged
                                                 << c.place.targetIsParent;
  }
}

// The step is a number of ticks between scrolls, so a smaller step scrolls faster. It falls from 6
// near an edge to 1 far outside and stays at 1 however far the pointer goes.
TEST(BookmarkDrop, ScrollFasterFartherBeyondTheEdges) {
  struct Case {
    int y;
    int direction;
    int step;
  };
  // The client area runs from 100 to 300.
  const Case cases[] = {{50, -1, 3},  {101, -1, 6}, {109, -1, 6}, {110, 0, 0}, {200, 0, 0}, {290, 0, 0},
                        {291, 1, 6},  {310, 1, 5},  {400, 1, 1},  {-500, -1, 1}};
  // Scrolling starts inside the area, less than 10 from an edge: 109 scrolls up and 110 does not,
  // 291 scrolls down and 290 does not.
  for (const Case& c : cases) {
    const DragScroll scroll = dragScrollFor(c.y, 100, 300);
    EXPECT_EQ(scroll.direction, c.direction) << c.y;
    EXPECT_EQ(scroll.step, c.step) << c.y;
  }
  // At 50 the step is 3, so of nine ticks only 3, 6 and 9 scroll.
  const DragScroll third = dragScrollFor(50, 100, 300);
  std::vector<int> ticks;
  for (int tick = 1; tick <= 9; ++tick) {
    if (dragScrollsOnTick(third, tick)) ticks.push_back(tick);
  }
  EXPECT_EQ(ticks, (std::vector<int>{3, 6, 9}));
  // Between the two bands the step is 0 and no tick scrolls, not even one that other steps divide.
  EXPECT_FALSE(dragScrollsOnTick(dragScrollFor(200, 100, 300), 6));
}

// The tree as qpdf's JSON outline through `def t: [.title, (.kids | map(t))]`.
std::string treeJson(const std::vector<BookmarkNode>& nodes) {
  std::string out = "[";
  for (const BookmarkNode& node : nodes) {
    // Only the opening bracket is there before the first node, so a longer text means that a comma
    // is due.
    if (out.size() > 1) out += ",";
    // The converted title is a buffer this function owns and frees after copying. A null result
    // counts as an empty title.
    char* title = istrtoUTF8Alloc(node.title.c_str());
    out += "[\"" + std::string(title ? title : "") + "\"," + treeJson(node.children) + "]";
    std::free(title);
  }
  return out + "]";
}

std::string qpdfTree(const fs::path& pdf) {
  // With -c jq prints the tree on one line and ends it with a line break, which is why the callers
  // add "\n" to their own text before comparing.
  return runCommand("qpdf --json=2 --json-key=outlines " + shellQuote(pdf.string()) +
                    " | jq -c 'def t: [.title, (.kids | map(t))]; [.outlines[] | t]'")
      .output;
}

// Shows pages and follows destinations as a page view would.
class BookmarkView : public DocumentView {
 public:
  DocViewPosition GetPosition() const override { return position; }
  void ShowDocument(FPDoc*, const DocViewPosition& at) override { position = at; }
  // Only the page is taken over, which is all the tests look at; page numbers here count from 0.
  void ShowDestination(const FPDestInfo& dest) override { position.page = dest.pageNumber; }
  bool GetViewData(FPDestInfo* data) const override {
    *data = FPDestInfo{};
    // The record was reset just before, so beyond the page the caller gets only default values.
    data->pageNumber = position.page;
    return true;
  }
  DocViewPosition position;
};

// Three pages; A (page 1) holds A1 (page 2) and A2 (page 3), which holds
// A2a (page 1); B (page 3) follows A.
fs::path writeOutlinedDocument(const fs::path& path) {
  const std::string box = "/MediaBox [0 0 200 100]";
  // The destinations name the page objects: 3 0 R is the first page, 4 0 R the second and 5 0 R
  // the third. A positive /Count is the number of visible descendants of an open entry: 5 at the
  // root for all the bookmarks, 3 at A for A1, A2 and A2a.
  return folvo::test::appPagesBuilder({box, box, box}, "/Outlines 10 0 R")
      .object(10, "<< /Type /Outlines /First 11 0 R /Last 15 0 R /Count 5 >>")
      .object(11, "<< /Title (A) /Parent 10 0 R /Next 15 0 R /First 12 0 R /Last 13 0 R /Count 3 "
                  "/Dest [3 0 R /XYZ 0 100 0] >>")
      .object(12, "<< /Title (A1) /Parent 11 0 R /Next 13 0 R /Dest [4 0 R /XYZ 0 100 0] >>")
      .object(13, "<< /Title (A2) /Parent 11 0 R /Prev 12 0 R /First 14 0 R /Last 14 0 R /Count 1 "
                  "/Dest [5 0 R /XYZ 0 100 0] >>")
      .object(14, "<< /Title (A2a) /Parent 13 0 R /Dest [3 0 R /XYZ 0 100 0] >>")
      .object(15, "<< /Title (B) /Parent 10 0 R /Prev 11 0 R /Dest [5 0 R /Fit] >>")
      .write(path);
}

// The constructor does the toolkit setup, so that as the first member of the fixture it runs
// before the document member is built.
struct BookmarkEngineJoined {
  BookmarkEngineJoined() { setUpToolkitData(""); }
};

// Each test starts from the outlined document, opened afresh, and from the tree read out of it.
// The edits take the item handles of that tree, then the outline is read again from the document
// or from a saved copy.
class BookmarkPane : public folvo::test::AppScratchTest {
 protected:
  void SetUp() override {
    AppScratchTest::SetUp();
    doc.SetView(&view);
    original = writeOutlinedDocument(dir / "outlined.pdf");
    ASSERT_EQ(doc.OnOpenDocument(original.string()), 0);
    // This tree is a snapshot that edits do not refresh. Tests use it for handles and for the
    // state before, and call loadBookmarks again for the state after.
    tree = loadBookmarks(doc.GetFPDoc());
    ASSERT_EQ(tree.size(), 2u);
  }
  void TearDown() override {
    doc.OnCloseDocument();
    AppScratchTest::TearDown();
  }
  // The outline of the document saved, as the probe lists it.
  std::string savedOutline() {
    const fs::path saved = dir / "saved.pdf";
    // The save is checked before the probe is looked for, so it is tested even where there is no
    // probe.
    EXPECT_EQ(fpDocSave(saved.string().c_str(), doc.GetFPDoc(), 0, 0, 0), 0);
    if (folvo::test::probeProgram().empty()) return "no probe";
    return runCommand(shellQuote(folvo::test::probeProgram().string()) + " outline " + shellQuote(saved.string()),
                      60, false)
        .output;
  }
  BookmarkEngineJoined joined;
  folvo::test::ScriptedPrompt prompt;
  BookmarkView view;
  // Declared after the view it points to, so it is destroyed before the view.
  CSollexVantaDoc doc;
  fs::path original;
  std::vector<BookmarkNode> tree;
};

TEST_F(BookmarkPane, TreeIsTheOutline) {
  EXPECT_EQ(treeJson(tree), R"([["A",[["A1",[]],["A2",[["A2a",[]]]]]],["B",[]]])");
  // The literal comparison above needs no tools and has run by now; only the comparison with qpdf
  // is skipped.
  if (!folvo::test::programAvailable("qpdf") || !folvo::test::programAvailable("jq")) GTEST_SKIP() << "no qpdf/jq";
  EXPECT_EQ(treeJson(tree) + "\n", qpdfTree(original));
}

TEST_F(BookmarkPane, TreeOfACorpusFileIsQpdfsOutline) {
  const fs::path corpus = folvo::test::corpusDir();
  const fs::path file = corpus / "pdfjs/nested_outline.pdf";
  // The empty corpus path is tested first, since the file path built from it would then be
  // relative to the working directory.
  if (corpus.empty() || !fs::exists(file)) GTEST_SKIP() << "no corpus";
  if (!folvo::test::programAvailable("qpdf") || !folvo::test::programAvailable("jq")) GTEST_SKIP() << "no qpdf/jq";
  CSollexVantaDoc other;
  ASSERT_EQ(other.OnOpenDocument(file.string()), 0);
  EXPECT_EQ(treeJson(loadBookmarks(other.GetFPDoc())) + "\n", qpdfTree(file));
  other.OnCloseDocument();
}

TEST_F(BookmarkPane, NoOutlineGivesAnEmptyTreeAndNoMessage) {
  CSollexVantaDoc other;
  ASSERT_EQ(other.OnOpenDocument(folvo::test::fixture("app/two-pages.pdf").string()), 0);
  EXPECT_TRUE(loadBookmarks(other.GetFPDoc()).empty());
  // A null document is accepted too and gives an empty tree.
  EXPECT_TRUE(loadBookmarks(nullptr).empty());
  EXPECT_TRUE(prompt.messages.empty());
  other.OnCloseDocument();
}

TEST_F(BookmarkPane, RenameDeleteInsertMoveAreSaved) {
  BookmarkEditor editor(&doc);
  ASSERT_TRUE(editor.Rename(tree[0].children[0].item, u"First child"));
  EXPECT_TRUE(doc.IsModified());
  // Moving B onto A2's title makes it A2's last child.
  ASSERT_TRUE(editor.Move(tree[1].item, tree[0].children[1].item, false));
  const FPRect top{0, 0, 200, 100};
  // Page index 1 is the second page, listed as 2 in the saved outline. The new bookmark lands at
  // the top level after A, since B has moved below A2 by then.
  ASSERT_NE(editor.Append(1, top, 1.0f), nullptr);
  // Deleting A2a; the answer No first changes nothing.
  prompt.answers = {PromptAnswer::No, PromptAnswer::Yes};
  // Remove asks each time it is called, so the two answers are used up in order and two messages
  // are recorded.
  EXPECT_FALSE(editor.Remove(tree[0].children[1].children[0].item));
  ASSERT_TRUE(editor.Remove(tree[0].children[1].children[0].item));
  EXPECT_EQ(prompt.messages.size(), 2u);
  EXPECT_EQ(prompt.messages[0].text, "Are you sure you want to delete the bookmark(s) from the document?");
  // The probe indents by two spaces a level and gives the page, counted from 1, after a tab. B
  // keeps its page 3 below A2, and A2a is gone.
  EXPECT_EQ(savedOutline(), "A\t1\n  First child\t2\n  A2\t3\n    B\t3\nNew Bookmark\t2\n");
  EXPECT_EQ(treeJson(loadBookmarks(doc.GetFPDoc())),
            R"([["A",[["First child",[]],["A2",[["B",[]]]]]],["New Bookmark",[]]])");
}

TEST_F(BookmarkPane, RefusedMoveShowsItsErrorAndKeepsTheOutline) {
  BookmarkEditor editor(&doc);
  // A into its own child A2.
  EXPECT_FALSE(editor.Move(tree[0].item, tree[0].children[1].item, false));
  ASSERT_EQ(prompt.messages.size(), 1u);
  EXPECT_NE(prompt.messages[0].text.find("Unable to move bookmark"), std::string::npos);
  EXPECT_FALSE(doc.IsModified());
  EXPECT_EQ(treeJson(loadBookmarks(doc.GetFPDoc())), treeJson(tree));
}

TEST_F(BookmarkPane, FollowingShowsThePageAndRecordsIt) {
  BookmarkEditor editor(&doc);
  // The history starts while page 0 is shown, which gives the step back after following B, on page
  // index 2, a place to return to.
  doc.StartHistory();
  ASSERT_TRUE(editor.Follow(tree[1].item));
  EXPECT_EQ(view.position.page, 2);
  EXPECT_TRUE(doc.CanGoBack());
  ASSERT_TRUE(doc.HistoryBack());
  EXPECT_EQ(view.position.page, 0);
  doc.EndHistory();
}

}  // namespace
