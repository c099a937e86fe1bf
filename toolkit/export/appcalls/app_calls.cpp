#include "export/appcalls/app_calls.h"

#include "core/ravlin/ravlin.h"
#include "doc/model/document_access.h"

namespace {

const TRVAppCalls kNoApplication = {};
const TRVAppCalls* gCalls = &kNoApplication;

FPDoc* currentDoc() { return gCalls->currentPDFDoc ? gCalls->currentPDFDoc() : nullptr; }

}  // namespace

// The toolkit's word lookup goes with the checker that answers it: a lookup
// left registered after the application's calls are gone would answer
// "unknown" for every word and outvote the word list.
void trvSetAppCalls(const TRVAppCalls* calls) {
  gCalls = calls ? calls : &kNoApplication;
  if (gCalls->spellCheckWord) {
    trvSetWordLookup(checkWordCallback);
  } else if (trvGetWordLookup() == checkWordCallback) {
    trvSetWordLookup(nullptr);
  }
}

int getCurrentViewPage() {
  if (!currentDoc() || !gCalls->currentViewPage) return -1;
  return gCalls->currentViewPage();
}

int getCurrentDocPageCount() {
  FPDoc* doc = currentDoc();
  if (!doc) return 0;
  const int count = fpDocGetPageCount(doc);
  return count > 0 ? count : 0;
}

int checkWordCallback(const char16_t* word) {
  return gCalls->spellCheckWord && word ? gCalls->spellCheckWord(word) != 0 : 0;
}
