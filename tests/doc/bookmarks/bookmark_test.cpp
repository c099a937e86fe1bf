// Reading and editing the outline of hand-made documents: the links and
// counts each edit leaves, edits refused, texts kept, and outlines that loop.
#include "doc/bookmarks/bookmark.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "core/objects/dict.h"
#include "core/objects/object_table.h"
#include "core/text/istr_convert.h"
#include "doc/model/change_state.h"
#include "core/objects/dict_find.h"
#include "doc/page/page.h"
#include "doc/page/page_state.h"
#include "pages_fixture.h"
#include "save_test_support.h"

namespace folvo::test {
namespace {

// Three pages (objects 10 to 12); outline root 20 over A (21, page 1),
// B (22, page 2, holding B1 24 and B2 25) and C (23, page 3).
PdfBuilder outlineBuilder(const std::string& bExtra = "/Count 2") {
  // All items are open by default, so the root counts five and B two. bExtra replaces B's /Count,
  // with a negative number for a closed item.
  PdfBuilder builder = pagesBuilder(3);
  builder.object(1, "<< /Type /Catalog /Pages 2 0 R /Outlines 20 0 R >>")
      .object(20, "<< /Type /Outlines /First 21 0 R /Last 23 0 R /Count 5 >>")
      .object(21, "<< /Title (A) /Parent 20 0 R /Next 22 0 R /Dest [10 0 R /Fit] >>")
      .object(22, "<< /Title (B) /Parent 20 0 R /Prev 21 0 R /Next 23 0 R /First 24 0 R /Last 25 0 R " + bExtra +
                      " /Dest [11 0 R /Fit] >>")
      .object(23, "<< /Title (C) /Parent 20 0 R /Prev 22 0 R /Dest [12 0 R /Fit] >>")
      .object(24, "<< /Title (B1) /Parent 22 0 R /Next 25 0 R /Dest [11 0 R /Fit] >>")
      .object(25, "<< /Title (B2) /Parent 22 0 R /Prev 24 0 R /Dest [11 0 R /Fit] >>");
  return builder;
}

// The converted text is allocated with malloc's family and freed here. A failed conversion gives
// an empty string.
std::string utf8(const char16_t* text) {
  char* bytes = istrtoUTF8Alloc(text);
  std::string result = bytes ? bytes : "";
  std::free(bytes);
  return result;
}

// The title belongs to the caller, so it is freed once it has been converted.
std::string titleOf(const FPObj* item) {
  char16_t* title = fpBookmarkGetiTitle(item);
  std::string result = utf8(title);
  std::free(title);
  return result;
}

struct Listed {
  std::vector<std::string> lines;  // two spaces per level, then the title
};

// The callback for the outline walk. user is the Listed to fill, and returning 0 lets the walk go
// on.
int listItem(FPObj* item, int level, void* user) {
  static_cast<Listed*>(user)->lines.push_back(std::string(2 * static_cast<std::size_t>(level), ' ') + titleOf(item));
  return 0;
}

class BookmarkTest : public SaveTest {
 protected:
  FPDoc* load(const PdfBuilder& builder) {
    doc_ = open(builder.build());
    EXPECT_NE(doc_, nullptr) << trvGetErrorMsg();
    return doc_.get();
  }

  // The object is looked up again by number at each use, so a test needn't hold pointers across
  // edits.
  FPObj* object(int number) { return fpDocGetObj(doc_.get(), fpObjKeyMake(static_cast<uint32_t>(number), 0)); }

  // The walk's result code is dropped here. The nesting test, which needs it, calls the walk
  // itself.
  std::vector<std::string> outline() {
    Listed listed;
    fpDocForEachBookmark(doc_.get(), listItem, &listed);
    return listed.lines;
  }

  // The integer under `key` of `item`, or 0 when it has none.
  static int32_t intEntry(const FPObj* item, const char* key) {
    // A missing entry and a stored 0 look the same to the caller, so a test that an entry is
    // absent must use fpDictFind directly.
    const FPObj* value = fpDictFind(item->v.dict, key);
    return value && value->type == kObjInt ? value->v.integer : 0;
  }

  // Checks /First, /Last, /Prev, /Next and /Parent of `parent`'s children
  // both ways, and returns their titles.
  static std::vector<std::string> children(const FPObj* parent) {
    std::vector<std::string> titles;
    const FPObj* prev = nullptr;
    // The end of the siblings shows as an object that isn't a dictionary, not as a null pointer,
    // so the type is what ends the loop.
    for (const FPObj* at = fpBookmarkGetFirst(parent, 1); at->type == kObjDict; at = fpBookmarkGetNext(at, 0)) {
      titles.push_back(titleOf(at));
      const FPObj* back = fpDictFind(at->v.dict, "Prev");
      // The dictionaries are compared and not the objects, since two objects can stand for the
      // same dictionary. The first child must have no /Prev at all.
      EXPECT_EQ(back ? back->v.dict : nullptr, prev ? prev->v.dict : nullptr) << titles.back();
      EXPECT_EQ(fpBookmarkGetParent(at)->v.dict, parent->v.dict) << titles.back();
      prev = at;
      // If an edit left the siblings in a loop, the walk stops after 101 titles, and the test
      // fails instead of hanging.
      if (titles.size() > 100) break;
    }
    // /Last must be the item the walk ended on. A parent without children gives null on both
    // sides.
    EXPECT_EQ(fpBookmarkGetLast(parent)->type == kObjDict ? fpBookmarkGetLast(parent)->v.dict : nullptr,
              prev ? prev->v.dict : nullptr);
    return titles;
  }

  // No page was loaded or counted as changed by an outline edit.
  void expectNoPageChanged() {
    for (int32_t i = 0; i < doc_->pageCount; ++i) {
      // The page table may not exist when no page has been loaded, and the null passed then counts
      // as not modified.
      EXPECT_EQ(fpPageIsModified(doc_->pages ? doc_->pages[i] : nullptr), 0) << "page " << i;
    }
  }

  OpenDocPtr doc_;
};

using Lines = std::vector<std::string>;

TEST_F(BookmarkTest, ReadsTheTreeInReadingOrder) {
  load(outlineBuilder());
  EXPECT_EQ(outline(), (Lines{"A", "B", "  B1", "  B2", "C"}));
  EXPECT_TRUE(fpBookmarkHasChildren(object(22)));
  EXPECT_FALSE(fpBookmarkHasChildren(object(23)));
  // Starting at A, the chain of /Next leads through B to C.
  EXPECT_EQ(fpBookmarkLastSibling(object(21))->v.dict, object(23)->v.dict);
  EXPECT_EQ(fpBookmarkGetParent(object(24))->v.dict, object(22)->v.dict);
  // The item comes first and the possible ancestor second: B2 is within B, but B isn't within B2.
  EXPECT_TRUE(fpBookmarkIsWithin(object(25), object(22)));
  EXPECT_FALSE(fpBookmarkIsWithin(object(22), object(25)));
}

// Page index 1 is object 11. The target takes its top, 380, and its left, 20, from the first two
// numbers of the view, in the opposite order in /XYZ, followed by the zoom of 2.
TEST_F(BookmarkTest, FirstBookmarkMakesTheOutline) {
  FPDoc* doc = load(pagesBuilder(2));
  const FPRect view{380, 20, 10, 250};
  FPObj* item = fpDocAddBookmark(doc, u"Intro", 1, &view, 2);
  ASSERT_NE(item, nullptr) << trvGetErrorMsg();
  // There was no outline before the bookmark was added, so the root is fetched only now. Its
  // /First and /Last are both the new item.
  FPObj* root = fpDocGetOutlines(doc);
  ASSERT_EQ(root->type, kObjDict);
  EXPECT_STREQ(fpDictFind(root->v.dict, "Type")->v.name->text, "Outlines");
  EXPECT_EQ(fpBookmarkGetFirst(root, 0)->v.dict, item->v.dict);
  EXPECT_EQ(fpBookmarkGetLast(root)->v.dict, item->v.dict);
  EXPECT_EQ(intEntry(root, "Count"), 1);
  EXPECT_EQ(serialise(doc, fpDictFind(item->v.dict, "Dest")), "[11 0 R /XYZ 20.0 380.0 2.0]");
  EXPECT_EQ(titleOf(item), "Intro");
  EXPECT_TRUE(fpDocIsModified(doc));
  expectNoPageChanged();
}

TEST_F(BookmarkTest, BookmarksAddedGoLastWithTheirCounts) {
  FPDoc* doc = load(outlineBuilder());
  const FPRect view{400, 0, 0, 300};
  ASSERT_NE(fpDocAddBookmark(doc, u"D", 2, &view, 0), nullptr) << trvGetErrorMsg();
  EXPECT_EQ(children(fpDocGetOutlines(doc)), (Lines{"A", "B", "C", "D"}));
  // The root's five open items become six.
  EXPECT_EQ(intEntry(fpDocGetOutlines(doc), "Count"), 6);
  // Index 3 is past the last of three pages. The failure shows as null, with the reason in
  // trvGetError.
  EXPECT_EQ(fpDocAddBookmark(doc, u"E", 3, &view, 0), nullptr);
  EXPECT_EQ(trvGetError(), kErrOutOfRange);
}

TEST_F(BookmarkTest, TitleLeavesOutTheWordSeparator) {
  FPDoc* doc = load(outlineBuilder());
  ASSERT_EQ(fpBookmarkSetTitle(doc, object(21), u"A\uFFFBZ"), 0);
  const FPObj* title = fpDictFind(object(21)->v.dict, "Title");
  ASSERT_EQ(title->type, kObjString);
  // The title is the byte order mark FE FF followed by A and Z as two bytes each, six in all. The
  // length is given explicitly on both sides because the text contains zero bytes.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(title->v.string->bytes), title->v.string->length),
            std::string("\xFE\xFF\0A\0Z", 6));
}

// A title equal to the one held keeps its bytes (PDFDocEncoding here) and
// changes nothing.
TEST_F(BookmarkTest, SameTitleKeepsItsBytes) {
  FPDoc* doc = load(outlineBuilder());
  ASSERT_EQ(fpBookmarkSetTitle(doc, object(21), u"A"), 0);
  // The title is still the one byte read from the file, where the form with a byte order mark
  // would take four.
  EXPECT_EQ(fpDictFind(object(21)->v.dict, "Title")->v.string->length, 1u);
  EXPECT_FALSE(fpDocIsModified(doc));
}

TEST_F(BookmarkTest, DeletingTheOnlyBookmarkTakesTheOutline) {
  FPDoc* doc = load(pagesBuilder(1));
  const FPRect view{400, 0, 0, 300};
  FPObj* item = fpDocAddBookmark(doc, u"Only", 0, &view, 0);
  ASSERT_NE(item, nullptr);
  ASSERT_EQ(fpBookmarkDelete(doc, item), 0) << trvGetErrorMsg();
  // The root goes together with its last item, and the document then gives a null object for its
  // outline.
  EXPECT_EQ(fpDocGetOutlines(doc)->type, kObjNull);
  EXPECT_TRUE(outline().empty());
}

// An item is deleted with all that is under it: without B, B1 and B2 the root's count falls from 5
// to 2, while a single leaf brings it to 4.
TEST_F(BookmarkTest, DeletingKeepsLinksAndCounts) {
  const struct {
    int item;
    Lines order;
    int32_t rootCount;
  } rows[] = {
      {21, {"B", "  B1", "  B2", "C"}, 4},
      {23, {"A", "B", "  B1", "  B2"}, 4},
      {22, {"A", "C"}, 2},
      {24, {"A", "B", "  B2", "C"}, 4},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.item);
    FPDoc* doc = load(outlineBuilder());
    ASSERT_EQ(fpBookmarkDelete(doc, object(row.item)), 0) << trvGetErrorMsg();
    EXPECT_EQ(outline(), row.order);
    // The titles returned are ignored here. The call is made for the link checks inside it, at the
    // top level and under B.
    children(fpDocGetOutlines(doc));
    children(object(22));
    EXPECT_EQ(intEntry(fpDocGetOutlines(doc), "Count"), row.rootCount);
    expectNoPageChanged();
  }
}

// With after 1 the item becomes the target's next sibling, and with 0 its last child. Putting A
// into B raises B's count from 2 to 3, and putting B1 into C lowers it to 1. C moved after B1 also
// lands in B, which becomes its parent.
TEST_F(BookmarkTest, MovesKeepLinksBothWaysAndCounts) {
  const struct {
    int item, target, after;
    Lines order;
    int32_t bCount;
  } rows[] = {
      {22, 23, 1, {"A", "C", "B", "  B1", "  B2"}, 2},
      {21, 23, 1, {"B", "  B1", "  B2", "C", "A"}, 2},
      {23, 21, 1, {"A", "C", "B", "  B1", "  B2"}, 2},
      {23, 24, 1, {"A", "B", "  B1", "  C", "  B2"}, 3},
      {21, 22, 0, {"B", "  B1", "  B2", "  A", "C"}, 3},
      {24, 23, 0, {"A", "B", "  B2", "C", "  B1"}, 1},
      {25, 21, 1, {"A", "B2", "B", "  B1", "C"}, 1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::to_string(row.item) + " -> " + std::to_string(row.target));
    FPDoc* doc = load(outlineBuilder());
    ASSERT_EQ(fpBookmarkMove(doc, object(row.item), object(row.target), row.after), 0) << trvGetErrorMsg();
    EXPECT_EQ(outline(), row.order);
    // Any of these may have gained or lost a child, so the links are checked under each, including
    // those with no children.
    for (int parent : {20, 21, 22, 23}) children(object(parent));
    // Every item is open, so the root's count is 5 wherever they are moved.
    EXPECT_EQ(intEntry(fpDocGetOutlines(doc), "Count"), 5);
    EXPECT_EQ(intEntry(object(22), "Count"), row.bCount);
    EXPECT_TRUE(fpDocIsModified(doc));
    expectNoPageChanged();
  }
}

// An item that loses its last child loses its /Count with it.
TEST_F(BookmarkTest, ChildlessItemHasNoCount) {
  FPDoc* doc = load(outlineBuilder());
  ASSERT_EQ(fpBookmarkMove(doc, object(24), object(23), 1), 0);
  ASSERT_EQ(fpBookmarkMove(doc, object(25), object(23), 1), 0);
  // The entries must be absent. Reading the count with intEntry would accept a stored 0 as well.
  EXPECT_EQ(fpDictFind(object(22)->v.dict, "Count"), nullptr);
  EXPECT_EQ(fpDictFind(object(22)->v.dict, "First"), nullptr);
  EXPECT_EQ(fpDictFind(object(22)->v.dict, "Last"), nullptr);
}

// A negative count marks an item shown closed. Moving A past it leaves -2 alone, and moving A into
// it gives -3: the size grows with the child, and the sign stays.
TEST_F(BookmarkTest, ClosedItemStaysClosed) {
  FPDoc* doc = load(outlineBuilder("/Count -2"));
  ASSERT_EQ(fpBookmarkMove(doc, object(21), object(23), 1), 0);
  EXPECT_EQ(intEntry(object(22), "Count"), -2);
  ASSERT_EQ(fpBookmarkMove(doc, object(21), object(22), 0), 0);
  EXPECT_EQ(intEntry(object(22), "Count"), -3);
}

// These return 0 like a move that worked. B1 is the first of B's two children, and moving it into
// B doesn't send it to the end.
TEST_F(BookmarkTest, MovesThatChangeNothing) {
  const struct {
    int item, target, after;
  } rows[] = {
      {24, 22, 0},  // into its own parent
      {22, 22, 1},  // after itself
      {20, 21, 1},  // the root
  };
  for (const auto& row : rows) {
    FPDoc* doc = load(outlineBuilder());
    EXPECT_EQ(fpBookmarkMove(doc, object(row.item), object(row.target), row.after), 0);
    EXPECT_EQ(outline(), (Lines{"A", "B", "  B1", "  B2", "C"}));
  }
}

// An item placed under itself would form a ring cut off from the root. The child B2 as a sibling
// target is refused for that reason too, since its parent is B. Nothing can stand beside the root,
// which has no parent.
TEST_F(BookmarkTest, MovesIntoItselfAreRefused) {
  const struct {
    int item, target, after;
  } rows[] = {
      {22, 24, 0},  // into its child
      {22, 25, 1},  // after its child, so under itself
      {22, 22, 0},  // into itself
      {21, 20, 1},  // beside the root
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::to_string(row.item) + " -> " + std::to_string(row.target));
    FPDoc* doc = load(outlineBuilder());
    EXPECT_EQ(fpBookmarkMove(doc, object(row.item), object(row.target), row.after), kErrInvalidArgument);
    EXPECT_EQ(outline(), (Lines{"A", "B", "  B1", "  B2", "C"}));
    // The refusal comes before the first change, so the document isn't marked as modified.
    EXPECT_FALSE(fpDocIsModified(doc));
  }
}

// Broken files whose outlines loop open and list the items up to the loop;
// walks, counts and moves end.
TEST_F(BookmarkTest, LoopingOutlinesEnd) {
  const struct {
    const char* name;
    std::vector<std::pair<int, std::string>> objects;  // replacing those of outlineBuilder
    Lines order;
  } rows[] = {
      {"next loop", {{23, "<< /Title (C) /Parent 20 0 R /Prev 22 0 R /Next 21 0 R >>"}}, {"A", "B", "  B1", "  B2", "C"}},
      {"child is an ancestor", {{25, "<< /Title (B2) /Parent 22 0 R /Prev 24 0 R /First 20 0 R >>"}},
       {"A", "B", "  B1", "  B2", "C"}},
      {"next to itself", {{21, "<< /Title (A) /Parent 20 0 R /Next 21 0 R >>"}}, {"A"}},
      {"parent loop",
       {{24, "<< /Title (B1) /Parent 25 0 R /Next 25 0 R >>"}, {25, "<< /Title (B2) /Parent 24 0 R >>"}},
       {"A", "B", "  B1", "  B2", "C"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    PdfBuilder builder = outlineBuilder();
    // Each listed object replaces the one of the same number, and the rest of the outline stays
    // intact.
    for (const auto& [number, body] : row.objects) builder.object(number, body);
    FPDoc* doc = load(builder);
    EXPECT_EQ(outline(), row.order);
    EXPECT_NE(fpBookmarkLastSibling(object(21)), nullptr);
    EXPECT_FALSE(fpBookmarkIsWithin(object(24), object(21)));
    // The item itself is counted, so the result is at least 1 even where its links lead nowhere
    // new.
    EXPECT_GE(fpBookmarkCount(doc, object(21), 0), 1);
    // The results of both moves are ignored. On links this broken a move may be done or refused;
    // what matters is that it returns and that the outline can still be walked.
    fpBookmarkMove(doc, object(23), object(21), 1);
    fpBookmarkMove(doc, object(24), object(21), 0);
    EXPECT_FALSE(outline().empty());
  }
}

// An outline nested past the walk's limit: the levels within it and the
// rest of the outline are listed, and the walk says what it left out.
TEST_F(BookmarkTest, NestingPastTheLimitIsReported) {
  // Two levels more than the walk goes down, so L0 to the last allowed level are listed and two
  // are left out.
  const int depth = kBookmarkMaxDepth + 2;
  PdfBuilder builder = pagesBuilder(1);
  builder.object(1, "<< /Type /Catalog /Pages 2 0 R /Outlines 20 0 R >>")
      .object(20, "<< /Type /Outlines /First 100 0 R /Last 99 0 R >>")
      .object(99, "<< /Title (After) /Parent 20 0 R /Prev 100 0 R >>");
  for (int level = 0; level < depth; ++level) {
    // Level n is object 100 + n, its parent is 99 + n and its child 101 + n. Level 3 is object
    // 103, under 102 and over 104, while level 0 hangs from the root, object 20.
    std::string entries = "/Title (L" + std::to_string(level) + ") /Parent " +
                          (level ? std::to_string(99 + level) : std::string("20")) + " 0 R";
    if (level == 0) entries += " /Next 99 0 R";
    const std::string child = std::to_string(101 + level) + " 0 R";
    // The deepest item gets no child, so the chain ends there.
    if (level + 1 < depth) entries += " /First " + child + " /Last " + child;
    builder.object(100 + level, "<< " + entries + " >>");
  }
  load(builder);
  Listed listed;
  // The error is returned at the end of the walk and not in place of it: the item "After", which
  // follows the deep branch, is still listed.
  EXPECT_EQ(fpDocForEachBookmark(doc_.get(), listItem, &listed), kErrLimitCheck);
  EXPECT_STREQ(trvGetErrorMsg(), "Bookmarks nested too deeply");
  // One line for each allowed level, plus "After".
  ASSERT_EQ(listed.lines.size(), static_cast<std::size_t>(kBookmarkMaxDepth) + 1);
  const int deepest = kBookmarkMaxDepth - 1;
  EXPECT_EQ(listed.lines[deepest], std::string(2 * deepest, ' ') + "L" + std::to_string(deepest));
  EXPECT_EQ(listed.lines.back(), "After");
}

TEST_F(BookmarkTest, UnicodeTitlesRoundTrip) {
  FPDoc* doc = load(outlineBuilder());
  const char16_t* title = u"Gr\u00FC\u00DFe \u2013 \u65E5\u672C \U0001F600";
  ASSERT_EQ(fpBookmarkSetTitle(doc, object(24), title), 0);
  ASSERT_NE(saved(doc), "");
  // The document is closed before the saved file is opened, so the title can only come from that
  // file. doc must not be used from here on.
  doc_.reset();
  OpenDocPtr reopened(fpDocOpen((dir_ / "out.pdf").c_str()));
  ASSERT_NE(reopened, nullptr) << trvGetErrorMsg();
  // Item 24 is found under its old number, as the save keeps object numbers here.
  char16_t* read = fpBookmarkGetiTitle(fpDocGetObj(reopened.get(), fpObjKeyMake(24, 0)));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(std::u16string(read), std::u16string(title));
  std::free(read);
}

}  // namespace
}  // namespace folvo::test
