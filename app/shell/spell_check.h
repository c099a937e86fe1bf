#pragma once
// The rules of the Spelling window, without a window: the words of the
// document's stories walked galley by galley and page by page from the page
// shown (round to the pages before it), each checked by the shared spell
// checker; a suspect word is shown on its page with its suggestions, and
// the user ignores it (once or everywhere), adds it to the personal word
// list, or changes it (once, or everywhere: later occurrences are then
// changed without stopping). Messages go through the prompt.
#include <cstdint>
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
  // there is no suspect word (the check is then complete).
  bool Start();
  // The buttons; each goes on to the next suspect word: false once the
  // check is complete ("The spelling check is complete" told).
  bool Ignore();
  bool IgnoreAll();
  bool Add();
  bool Change(const std::string& text);
  bool ChangeAll(const std::string& text);
  bool Finished() const { return state == kFinished; }

  // The suspect word shown, its suggestions in the checker's order and its
  // page (from 0).
  const std::string& Suspect() const { return suspect; }
  const std::vector<std::string>& Suggestions() const { return suggestions_; }
  int SuspectPage() const { return pageIndex; }

 private:
  enum State { kWalking = 3, kFinished = 4 };
  // The next suspect word; false when the document is checked through.
  bool CheckNext();
  // The words of the next story of the walk; false when none is left.
  bool NextStory();
  // Replaces the suspect word; false when the user stops at a word its font
  // cannot show (the word stays shown).
  bool Replace(const std::string& text);
  bool Suspected(TLSelect* word, const char16_t* text);
  void Finish();

  FoundTextHost* host_;
  TRVSpellChecker* checker_ = nullptr;
  TLWordEnum* words_ = nullptr;
  TLSelect* selection_ = nullptr;  // the suspect word's
  std::string suspect;
  std::u16string suspect16_;
  std::vector<std::string> suggestions_;
  int state = kWalking;
  int pageIndex = 0;
  int startPage_ = 0;
  int pagesWalked_ = 0;
  std::vector<TLine*> stories_;  // of pageIndex, still to check
};

// Spelling from the page `host` shows: the Spelling window (through the
// prompt) opens on the first suspect word, when there is one.
void checkSpelling(FoundTextHost* host);
