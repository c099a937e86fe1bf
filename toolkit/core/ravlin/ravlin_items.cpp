// The annotation items of batch export and the display items being written.
#include "core/base/buffer.h"
#include "core/base/error_status.h"
#include "core/ravlin/ravlin.h"
#include "core/ravlin/ravlin_internal.h"

namespace {

// The display-item services that walking the chains needs; null with error
// 26 when the analysis library has not joined.
const TRVAnalysisServices* itemServices() {
  const TRVAnalysisServices* analysis = trvAnalysisServices();
  // The six slots are tested as a group, so a caller that gets the record can walk, test and clear
  // items without checking a slot again.
  if (analysis->itemKind && analysis->itemNext && analysis->itemContinuation && analysis->itemWritten &&
      analysis->itemClearWritten && analysis->itemSelectPage)
    return analysis;
  trvServiceMissing("The display items of the analysis library");
  return nullptr;
}

constexpr int kGalleyItem = 1;

int resetSchemeCounters(const Ravlin* record) {
  // No active template gives -1, whereas absent scheme services still give 0 and leave the
  // counters alone.
  if (record->activeProForma < 0) return -1;
  const TRVExportServices* exporter = trvExportServices();
  if (exporter->proFormaGetScheme && exporter->schemeResetCounts)
    exporter->schemeResetCounts(exporter->proFormaGetScheme(record->activeProForma));
  return 0;
}

}  // namespace

AnnotItem* trvSetAnnotItems(AnnotItem* list) {
  Ravlin* record = trvGetRavlin();
  if (record) record->annotItems = list;
  return list;
}

int trvAddAnnotItem(const char* kind, const char* range, const TRVRect* rect, int flags) {
  Ravlin* record = trvGetRavlin();
  if (!record) return ravlinNotStarted();
  const TRVDocServices* doc = trvDocServices();
  // annotFreeList is required although it is not called here, so no list is started without the
  // service that frees a whole one.
  if (!doc->annotCreate || !doc->annotPrepend || !doc->annotFreeList)
    return trvServiceMissing("The annotation items of the document library");
  AnnotItem* item = doc->annotCreate(kind, range, rect, flags);
  if (!item) return trvGetError();
  record->annotItems = doc->annotPrepend(record->annotItems, item);
  return 0;
}

AnnotItem* trvDropAnnotItem() {
  Ravlin* record = trvGetRavlin();
  const TRVDocServices* doc = trvDocServices();
  if (!record || !record->annotItems || !doc->annotNext || !doc->annotFree) return nullptr;
  AnnotItem* first = record->annotItems;
  // The successor is read from the first item, so this has to happen before that item is freed.
  record->annotItems = doc->annotNext(first);
  doc->annotFree(first);
  return record->annotItems;
}

void trvClearDItems() {
  Ravlin* record = trvGetRavlin();
  if (!record) return;
  record->dItems = nullptr;
  record->dItemCount = 0;
  trvBufferReset(record->dItemBuffer);
}

int trvAddDItems(DItem* const* items, int count) {
  Ravlin* record = trvGetRavlin();
  if (!record) return ravlinNotStarted();
  if (count < 0) return trvSetError(kErrInvalidArgument, "trvAddDItems: %d items", count);
  // A failed append returns before the pointer and the count are touched, so the earlier items
  // stay listed.
  if (int rc = trvBufferAdd(record->dItemBuffer, items, sizeof(DItem*) * static_cast<std::size_t>(count))) return rc;
  // Taken again after each append, in case the buffer moved its data while growing.
  record->dItems = reinterpret_cast<DItem**>(record->dItemBuffer->data);
  record->dItemCount += count;
  return 0;
}

int resetDItemOutputFlags(DItem* const* lists, int count) {
  // An empty list succeeds even when the analysis library has not joined.
  if (count <= 0) return 0;
  const TRVAnalysisServices* analysis = itemServices();
  if (!analysis) return kErrNotAvailable;
  for (int i = 0; i < count; ++i)
    for (DItem* item = lists[i]; item; item = analysis->itemNext(item)) {
      analysis->itemClearWritten(item);
      if (analysis->itemKind(item) != kGalleyItem) continue;
      // The parts of a galley hang on its own continuation link, which the itemNext walk does not
      // follow, so they need this inner loop.
      for (DItem* part = analysis->itemContinuation(item); part; part = analysis->itemContinuation(part))
        analysis->itemClearWritten(part);
    }
  return 0;
}

// The marks are cleared before the template is looked at, so a -1 for a missing template still
// leaves them cleared.
int trvResetDItemMarks() {
  const Ravlin* record = trvGetRavlin();
  if (!record) return -1;
  if (resetDItemOutputFlags(record->dItems, record->dItemCount) != 0) return -1;
  return resetSchemeCounters(record);
}

int trvOutputDItems(TRVStyle* style) {
  const Ravlin* record = trvGetRavlin();
  if (!record) return ravlinNotStarted();
  if (record->dItemCount == 0) return 0;
  const TRVAnalysisServices* analysis = itemServices();
  if (!analysis) return kErrNotAvailable;
  const TRVExportServices* exporter = trvExportServices();
  if (!exporter->outputDItem) return trvServiceMissing("The item writer of the export library");
  // The result is not needed: the item services were checked above, and without an active template
  // the marks are cleared all the same.
  trvResetDItemMarks();
  for (int i = 0; i < record->dItemCount; ++i)
    for (DItem* item = record->dItems[i]; item; item = analysis->itemNext(item)) {
      analysis->itemSelectPage(item);
      // The mark is tested when the walk reaches the item, so one that was marked while an earlier
      // item was being written is skipped.
      if (analysis->itemWritten(item)) continue;
      // The first failure ends the whole walk; items written before it keep their marks.
      if (int rc = exporter->outputDItem(item, style, 0)) return rc;
    }
  return 0;
}
