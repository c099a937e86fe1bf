#pragma once
// What the toolkit asks of the application: the page the user is looking at,
// the page count of the current document, and whether the spell checker
// knows a word. The application registers how it answers (its current
// document, that document's view page and the shared spell checker); until
// it does, there is no document and no checker.

struct FPDoc;

struct TRVAppCalls {
  // The current document's PDF document, or null when none is open.
  FPDoc* (*currentPDFDoc)() = nullptr;
  // The 0-based page its view shows, or -1 when it has no view.
  int (*currentViewPage)() = nullptr;
  // The spell checker (of the program folder and the preferred language):
  // nonzero when it knows `word`; 0 also when it cannot be used.
  int (*spellCheckWord)(const char16_t* word) = nullptr;
};

// Registers the application's answers (a record that lives as long as the
// process); null takes them out. A record with a spell checker also becomes
// the toolkit's word lookup (checkWordCallback), taken out with it.
void trvSetAppCalls(const TRVAppCalls* calls);

// The 0-based page shown by the current document's view; -1 without a
// document or view.
int getCurrentViewPage();

// The page count of the current document; 0 without one (or when its page
// tree gives no count).
int getCurrentDocPageCount();

// The word-lookup callback the application hands the toolkit
// (trvSetWordLookup): nonzero when the spell checker knows `word`; 0 when it
// does not or is unavailable.
int checkWordCallback(const char16_t* word);
