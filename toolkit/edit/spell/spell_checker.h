#pragma once
// The spell checker: one checker shared by the whole process over GNU
// Aspell, counted by its holders and reused while the folder and language
// stay the same. Words are 16-bit strings (null-terminated). Aspell reads
// its own installed data and dictionaries; the personal word list and the
// learned corrections live in `folder`/spellcheck/pers, a folder of the
// user's data.
#include <cstdint>
#include <string>

struct TRVSpellChecker;
struct TRVSuggestions;

// The shared checker for `folder` and `language` (for example "en_GB"),
// counted once more. A checker of another folder or language replaces the
// shared one; the one replaced is closed once its last holder releases it
// (never under a holder's hands). Null with error 16 (no configuration, or
// Aspell's message: no dictionary for the language), 26 when Aspell's
// library cannot be loaded, or 4.
TRVSpellChecker* trvSpellCheckerCreate(const char* folder, const char* language);
// One holder fewer; the words ignored for this use are forgotten. The
// shared checker stays until trvSpellCheckerClose; a replaced one is closed
// with its last holder. 0.
int trvSpellCheckerRelease(TRVSpellChecker* checker);
// Nonzero when `word` counts as correct: empty, digits only, holding a
// digit (`ignoreNumbers`), all upper case apart from digits
// (`ignoreUpperCase`), ignored, or known to Aspell. A misspelled word gives
// Aspell's suggestions in `*suggestions` (when asked; free them with
// trvSpellCheckerFreeSuggestions) and, when it is the word of a replacement
// pair, that pair's replacement in `*replacement` (a new string the caller
// frees with std::free; null otherwise).
int trvSpellCheckerCheckWord(TRVSpellChecker* checker, const char16_t* word, TRVSuggestions** suggestions,
                             char16_t** replacement, int ignoreUpperCase, int ignoreNumbers);
// The next suggestion as a new string (std::free), null at the end.
char16_t* trvSpellCheckerNextSuggestion(TRVSuggestions* suggestions);
void trvSpellCheckerFreeSuggestions(TRVSuggestions* suggestions);
// Ignore All: the word counts as correct until the checker is released. 0.
int trvSpellCheckerIgnoreAll(TRVSpellChecker* checker, const char16_t* word);
// Add: the word joins the personal word list (saved at close).
void trvSpellCheckerAddWord(TRVSpellChecker* checker, const char16_t* word);
// Change: Aspell learns the correction (its suggestions put it first).
void trvSpellCheckerLearn(TRVSpellChecker* checker, const char16_t* misspelled, const char16_t* correction);
// The application's name for it: the Spelling window's Change stores the
// pair with the checker.
inline void trvSpellCheckerStoreReplacement(TRVSpellChecker* checker, const char16_t* misspelled,
                                            const char16_t* correction) {
  trvSpellCheckerLearn(checker, misspelled, correction);
}
// Change All: the pair is remembered while the checker lives, at most 256.
void trvSpellCheckerAddReplacement(TRVSpellChecker* checker, const char16_t* misspelled, const char16_t* replacement);
// Closes the shared checker, saving its word lists: 0, or 22 "Save of Word
// List Failed - ..." (the checker is freed all the same). Holders of it
// must not use their handle after this; the application closes it at exit.
int trvSpellCheckerClose();
// Nonzero when Aspell has a dictionary installed for `language` (its code,
// "en_US"); 0 otherwise, for null and without Aspell's library.
int trvSpellHasDictionary(const char* language);
// The number of holders of the shared checker (0 without one).
int32_t trvSpellCheckerHolders();

// The user's data folder, where the personal word lists go:
// $XDG_DATA_HOME/Tarvel/Folvo, else ~/.local/share/Tarvel/Folvo.
std::string trvSpellUserFolder();
