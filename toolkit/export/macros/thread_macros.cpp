// The current article thread: THREAD and its information keys, and
// THREAD_ID, its number.
#include <cmath>
#include <string>

#include "analysis/layout/layout_doc.h"
#include "core/base/error_status.h"
#include "core/objects/dict.h"
#include "core/ravlin/ravlin.h"
#include "doc/threads/thread.h"
#include "export/macro/srep_write.h"
#include "export/macros/macro_registrars.h"
#include "export/macros/macro_scope.h"
#include "export/macros/macro_text.h"
#include "export/macros/named_macro.h"

namespace {

// Writes facts about the active document's current thread: one of its information texts, or its
// number. Both handlers need an active document and read its currentThread, which counts from 0
// and is negative when no thread is current. In that case THREAD writes nothing, while THREAD_ID
// fails with an error.
constexpr int kThroughMap = 1;
constexpr int kInfoBytes = 398;
constexpr int kOffsetBytes = 20;

// The information key of each name of the THREAD target.
constexpr const char* kThreadKeys[] = {"Title", "Title", "Subject", "Author", "Keywords"};

// The THREAD target's data: the information key of the name matched.
struct ThreadInfo {
  const char* key;
};

ThreadInfo threadInfoOf(const NamedMacro* macro) { return {kThreadKeys[macro->which]}; }

int expandThread(const NamedMacro* macro, char16_t** cur, char16_t* end, int, char16_t**) {
  const ThreadInfo info = threadInfoOf(macro);
  const std::string name(macro->matched, static_cast<std::size_t>(macro->matchedLength));
  if (int rc = macroNeedsDocument(name.c_str())) return rc;
  TRVDoc* doc = trvGetActiveDoc();
  const int32_t count = trvDocGetThreadCount(doc);
  if (doc->currentThread >= count) return trvSetError(kErrOutOfRange, "Doc has only %d threads", count);
  if (doc->currentThread < 0) return 0;
  const FPObj* thread = fpDocGetThread(doc->pdf, doc->currentThread);
  char16_t value[kInfoBytes + 1];
  const int32_t length = thread ? fpThreadGetInfo(thread, info.key, value, kInfoBytes + 1) : -1;
  // An error left by the lookup is dropped, because a thread without this information gives empty
  // output and not a failure.
  trvClearError();
  if (length <= 0) return 0;
  value[length] = 0;
  if (length > end - *cur) return trvSetError(kErrBufferTooSmall, "%s macro", info.key);
  return macroPut(cur, end, value);
}

int expandThreadId(const NamedMacro*, char16_t** cur, char16_t* end, int argc, char16_t** argv) {
  if (int rc = macroNeedsDocument("THREAD_ID")) return rc;
  if (argc > 1) return trvSetError(kErrTooManyArguments, "Too many arguments for THREAD_ID macro");
  const int32_t index = trvGetActiveDoc()->currentThread;
  if (index < 0) return trvSetError(kErrNotInScope, "No Currently Active Thread!");
  long number = index + 1L;
  if (argc == 1) {
    double offset = 0;
    macroNumberArg(argv[0], kOffsetBytes, &offset);
    // The offset is added to the zero-based index, and a sum below zero is written as the first
    // thread. With index 4, no argument gives 05, -2 gives 03 and -9 gives 01.
    const long sum = index + static_cast<long>(std::trunc(offset));
    number = sum < 0 ? 1 : sum + 1;
  }
  return macroPutFormatted(cur, end, 10, "%02ld", number);
}

}  // namespace

void registerThreadMacros(Srep* srep) {
  // The names stand in the order of kThreadKeys, because macro->which is the index into that
  // array: THREAD_KEY comes fifth and reads Keywords. A new name needs its key at the same place
  // there.
  addNamedTarget(srep, "THREAD|THREAD_TITLE|THREAD_SUBJECT|THREAD_AUTHOR|THREAD_KEY", expandThread, kThroughMap);
  addNamedTarget(srep, "THREAD_ID", expandThreadId);
}
