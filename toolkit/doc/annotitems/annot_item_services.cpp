#include "doc/annotitems/annot_item_services.h"

#include "core/ravlin/ravlin_layers.h"
#include "doc/annotitems/annot_item.h"

namespace {

// Batch export's items are neither drawn nor tied to an annotation.
AnnotItem* createBatchItem(const char* kind, const char* range, const TRVRect* rect, int flags) {
  return trvAnnotCreate(kind, range, rect, flags, 0, nullptr);
}

const TRVDocServices kDocServices = {
    .annotCreate = createBatchItem,
    .annotPrepend = trvAnnotPrepend,
    .annotNext = trvAnnotNext,
    .annotFree = trvAnnotFree,
    .annotFreeList = trvAnnotFreeList,
};

}  // namespace

int trvDocJoinToolkit() { return trvJoinDocServices(&kDocServices); }
