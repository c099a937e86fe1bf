// Annotation item lists: making items of each kind, joining lists, walking,
// finding, removing and freeing them (LeakSanitizer catches what is not freed).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/base/error_status.h"
#include "core/geometry/rect.h"
#include "doc/annotitems/annot_item.h"
#include "core/objects/document_raii.h"

namespace {

// Owns a list and the lists joined to it (free each list head once).
struct Lists {
  // For lists joined together, each head has an entry of its own, since freeing one list stops at
  // the join.
  std::vector<AnnotItem*> heads;
  ~Lists() {
    for (AnnotItem* head : heads) trvAnnotFreeList(head);
  }
};

AnnotItem* make(const char* kind, const char* range, int flags = 0) {
  // Left is the third member, which the test of trvAnnotFind relies on when it expects 10.
  const TRVRect rect{100, 50, 10, 90};
  AnnotItem* item = trvAnnotCreate(kind, range, &rect, flags, 1, nullptr);
  EXPECT_NE(item, nullptr) << kind << ": " << trvGetErrorMsg();
  return item;
}

std::vector<int32_t> flagsOf(AnnotItem* list) {
  std::vector<int32_t> flags;
  // Joining to an empty list makes a head without a subtype. It is no real item, so the walk
  // starts after it.
  for (AnnotItem* item = list && list->subtype ? list : trvAnnotNext(list); item; item = trvAnnotNext(item))
    flags.push_back(item->flags);
  return flags;
}

// Item kinds are interned names: the engine runs.
class AnnotItemListTest : public testing::Test {
 protected:
  // An engine that fails to start ends the test here, before names are interned.
  void SetUp() override { ASSERT_EQ(engine_.code(), 0); }
  folvo::EngineScope engine_;
};

TEST_F(AnnotItemListTest, KindsSetSubtypeAndAction) {
  struct Case {
    const char* kind;
    const char* subtype;
    const char* action;
  };
  const Case cases[] = {
      {"GoTo", "Link", "GoTo"},          {"GoToR", "Link", "GoToR"},
      {"URI", "Link", "URI"},            {"Launch", "Link", "Launch"},
      {kAnnotImageBox, kAnnotImageBox, nullptr}, {kAnnotTableBox, kAnnotTableBox, nullptr},
      {kAnnotCropBox, kAnnotCropBox, nullptr},   {kAnnotOrderBox, kAnnotOrderBox, nullptr},
  };
  for (const Case& c : cases) {
    AnnotItem* item = make(c.kind, "2-#", 7);
    ASSERT_NE(item, nullptr);
    EXPECT_STREQ(item->subtype->text, c.subtype);
    EXPECT_STREQ(trvAnnotGetActionName(item), c.action);
    // For links the handled kind is the action, for boxes the subtype, since a box has no action.
    EXPECT_EQ(trvAnnotIsHandledKind(c.action ? item->action : item->subtype), 1);
    // The range "2-#" counts from 1 and the index from 0: index 0 is page 1 and outside, index 4
    // is the last of five and inside.
    EXPECT_EQ(trvAnnotOnPage(0, 5, item), 0);
    EXPECT_EQ(trvAnnotOnPage(4, 5, item), 1);
    trvAnnotFree(item);
  }
}

TEST_F(AnnotItemListTest, BadKindRangeOrItemFailsCleanly) {
  const TRVRect rect{};
  EXPECT_EQ(trvAnnotCreate("Named", "1", &rect, 0, 0, nullptr), nullptr);
  EXPECT_EQ(trvGetError(), kErrUnexpectedFormat);
  EXPECT_STREQ(trvGetErrorMsg(), "Unknown annotation type 'Named'");
  // All digits, so only the length of the range can be at fault.
  const std::string tooLong(120, '1');
  EXPECT_EQ(trvAnnotCreate("URI", tooLong.c_str(), &rect, 0, 0, nullptr), nullptr);
  EXPECT_STREQ(trvGetErrorMsg(), "Range too complex");
  EXPECT_EQ(trvAnnotAlter(nullptr, "1", nullptr, nullptr, nullptr), kErrDoesNotExist);
  EXPECT_STREQ(trvGetErrorMsg(), "not a valid annot fit for alteration.");
}

TEST_F(AnnotItemListTest, AlterReplacesOnlyWhatIsGiven) {
  AnnotItem* item = make("URI", "1", 3);
  ASSERT_NE(item, nullptr);
  const int32_t visible = 0;
  // Null arguments leave their values as they are. Visibility goes in by pointer, so that 0 can be
  // told from "not given".
  ASSERT_EQ(trvAnnotAlter(item, "4-5", nullptr, nullptr, &visible), 0);
  EXPECT_EQ(item->flags, 3);
  EXPECT_EQ(item->visible, 0);
  EXPECT_STREQ(item->action->text, "URI");
  // "4-5" covers the indexes 3 and 4, and the old range "1", index 0, no longer counts.
  EXPECT_EQ(trvAnnotOnPage(4, 9, item), 1);
  EXPECT_EQ(trvAnnotOnPage(0, 9, item), 0);
  // A bad range changes nothing.
  EXPECT_NE(trvAnnotAlter(item, std::string(120, '1').c_str(), nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(trvAnnotOnPage(4, 9, item), 1);
  trvAnnotFree(item);
}

TEST_F(AnnotItemListTest, JoinedListIsWalkedButNotFreedWithTheFirst) {
  // Prepending puts the new item first, so a holds the flags 1, 2 and b holds 3, 4.
  AnnotItem* a = trvAnnotPrepend(make("URI", "1", 2), make("GoTo", "1", 1));
  AnnotItem* b = trvAnnotPrepend(make(kAnnotImageBox, "2", 4), make(kAnnotTableBox, "3", 3));
  // Only b is given to the owner; a is freed by hand below and c right after its join is refused.
  Lists owned{{b}};
  a = trvAnnotJoinLists(a, b);
  EXPECT_EQ(flagsOf(a), (std::vector<int32_t>{1, 2, 3, 4}));
  // A second join, or one back into the list, is refused.
  AnnotItem* c = make("URI", "1", 9);
  // a already ends in a join to b, so the list comes back unchanged and c still belongs to the
  // caller.
  EXPECT_EQ(trvAnnotJoinLists(a, c), a);
  EXPECT_EQ(trvGetError(), kErrInvalidArgument);
  // a leads to b, so a join from b to a would make a circle and walks would not end.
  EXPECT_EQ(trvAnnotJoinLists(b, a), b);
  EXPECT_EQ(trvAnnotFreeList(c), nullptr);
  // Finding goes through the join.
  TRVRect rect{};
  int32_t flags = 0;
  // The table box has the range "3", which is index 2; index 0 below finds nothing.
  EXPECT_NE(trvAnnotFind(a, kAnnotTableBox, 2, 5, &rect, &flags), nullptr);
  EXPECT_EQ(flags, 3);
  EXPECT_FLOAT_EQ(rect.left, 10);
  EXPECT_EQ(trvAnnotFind(a, kAnnotTableBox, 0, 5, nullptr, nullptr), nullptr);
  // Frees a's own two items, stops at the join and returns the list behind it, which still works.
  EXPECT_EQ(trvAnnotFreeList(a), b);
  EXPECT_EQ(flagsOf(b), (std::vector<int32_t>{3, 4}));
}

TEST_F(AnnotItemListTest, JoinToEmptyListAndNullOther) {
  AnnotItem* b = make("URI", "1", 5);
  // There is no item to hang the join on, so a head without a subtype is made for it. It has to be
  // freed like an item, and freeing it gives back b.
  AnnotItem* joined = trvAnnotJoinLists(nullptr, b);
  ASSERT_NE(joined, nullptr);
  EXPECT_EQ(joined->subtype, nullptr);
  EXPECT_EQ(trvAnnotNext(joined), b);
  EXPECT_EQ(trvAnnotFreeList(joined), b);
  EXPECT_EQ(trvAnnotJoinLists(b, nullptr), b);
  // Joining nothing is no error, unlike the refused joins above.
  EXPECT_EQ(trvGetError(), 0);
  trvAnnotFreeList(b);
}

TEST_F(AnnotItemListTest, RemoveUnlinksOrJustFrees) {
  AnnotItem* second = make("URI", "1", 2);
  // Built from the inside out: 3, then 2 in front of it, then 1, which gives 1, 2, 3.
  AnnotItem* list = trvAnnotPrepend(trvAnnotPrepend(make("URI", "1", 3), second), make("URI", "1", 1));
  // Removing frees the item as well, so second must not be used after this line.
  list = trvAnnotRemove(list, second);
  EXPECT_EQ(flagsOf(list), (std::vector<int32_t>{1, 3}));
  // An item of no list is freed and the list stays as it was.
  EXPECT_EQ(trvAnnotRemove(list, make("GoTo", "1", 8)), list);
  EXPECT_EQ(flagsOf(list), (std::vector<int32_t>{1, 3}));
  // The head itself goes, so the returned list has to replace the old pointer.
  list = trvAnnotRemove(list, list);
  EXPECT_EQ(flagsOf(list), (std::vector<int32_t>{3}));
  trvAnnotFreeList(list);
}

TEST_F(AnnotItemListTest, NoteInfoAndTargetReplaceCopies) {
  AnnotItem* item = trvAnnotNew();
  ASSERT_NE(item, nullptr);
  // The members are top, left, bottom and right: 40, 10, 20 and 30.
  const FPRect rect{40, 10, 20, 30};
  ASSERT_EQ(trvAnnotSetNoteInfo(item, &rect, &rect, 1, u"Title", u"Text\u20AC", nullptr, "D:20240101"), 0);
  // The second call replaces the title and adds a subject. Its null popup rectangle keeps the one
  // from the first call.
  ASSERT_EQ(trvAnnotSetNoteInfo(item, &rect, nullptr, 0, u"Other", u"Text\u20AC", u"Subject", ""), 0);
  const char16_t *title = nullptr, *subject = nullptr, *contents = nullptr;
  const char* date = nullptr;
  FPPoint topLeft{};
  FPRect popup{};
  trvAnnotGetNoteInfo(item, &topLeft, &title, &subject, &contents, &date, nullptr, &popup, nullptr, nullptr);
  // A note not yet written keeps the popup rectangle its popup is made from.
  EXPECT_FLOAT_EQ(popup.right, 30);
  EXPECT_FLOAT_EQ(popup.bottom, 20);
  EXPECT_EQ(std::u16string(title), u"Other");
  EXPECT_EQ(std::u16string(subject), u"Subject");
  EXPECT_EQ(std::u16string(contents), u"Text\u20AC");
  EXPECT_STREQ(date, "D:20240101");  // an empty date keeps the old one
  EXPECT_FLOAT_EQ(topLeft.y, 40);
  ASSERT_EQ(trvAnnotSetTarget(item, "https://example.org/"), 0);
  EXPECT_STREQ(trvAnnotGetTarget(nullptr, item), "https://example.org/");
  trvAnnotSetSize(item, 22, 18);
  // Bottom 20 and left 10 stay put: the top becomes 20 + 22 = 42 and the right edge 10 + 18 = 28.
  EXPECT_FLOAT_EQ(item->rect.top, 42);
  EXPECT_FLOAT_EQ(item->rect.right, 28);
  trvAnnotFree(item);
}

}  // namespace
