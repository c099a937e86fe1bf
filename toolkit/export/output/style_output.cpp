/*
 * Expands macro templates into finished text and passes finished text down the toolkit record's
 * stack of sinks. A style's text goes through both steps: the output map takes part in the
 * expansion, so the result is then written without it. The active document, active style and
 * scheme mode are shared settings that these functions change and do not put back.
 */
#include "export/output/style_output.h"

#include <cstring>

#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "core/base/nozzle.h"
#include "core/base/scoped_free.h"
#include "core/ravlin/ravlin.h"
#include "core/text/istr.h"
#include "core/text/istr_convert.h"
#include "export/macro/srep.h"
#include "export/sinks/file_nozzle.h"

namespace {

// The starting size when MinBuffSize is set too small to double from.
constexpr int kMinOutputUnits = 16;

Ravlin* startedRecord() {
  Ravlin* record = trvGetRavlin();
  if (!record) trvSetError(kErrNotReady, "The toolkit is not started");
  return record;
}

// The current message is copied first, because the conversion and trvSetError may both replace it.
// A template that cannot be converted is shown as empty.
int expansionFailed(const char16_t* text, int code) {
  char message[kErrorMessageSize];
  std::strcpy(message, trvGetErrorMsg());
  ScopedFree<char> original(istrtocAlloc(text));
  return trvSetError(code, "Macro %s in %.300s", message, original ? original.get() : "");
}

// A negative count means failure. If the sink set no error of its own, one is set here, so a
// failed write cannot come back as 0.
int writeOne(Nozzle* sink, OutputMap* map, const char16_t* text, int throughMap) {
  const int written = throughMap ? trvOutputMapWrite(map, sink, text) : sink->writeText(sink, text);
  if (written >= 0) return 0;
  return trvGetError() ? trvGetError() : trvSetError(kErrWriteFailed, "Output sink failed");
}

}  // namespace

char16_t* expandOutputText(TRVDoc* doc, OutputMap* map, const char16_t* text, int* size) {
  Ravlin* record = startedRecord();
  if (!record) return nullptr;
  trvSetActiveDoc(doc);
  int units = trvGetLimit(kLimitMinBuffSize);
  if (units < kMinOutputUnits) units = kMinOutputUnits;
  // From 16 units the last size tried is 4,194,304, as the next doubling, 8,388,608, is one past
  // the limit.
  for (; units <= kMaxOutputUnits; units *= 2) {
    ScopedFree<char16_t> buffer(static_cast<char16_t*>(trvMalloc(sizeof(char16_t) * static_cast<std::size_t>(units), "OutputText buff")));
    if (!buffer) {
      trvSetError(kErrOutOfMemory, "macro expansion");
      return nullptr;
    }
    std::memset(buffer.get(), 0, sizeof(char16_t) * static_cast<std::size_t>(units));
    // The expander gets a fresh copy by address, so whatever it stores there cannot disturb the
    // doubling of `units`.
    int capacity = units;
    const int rc = srepExpand(record->srep, buffer.get(), &capacity, text, map);
    if (rc == 0) {
      if (size) *size = units;
      return buffer.release();
    }
    // Only lack of room is worth another try; any other code ends the expansion.
    if (rc != kErrBufferTooSmall) {
      expansionFailed(text, trvGetError() ? trvGetError() : rc);
      return nullptr;
    }
    // The expansion may have written items before it ran out of room.
    trvResetDItemMarks();
  }
  trvSetError(kErrBufferTooSmall, "%d bytes required", units);
  return nullptr;
}

int writeStyleText(TRVDoc* doc, TRVStyle* style, const char16_t* text) {
  if (!style->outputMap) return trvSetError(kErrSyntax, "No output map set in style");
  trvSetActiveStyle(style);
  trvSetSchemeMode(0);
  // A text without macros expands to itself.
  if (!istrchrc(text, '[')) {
    // This path skips expandOutputText, which otherwise makes the document active.
    trvSetActiveDoc(doc);
    return writeToSinks(style->outputMap, text, 0);
  }
  ScopedFree<char16_t> expanded(expandOutputText(doc, style->outputMap, text, nullptr));
  if (!expanded) return trvGetError();
  return writeToSinks(style->outputMap, expanded.get(), 0);
}

// `kind` indexes the style's links unchecked, so it must be a valid link kind.
int writeLinkText(TRVDoc* doc, TRVStyle* style, int kind, int opening) {
  const SectionEntry& link = style->links[kind];
  const char16_t* text = opening ? link.open : link.close;
  return text && *text ? writeStyleText(doc, style, text) : 0;
}

int writeText(TRVDoc*, OutputMap* map, const char16_t* text) { return writeToSinks(map, text, 1); }

int writeToSinks(OutputMap* map, const char16_t* text, int throughMap) {
  Ravlin* record = startedRecord();
  if (!record) return kErrNotReady;
  if (record->nozzleTop < 0) {
    Nozzle* fallback = trvFileNozzleCreate("output.txt", 0, 1);
    if (!fallback) return trvGetError();
    if (int rc = trvNozzlePush(fallback)) {
      // The stack did not take the sink, so it is closed here.
      fallback->close(fallback);
      return rc;
    }
  }
  // A failing sink ends the walk, but the sinks above it have already had the text.
  for (int level = record->nozzleTop; level >= 0; --level) {
    Nozzle* sink = record->nozzles[level];
    if (int rc = writeOne(sink, map, text, throughMap)) return rc;
    if (sink->exclusive) break;
  }
  return 0;
}
