#pragma once
// The rules of the modeless Find & Replace window, without a window: the
// criteria and the controls they enable, Find Next across pages (each
// match shown on its page), Replace, Replace All with its count, the
// search and replacement histories and the search range. Messages go
// through the prompt; the window only copies its controls in and out.
#include <cstdint>
#include <deque>
#include <string>

#include "core/geometry/geometry_types.h"
#include "shell/find_format.h"
#include "shell/find_range.h"
#include "shell/found_text_host.h"

class AppProfile;
struct FPReplaceInfo;
struct TLine;
struct TLSelect;
struct TRVFind;

// The window's choices.
struct FindCriteria {
  std::string findText, replaceText;
  bool useFindText = true, useReplaceText = true;
  bool matchCase = false, wholeWord = false, wildcards = false;
  // The format a match must have (an empty font, size 0 and colours
  // holding the mixed marker ask for nothing), and the one the
  // replacement is given (the same leave it unchanged).
  std::string findFont, replaceFont;
  float findSize = 0, replaceSize = 0;
  ColourValue findFill = notInFormat(), findStroke = notInFormat();
  ColourValue replaceFill = notInFormat(), replaceStroke = notInFormat();
  TextFormat FindFormat() const { return {findFont, findSize, findFill, findStroke}; }
  TextFormat ReplaceFormat() const { return {replaceFont, replaceSize, replaceFill, replaceStroke}; }
  // Whether the find format and the replace format take part (the window's
  // hidden boxes): a format dialog's OK puts them in use exactly when the
  // format is not empty, its Cancel takes an empty one out of use.
  bool findFormatInUse = false, replaceFormatInUse = false;
  // The find format (`find`) or the replace format as a format dialog gave
  // it on OK.
  void SetFormat(bool find, const TextFormat& format);
  void FormatCancelled(bool find);
  ReplaceLayout after;
  // The Options dialog's: its wildcards are the search's too (the window's
  // own box for them is hidden), and its reflow choice bounds the replace
  // format's.
  ReplaceOptions options;
  bool Wildcards() const { return wildcards || options.allowWildcards; }
  // The re-flow a replacement gets: the replace format's, no more than the
  // containing line with Single Lines Only, the new text alone with None.
  int ReflowMode() const;
};

// True while a Replace All runs: the Text tool then draws no caret.
bool isFindReplaceBusy();

class FindReplaceRules {
 public:
  explicit FindReplaceRules(FoundTextHost* host);
  ~FindReplaceRules();
  FindReplaceRules(const FindReplaceRules&) = delete;
  FindReplaceRules& operator=(const FindReplaceRules&) = delete;

  // The criteria; after changing them call CriteriaChanged, which drops
  // the search.
  FindCriteria& Criteria() { return criteria_; }
  void CriteriaChanged();
  CPageRange& Range() { return range_; }
  // Find or Replace shown over the Text tool's selection (a search held
  // goes when the caret moved since its match; one still held keeps the
  // criteria): a selection of 31 characters or more becomes the range
  // Selected Text Only, a shorter one the find text (ligatures as their
  // letters, the right single quote as an apostrophe). True when the find
  // text or the range changed.
  bool PrepareFromSelection();

  // The boxes beside the find text (`find`) and the replacement text: a
  // text whose box is cleared takes no part and is set aside (the criteria
  // hold it empty); ticked again, it comes back.
  void SetTextInUse(bool find, bool inUse);
  // A format's hidden box ticked or cleared: true when it was ticked while
  // its format is empty, the format dialog then to be shown.
  bool SetFormatInUse(bool find, bool inUse);

  // The controls' enabling: Find Next with a find text in use (or a find
  // format in use without one); Replace and Replace All also with a
  // replacement text or a replace format in use; Whole words only for a
  // text of letters and digits (and, with wildcards, "*", "+" and "?").
  bool FindNextEnabled() const;
  bool ReplaceEnabled() const;
  bool WholeWordEnabled() const;
  // The formats' summaries (shell/find_format.h): the find format's empty
  // (its sample hidden) when the format is empty.
  std::string FindFormatSummary() const { return findFormatSummary(criteria_.FindFormat()); }
  std::string ReplaceFormatSummary() const { return replaceFormatSummary(criteria_.ReplaceFormat(), criteria_.after); }

  // The next match shown; false when there is none (the search is then
  // dropped and the user told it was not found, or that the search came
  // round to its start).
  bool OnFindNext();
  // The match shown replaced, then the next one found. Without a search,
  // the Text tool's selection is replaced when it is a match (a search from
  // its start finds it first), or when the find text was taken from it and
  // the caret has not moved since; otherwise the first match is found.
  // False when nothing was replaced (also when the document does not allow
  // editing, which is said).
  bool OnReplace();
  // Every match of the range replaced, once the user agreed that it cannot
  // be undone (all of it is one undo group); the count is told as
  // "Replaced %d occurances". The count, or -1 when refused or on failure.
  int OnReplaceAll();
  // True while Replace All runs.
  bool IsBusy() const { return replaceAllRunning_; }
  bool HasActiveSearch() const { return search_ != nullptr; }
  // The record the last replacement was made with (null before the first).
  const FPReplaceInfo* LastReplaceInfo() const { return replaceInfo; }
  // The search and the match let go (the document goes away).
  void ReleaseSearch();

  // The last match shown: page (from 0), story (from 1), characters.
  int32_t MatchPage() const { return matchPage_; }
  int32_t MatchStory() const { return matchStory_; }
  int32_t MatchStart() const { return matchStart_; }
  int32_t MatchEnd() const { return matchEnd_; }

  // The histories, most recent first, 20 entries at most.
  const std::deque<std::string>& FindHistory() const { return findHistory_; }
  const std::deque<std::string>& ReplaceHistory() const { return replaceHistory_; }
  static void AddToHistory(std::deque<std::string>* history, const std::string& text);

  // The histories, Match case and Whole words kept in the profile (section
  // "Find Replace": "Find Save" and "Replace Save", each entry followed by
  // a line end, most recent first; "Match Case" and "Whole Word", 0 or 1).
  void LoadSettings(const AppProfile& profile);
  void SaveSettings(AppProfile& profile) const;

 private:
  // Where a selection starts and ends in its story.
  struct SelectionEnds {
    TLine* startLine = nullptr;
    int32_t start = 0;
    TLine* endLine = nullptr;
    int32_t end = 0;
    static SelectionEnds Of(TLSelect* selection);
    bool operator==(const SelectionEnds&) const = default;
  };

  bool EditRefused() const;
  // The search goes when the user moved the text caret since its match.
  void DropWhenMoved();
  // `searchFromSelectionStart`: a search from the start of the Text
  // tool's selection, else from its end (or the caret).
  bool CreateSearch(bool searchFromSelectionStart = false);
  bool ApplyRange(TRVDoc* layout, bool searchFromSelectionStart);
  // Without a search, the search that finds the Text tool's selection
  // first (run silently), kept only when it did; the selection, or null.
  TLSelect* AdoptSelection();
  // What Replace replaces: the match shown, or the Text tool's selection
  // taken as one; null when Replace must find first.
  TLSelect* ReplaceTarget();
  int ReplaceOne(TLSelect* target);
  int PrepareReplaceInfo(bool counter);
  int SetReplaceFormat();
  void ShowFoundMatch(TLSelect* match);
  void DropMatch();
  static int Notice(int kind, TLSelect* match, void* self);
  static int HiddenByClip(TLSelect* match, void* self);
  static void Counted(void* self);

  FoundTextHost* host_;
  FindCriteria criteria_;
  CPageRange range_;
  TRVFind* search_ = nullptr;
  TLSelect* match_ = nullptr;
  FPReplaceInfo* replaceInfo = nullptr;
  bool replaceAllRunning_ = false;
  bool newSearch_ = false;
  // The find text was taken from this selection (its ends) when the window
  // was shown; Replace replaces it while the caret stays there.
  bool findTextFromSelection = false;
  SelectionEnds takenFrom_;
  std::string savedFindText, savedReplaceText;
  int32_t matchPage_ = -1, matchStory_ = 0, matchStart_ = 0, matchEnd_ = 0;
  std::deque<std::string> findHistory_, replaceHistory_;
};
