// The emitter's lists: items between chained galleys read between them,
// arrays of items linked into lists and chains, and the middle texts of
// sections.
#include "export/emitter/emitter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "analysis/items/ditem.h"
#include "core/base/alloc.h"
#include "core/base/nozzle.h"
#include "export/outmap/export_output_map.h"
#include "export/sinks/mem_nozzle.h"
#include "export_record.h"

namespace folvo::test {
namespace {

// A rectangle by its edges; y grows upwards.
FPRect box(float left, float bottom, float right, float top) { return FPRect{top, left, bottom, right}; }

// Eight fixed slots. Tests keep pointers into the vector and orderOf computes letters from them,
// so it must not grow, and an index must lie in 0 to 7.
struct Items {
  std::vector<DItem> all = std::vector<DItem>(8);
  DItem* add(int index, uint8_t kind, FPRect rect = {}, int zone = 0) {
    DItem* item = &all[index];
    // Clears links, flags and the written mark, so a test sets only the fields it is about.
    std::memset(item, 0, sizeof *item);
    item->kind = kind;
    item->rect = rect;
    item->zone = zone;
    return item;
  }
};

// A display list of the toolkit's allocator, as the emitter makes them.
DisplayEntry* listOf(const std::vector<DItem*>& items) {
  // The tests hand this list to sortBetweenGalleys and free only the one it returns.
  auto* list = static_cast<DisplayEntry*>(trvMalloc(sizeof(DisplayEntry) * items.size(), "Display List"));
  for (std::size_t i = 0; i < items.size(); ++i) list[i] = DisplayEntry{items[i], 0};
  return list;
}

// The list as the letters of its items (a, b, ... by their slot in `items`).
std::string orderOf(const DisplayEntry* list, int count, const Items& items) {
  std::string letters;
  // The letter comes from the slot, not from the place in the list: the item in slot 2 is c
  // wherever it stands. Items from elsewhere would give a meaningless difference.
  for (int i = 0; i < count; ++i) letters += static_cast<char>('a' + (list[i].item - items.all.data()));
  return letters;
}

// With b at 200 to 400 under a, the gap runs from 400 to 500. A table at 420 to 480 lies in it and
// is read before b, giving acbde. With tops at 450 and 490 the picture comes first; with equal
// tops of 480, the left edge 110 goes before 200. A table reaching up to 580 leaves the gap and
// keeps its place after b.
struct BetweenCase {
  const char* name;
  FPRect second;      // the chain successor of galley a
  FPRect table;       // item c
  FPRect picture;     // item d
  const char* order;  // after flattening; a and b are the chain, e another galley
};

// Galley a spans 100..300 across, 500..700 up; e stands beside the column.
const BetweenCase kBetweenCases[] = {
    {"TableInTheGapComesBeforeTheSuccessor", box(100, 200, 300, 400), box(120, 420, 280, 480), box(400, 50, 450, 60), "acbde"},
    {"BothInTheGapHighestFirst", box(100, 200, 300, 400), box(120, 420, 280, 450), box(120, 455, 280, 490), "adcbe"},
    {"EqualTopsLeftFirst", box(100, 200, 300, 400), box(200, 420, 280, 480), box(110, 420, 190, 480), "adcbe"},
    {"HalfInTheGapStays", box(100, 200, 300, 400), box(120, 420, 280, 580), box(400, 50, 450, 60), "abcde"},
    {"SuccessorBesideNotBelow", box(320, 500, 500, 700), box(120, 420, 280, 480), box(400, 50, 450, 60), "abcde"},
};

class BetweenGalleys : public ExportRecordTest, public ::testing::WithParamInterface<BetweenCase> {};

TEST_P(BetweenGalleys, ItemsInTheGapAreReadBetweenTheChainedGalleys) {
  const BetweenCase& c = GetParam();
  Items items;
  DItem* a = items.add(0, kItemGalley, box(100, 500, 300, 700));
  DItem* b = items.add(1, kItemGalley, c.second);
  DItem* table = items.add(2, kItemTable, c.table);
  DItem* picture = items.add(3, kItemPicture, c.picture);
  DItem* other = items.add(4, kItemGalley, box(600, 500, 700, 700));
  a->galley.chainNext = b;
  b->galley.chainPrev = a;
  // Only four, as b is not in the list and is reached through a's chain alone. The call adds it
  // and updates the count, which orderOf then relies on.
  int count = 4;
  DisplayEntry* flat = sortBetweenGalleys(listOf({a, table, picture, other}), &count, 0);
  ASSERT_NE(flat, nullptr);
  EXPECT_EQ(orderOf(flat, count, items), c.order);
  EXPECT_EQ(a->galley.chainNext, nullptr) << "each galley is written on its own";
  std::free(flat);
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, BetweenGalleys, ::testing::ValuesIn(kBetweenCases),
                         [](const auto& info) { return std::string(info.param.name); });

class EmitterLists : public ExportRecordTest {};

TEST_F(EmitterLists, EachGalleyIsReadOnceAfterItsChainPredecessor) {
  Items items;
  DItem* a = items.add(0, kItemGalley, box(100, 500, 300, 700));
  DItem* b = items.add(1, kItemGalley, box(100, 200, 300, 400));
  DItem* c = items.add(2, kItemGalley, box(100, 0, 300, 100));
  DItem* nested = items.add(3, kItemGalley, box(400, 500, 500, 700), 7);
  DItem* nestedNext = items.add(4, kItemGalley, box(400, 200, 500, 400), 7);
  a->galley.chainNext = b;
  b->galley.chainNext = c;
  c->galley.chainNext = a;  // a loop: each galley is read once
  nested->galley.chainNext = nestedNext;
  int count = 3;  // b also stands in the list on its own
  // From a the chain brings in b and c, and c's link back to a adds nothing. Then d follows, and
  // the list's own b is passed over as already read. The successor of d is in slot 4 and would
  // show as an e; it stays out because d belongs to zone 7.
  DisplayEntry* flat = sortBetweenGalleys(listOf({a, nested, b}), &count, 0);
  ASSERT_NE(flat, nullptr);
  EXPECT_EQ(orderOf(flat, count, items), "abcd");
  EXPECT_EQ(nested->galley.chainNext, nestedNext) << "another zone's chain is its own zone's to flatten";
  std::free(flat);
}

TEST_F(EmitterLists, LinkingAnArrayChainsRunsOfGalleys) {
  Items items;
  DItem* before = items.add(0, kItemGalley);
  DItem* g1 = items.add(1, kItemGalley);
  DItem* g2 = items.add(2, kItemGalley);
  DItem* table = items.add(3, kItemTable);
  DItem* g3 = items.add(4, kItemGalley);
  DItem* stale = items.add(5, kItemGalley);
  // Links left from earlier use, which the linking must overwrite: if one survived, a run would go
  // on into an item that is not in the array.
  g2->galley.chainNext = stale;
  g3->galley.chainNext = stale;
  table->next = stale;
  DItem* array[] = {g1, g2, table, g3};
  // The array falls into the runs g1 g2, the table, and g3. It starts with a galley, so the first
  // run continues the chain of before, and it ends with one, so that galley is returned.
  EXPECT_EQ(linkDItemArray(array, 4, before), g3);
  EXPECT_EQ(before->galley.chainNext, g1);
  EXPECT_EQ(g1->galley.chainPrev, before);
  EXPECT_EQ(g1->galley.chainNext, g2);
  EXPECT_EQ(g2->galley.chainPrev, g1);
  EXPECT_EQ(g2->galley.chainNext, nullptr) << "a run ends its chain";
  EXPECT_EQ(g3->galley.chainNext, nullptr);
  EXPECT_EQ(g1->next, table) << "only a run's first galley stands in the list";
  EXPECT_EQ(g2->next, nullptr);
  EXPECT_EQ(table->next, g3);
  EXPECT_EQ(g3->next, nullptr);
  // The marks are set on the table as well as on the galleys, and on g2 too, though it stands in
  // no list.
  for (const DItem* item : array) {
    EXPECT_EQ(item->written, 1);
    EXPECT_TRUE(item->flags & kItemNeverChained);
  }
}

TEST_F(EmitterLists, AnArrayEndingWithAnotherKindGivesNoGalley) {
  Items items;
  DItem* before = items.add(0, kItemGalley);
  DItem* table = items.add(1, kItemTable);
  DItem* g1 = items.add(2, kItemGalley);
  DItem* picture = items.add(3, kItemPicture);
  DItem* array[] = {table, g1, picture};
  // The result depends on the last item alone: the picture ends the array, so g1 is not returned
  // although it is a galley.
  EXPECT_EQ(linkDItemArray(array, 3, before), nullptr);
  EXPECT_EQ(before->galley.chainNext, nullptr) << "the array does not start with a galley";
  EXPECT_EQ(g1->galley.chainPrev, nullptr);
  EXPECT_EQ(table->next, g1);
  EXPECT_EQ(g1->next, picture);
  // With no items the result is null as well, not the galley passed in.
  EXPECT_EQ(linkDItemArray(array, 0, before), nullptr);
}

// Copies the terminator too, hence the size plus one. The test stores the result in a style and
// does not free it itself.
char16_t* ownedText(const std::u16string& text) {
  auto* copy = static_cast<char16_t*>(std::malloc((text.size() + 1) * sizeof(char16_t)));
  std::memcpy(copy, text.c_str(), (text.size() + 1) * sizeof(char16_t));
  return copy;
}

TEST_F(EmitterLists, MiddleTextsAreWrittenAsSectionTexts) {
  StylePtr style(trvStyleCreate());
  MapPtr map(createExportOutputMap(kExportMapHtmlEntities));
  trvStyleSetOutputMap(style.get(), map.get());
  // The map turns characters into HTML entities, but this text is markup and is expected to come
  // out with its angle brackets as they are.
  style->sections[kSectionWidgetList].item = ownedText(u"<option>");
  Nozzle* sink = trvMemNozzleCreate(1);
  ASSERT_EQ(trvNozzlePush(sink), 0);
  EXPECT_EQ(writeSectionMiddle(nullptr, style.get(), kSectionWidgetList), 0);
  EXPECT_EQ(writeSectionMiddle(nullptr, style.get(), kSectionWidgetCombo), 0) << "no middle text";
  // The count is one past the last section, and such an index is accepted and writes nothing.
  EXPECT_EQ(writeSectionMiddle(nullptr, style.get(), kStyleSectionCount), 0);
  trvStyleSetSectionOutput(style.get(), 0);
  EXPECT_EQ(writeSectionMiddle(nullptr, style.get(), kSectionWidgetList), 0) << "collected, then dropped";
  // The section is now written although output is still off, which gives the second "<option>"
  // below; the first came from the call before output was turned off.
  trvStyleSetSectionAlways(style.get(), kSectionWidgetList, 1);
  EXPECT_EQ(writeSectionMiddle(nullptr, style.get(), kSectionWidgetList), 0);
  int length = 0;
  EXPECT_EQ(utf8(taken(trvMemNozzleGetText(sink, &length))), "<option><option>");
  trvNozzlePop();
}

}  // namespace
}  // namespace folvo::test
