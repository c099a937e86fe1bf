#pragma once
// Stand-in display items behind the toolkit record's item services, so that
// what walks and writes the current items can be checked before the analysis
// library makes real ones: each has a kind, a written mark, the next item of
// its chain, a galley's continuation and a page.
#include "core/ravlin/ravlin_layers.h"

namespace folvo::test {

struct FakeItem {
  int kind;  // 1: a galley
  int written;
  FakeItem* next;
  FakeItem* continuation;
  int page;
};

inline DItem* asItem(FakeItem* item) { return reinterpret_cast<DItem*>(item); }

struct FakeItemState {
  int selectedPage = -1;    // the page last made current through an item
  TRVDoc* doc = nullptr;    // the layout document every item is in
};

// The stand-ins' state; a test sets it up as it needs.
FakeItemState& fakeItemState();

// `services` with its display-item slots answered by the stand-ins.
TRVAnalysisServices withFakeItems(TRVAnalysisServices services);

}  // namespace folvo::test
