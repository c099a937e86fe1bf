#pragma once
// The rules of the Spelling window, without a window. The check starts
// with the Text tool's selection (then asks whether to go on through the
// document), else from the caret to the end of its story and round to the
// story's start (then asks the same), else with the page shown; the rest
// of the document is walked galley by galley and page by page, round to
// the pages before the start. Each word is checked by the shared spell
// checker; a suspect word becomes the Text tool's selection (or is marked
// on its page) with its suggestions, and the user ignores it (once or
// everywhere), adds it to the personal word list, or changes it (once, or
// everywhere: later occurrences are then changed without stopping).
// Messages go through the prompt. A long search between two suspect words
// can pause before any word (pauseBeforeWord) so that the window stays
// answerable: Escape or Close then stops it where it stands.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "shell/found_text_host.h"

struct TLSelect;
struct TLWordEnum;
struct TLine;
struct TRVSpellChecker;

class SpellCheckRules {
 public:
  explicit SpellCheckRules(FoundTextHost* host);
  ~SpellCheckRules();
  SpellCheckRules(const SpellCheckRules&) = delete;
  SpellCheckRules& operator=(const SpellCheckRules&) = delete;

  // Makes the checker for the preferred language and finds the first
  // suspect word. False when no checker can be made (the error is told) or
  // there is no suspect word (the check is then over). A document that
  // forbids editing is said to at the start; the check goes on without
  // Change.
  bool Start();
  // The buttons; each goes on to the next suspect word: false once the
  // check is complete ("The spelling check is complete" told). While a
  // search is paused they only resume it.
  bool Ignore();
  bool IgnoreAll();
  bool Add();
  bool Change(const std::string& text);
  bool ChangeAll(const std::string& text);
  bool Finished() const { return state == kFinished; }
  // Asked before each word after the first of a search step: true pauses
  // the search there, keeping its place (Searching). Unset, a search runs
  // to the next suspect word at once.
  std::function<bool()> pauseBeforeWord;
  // A search paused between two words: no suspect word is shown.
  bool Searching() const { return searching_; }
  // Goes on with a paused search; true and false as the buttons.
  bool Resume();
  // Ends the check where it stands, saying nothing: what was changed
  // stays changed, nothing more is.
  void Stop();
  // Whether Change and Change All may run (the document allows editing).
  bool MayChange() const { return mayChange_; }

  // The suspect word shown, its suggestions in the checker's order and its
  // page (from 0).
  const std::string& Suspect() const { return suspect; }
  const std::vector<std::string>& Suggestions() const { return suggestions_; }
  int SuspectPage() const { return pageIndex; }
  // The status line: "Checking page N..." while words are checked, then
  // where the suspect word was found. `onStatus` hears every change.
  const std::string& Status() const { return status_; }
  std::function<void(const std::string&)> onStatus;

 private:
  // 0 the selection; 1 from the caret to the story's end; 2 the story's
  // start up to the caret's word; 3 the rest of the document; 4 over.
  enum State { kSelection = 0, kFromCaret = 1, kToCaret = 2, kWalking = 3, kFinished = 4 };
  // The next suspect word; false when the check is over.
  bool CheckNext();
  // The words of the next range the state gives (none when that range
  // holds no words); false when the check is over.
  bool NextRange();
  // The words from the start of the checked story up to the start of the
  // word at startLine/startPos.
  void OpenStoryStart();
  // The words of the next story of the walk; false when none is left.
  bool NextStory();
  void SetStatus(const std::string& text);
  // Replaces the suspect word; false when the user stops at a word its font
  // cannot show (the word stays shown).
  bool Replace(const std::string& text);
  bool Suspected(TLSelect* word, const char16_t* text);
  // The check ends; `complete` says so ("The spelling check is complete"),
  // else the user declined to go on.
  bool Finish(bool complete);
  // The suspect word is shown and may be answered.
  bool Answerable() const { return !Finished() && !searching_; }

  FoundTextHost* host_;
  TRVSpellChecker* checker_ = nullptr;
  TLWordEnum* words_ = nullptr;
  TLSelect* selection_ = nullptr;  // the suspect word's
  std::string suspect;
  std::u16string suspect16_;
  std::vector<std::string> suggestions_;
  int state = kWalking;
  int pageIndex = 0;
  // The checked range of the Text tool's story: the selection's start (or
  // the caret) and the selection's end, grown to its word's end.
  TLine* startLine = nullptr;
  int32_t startPos = 0;
  TLine* endLine = nullptr;
  int32_t endPos = 0;
  // That story, left out of the walk; after the selection, its start up to
  // the selection is still to check.
  TLine* checkedStory_ = nullptr;
  bool storyStartLeft_ = false;
  bool mayChange_ = true;
  bool searching_ = false;
  std::string status_;
  int startPage_ = 0;
  int pagesRead_ = 0;
  std::vector<TLine*> stories_;  // of pageIndex, still to check
};

// Spelling from the page `host` shows: the Spelling window (through the
// prompt) opens on the first suspect word, when there is one, or on the
// search when `pause` paused it first.
void checkSpelling(FoundTextHost* host, std::function<bool()> pause = nullptr);
