// The replace record: what replaces a match and the selections replaced.
#include <cstdlib>

#include "core/base/error_status.h"
#include "edit/format/replace_info.h"
#include "edit/layout/tline.h"

// Creates and frees the replace record and keeps its list of replaced selections. Zeroed memory
// means no text, font or colours and every option off. The list holds its own copies, and
// forgetting a page empties slots without shifting the others, so an entry's index stays good
// until the list is cleared.
FPReplaceInfo* fpReplaceInfoCreate() {
  auto* info = static_cast<FPReplaceInfo*>(std::calloc(1, sizeof(FPReplaceInfo)));
  if (!info) trvSetError(kErrOutOfMemory, "fpReplaceInfoCreate");
  return info;
}

void fpReplaceInfoFree(FPReplaceInfo* info) {
  if (!info) return;
  // The entries go before the array that holds them. The font, user data and undo label are not
  // freed here.
  fpReplaceInfoClear(info);
  std::free(info->replaced);
  std::free(info->text);
  std::free(info->fontName);
  std::free(info->fill);
  std::free(info->stroke);
  std::free(info);
}

int fpReplaceInfoAddSelection(FPReplaceInfo* info, const TLSelect* selection) {
  if (!info || !selection) return 0;
  if (info->replacedCount == info->replacedCapacity) {
    const int32_t capacity = info->replacedCapacity ? info->replacedCapacity * 2 : 8;
    // The result goes into a separate pointer, so a failed realloc leaves the old array in place.
    // Capacity runs 8, 16, 32.
    void* grown = std::realloc(info->replaced, sizeof(TLSelect*) * static_cast<std::size_t>(capacity));
    if (!grown) return trvSetError(kErrOutOfMemory, "fpReplaceInfoAddSelection");
    info->replaced = static_cast<TLSelect**>(grown);
    info->replacedCapacity = capacity;
  }
  TLSelect* copy = fpTLSelectDup(selection);
  if (!copy) return trvGetError() ? trvGetError() : trvSetError(kErrOutOfMemory, "fpReplaceInfoAddSelection");
  info->replaced[info->replacedCount++] = copy;
  return 0;
}

int32_t fpReplaceInfoCount(const FPReplaceInfo* info) { return info ? info->replacedCount : 0; }

TLSelect* fpReplaceInfoGetEntry(const FPReplaceInfo* info, int32_t index) {
  return index >= 0 && index < fpReplaceInfoCount(info) ? info->replaced[index] : nullptr;
}

void fpReplaceInfoForgetPage(FPReplaceInfo* info, const FPPage* page, int32_t from) {
  for (int32_t i = from < 0 ? 0 : from; info && i < info->replacedCount; ++i) {
    // A reference to the slot, so that setting it to null below empties the list's own entry.
    TLSelect*& selection = info->replaced[i];
    if (selection && selection->line && selection->line->page == page) {
      std::free(selection);
      selection = nullptr;
    }
  }
}

void fpReplaceInfoClear(FPReplaceInfo* info) {
  if (!info) return;
  for (int32_t i = 0; i < info->replacedCount; ++i) std::free(info->replaced[i]);
  // The array and its capacity stay for reuse.
  info->replacedCount = 0;
}
