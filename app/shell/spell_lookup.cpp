/*
 * Hands the toolkit a table of callbacks and answers its word lookups with a checker obtained for
 * the language currently in use.
 */
#include "shell/spell_lookup.h"

#include <string>

#include "edit/spell/spell_checker.h"
#include "export/appcalls/app_calls.h"
#include "shell/app_context.h"
#include "shell/entry_points.h"
#include "shell/spell_language.h"

namespace {

FPDoc* currentPDFDoc() { return getDocFPDoc(getCurrentDoc()); }

int currentViewPage() { return getViewPageNumber(getDocView(getCurrentDoc())); }

// The toolkit receives this table's address, so it has static storage. The entries are positional
// and must follow the member order of TRVAppCalls.
const TRVAppCalls kApplicationCalls = {currentPDFDoc, currentViewPage, appSpellCheckWord};

}  // namespace

void installToolkitCalls() {
  trvSetAppCalls(&kApplicationCalls);
}

int appSpellCheckWord(const char16_t* word) {
  const std::string language = spellLanguage(getAppContext());
  TRVSpellChecker* checker = trvSpellCheckerCreate(trvSpellUserFolder().c_str(), language.c_str());
  if (!checker) return 0;
  const int known = trvSpellCheckerCheckWord(checker, word, nullptr, nullptr, 0, 0);
  // Pairs with the create above; the result is taken before the checker is given up.
  trvSpellCheckerRelease(checker);
  return known;
}

void appCloseSpellChecker() { trvSpellCheckerClose(); }
