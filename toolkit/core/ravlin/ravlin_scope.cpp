// The scope of the macro language and the expansion of texts through it.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "core/base/scoped_free.h"
#include "core/ravlin/ravlin.h"
#include "core/ravlin/ravlin_internal.h"
#include "core/text/istr.h"
#include "core/text/istr_convert.h"

namespace {

// Expansion buffers double from MinBuffSize up to below this many units.
constexpr int kMaxExpansionUnits = 2072576;
// A MinBuffSize set too small to double from.
constexpr int kMinExpansionUnits = 16;

using Units = ScopedFree<char16_t>;

// Expands `text` into `*out`: 0, or the code of the failure.
int expandInto(Ravlin* record, const char16_t* text, const char* original, Units* out) {
  // Tries ever larger buffers until the expansion fits. With MinBuffSize 4096 the sizes run 4096,
  // 8192 and so on to 1048576, nine tries, because the next doubling, 2097152, passes the maximum.
  // A MinBuffSize at or above the maximum skips the loop and ends in the buffer error.
  const TRVExportServices* exporter = trvExportServices();
  for (int units = std::max(record->limits[kLimitMinBuffSize], kMinExpansionUnits); units < kMaxExpansionUnits;
       units *= 2) {
    out->reset(static_cast<char16_t*>(trvMalloc(sizeof(char16_t) * static_cast<std::size_t>(units), "Parse Text buff")));
    if (!*out) return trvSetError(kErrOutOfMemory, "macro expansion");
    std::memset(out->get(), 0, sizeof(char16_t) * static_cast<std::size_t>(units));
    // The call gets the address of a copy, so whatever it writes there cannot disturb the doubling
    // of `units`.
    int capacity = units;
    const int rc = exporter->srepExpand(record->srep, out->get(), &capacity, text, nullptr);
    if (rc == 0) return 0;
    // The buffer is dropped before either retrying or failing, so `*out` is empty whenever the
    // result is not 0.
    out->reset();
    // Only the code 1 leads to a larger buffer. Any other code ends the work, and a recorded error
    // takes precedence over the raw code.
    if (rc != 1) return trvGetError() ? trvGetError() : rc;
  }
  return trvSetError(kErrBufferTooSmall, "Macro expansion of '%.200s' does not fit", original);
}

}  // namespace

void trvSetActiveDoc(TRVDoc* doc) {
  if (Ravlin* record = trvGetRavlin()) record->activeDoc = doc;
}

TRVDoc* trvGetActiveDoc() {
  const Ravlin* record = trvGetRavlin();
  return record ? record->activeDoc : nullptr;
}

// Returns its argument even when there is no record to store it in, so the result does not show
// that the style was kept.
TRVStyle* trvSetActiveStyle(TRVStyle* style) {
  if (Ravlin* record = trvGetRavlin()) record->activeStyle = style;
  return style;
}

TRVStyle* trvGetActiveStyle() {
  const Ravlin* record = trvGetRavlin();
  return record ? record->activeStyle : nullptr;
}

void trvSetSchemeMode(int on) {
  const Ravlin* record = trvGetRavlin();
  if (record && record->srep) trvExportServices()->srepSetSchemeMode(record->srep, on);
}

// The getter of the export library is optional and is tested here, unlike the setter, which
// makeExpander requires at the start. Without it the mode reads as 0.
int trvGetSchemeMode() {
  const Ravlin* record = trvGetRavlin();
  const TRVExportServices* exporter = trvExportServices();
  return record && record->srep && exporter->srepGetSchemeMode ? exporter->srepGetSchemeMode(record->srep) : 0;
}

// Converts the text to 16-bit units, expands it through the record's srep and converts the result
// back into a new string that the caller frees. `*length` counts the units of the expanded text,
// taken before the conversion back, and stays 0 on failure.
char* trvExpandText(const char* text, int* length) {
  *length = 0;
  Ravlin* record = trvGetRavlin();
  if (!record) {
    ravlinNotStarted();
    return nullptr;
  }
  if (!trvExportServices()->srepExpand) {
    trvServiceMissing("The macro expansion of the export library");
    return nullptr;
  }
  Units source(istrdupc(text));
  if (!source) return nullptr;
  Units expanded;
  if (expandInto(record, source.get(), text, &expanded) != 0) return nullptr;
  char* result = istrtocAlloc(expanded.get());
  if (result) *length = static_cast<int>(istrlen(expanded.get()));
  return result;
}
