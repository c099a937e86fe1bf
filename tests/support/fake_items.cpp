/*
 * Answers the display-item services from FakeItem records: asItem() disguises one as a DItem, and
 * fake() undoes the cast. Marks and links live in each item, while the selected page and the
 * document are in gState. That state lasts from test to test, so a test must set what it relies
 * on.
 */
#include "support/fake_items.h"

namespace folvo::test {
namespace {

FakeItemState gState;

FakeItem* fake(const DItem* item) { return reinterpret_cast<FakeItem*>(const_cast<DItem*>(item)); }

int itemKind(const DItem* item) { return fake(item)->kind; }
DItem* itemNext(const DItem* item) { return asItem(fake(item)->next); }
DItem* itemContinuation(const DItem* item) { return asItem(fake(item)->continuation); }
int itemWritten(const DItem* item) { return fake(item)->written; }
void itemClearWritten(DItem* item) { fake(item)->written = 0; }
void itemSelectPage(DItem* item) { gState.selectedPage = fake(item)->page; }
TRVDoc* itemDoc(const DItem*) { return gState.doc; }

}  // namespace

FakeItemState& fakeItemState() { return gState; }

// Works on a copy of the record: the slots not set here keep the caller's functions.
TRVAnalysisServices withFakeItems(TRVAnalysisServices services) {
  services.itemKind = itemKind;
  services.itemNext = itemNext;
  services.itemContinuation = itemContinuation;
  services.itemWritten = itemWritten;
  services.itemClearWritten = itemClearWritten;
  services.itemSelectPage = itemSelectPage;
  services.itemDoc = itemDoc;
  return services;
}

}  // namespace folvo::test
