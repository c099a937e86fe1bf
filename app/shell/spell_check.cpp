/*
 * Runs a spelling check as a small state machine over text ranges. Start picks the first range,
 * and CheckNext pulls words from one enumerator, asking NextRange for another whenever it runs
 * out. Suspected puts each word to the checker and either lets it pass, applies a stored
 * replacement or keeps it as the current suspect. The button methods act on that suspect and then
 * call CheckNext again, so the enumerator and the state carry the place between calls. Start must
 * come first, since it makes the checker the others use.
 */
#include "shell/spell_check.h"

#include <cstdlib>
#include <memory>
#include <utility>

#include "analysis/layout/layout_doc.h"
#include "core/base/error_status.h"
#include "core/base/scoped_free.h"
#include "core/text/char_class.h"
#include "core/text/istr_convert.h"
#include "doc/page/page.h"
#include "edit/format/replace_info.h"
#include "edit/layout/galleys.h"
#include "edit/layout/lines.h"
#include "edit/layout/word_enum.h"
#include "edit/spell/spell_checker.h"
#include "export/find/page_stories.h"
#include "export/find/replace.h"
#include "shell/app_context.h"
#include "shell/message_boxes.h"
#include "shell/prompt.h"
#include "shell/spell_language.h"

namespace {

using Text16 = ScopedFree<char16_t>;

// A failed conversion gives an empty string, so callers need no null check.
std::string utf8Of(const char16_t* text) {
  std::unique_ptr<char, decltype(&std::free)> utf8(istrtoUTF8Alloc(text), &std::free);
  return utf8 ? utf8.get() : "";
}

bool ask(const char* text) {
  return appPrompt().message({text, "Spelling", PromptIcon::Question, PromptButtons::YesNo}) == PromptAnswer::Yes;
}

// A replacement its font cannot show: Yes skips it, No stops there.
int skipMissing(int, TLSelect*, void*) {
  if (ask("Some characters are not available in\nthis font. This replacement cannot be made.\n\nSkip this change and "
          "continue?"))
    return 0;
  // Replace compares its result with this code to tell the user's No from an engine error, and so
  // shows no error for it.
  return trvSetError(kErrUserCancel, "User Cancel!");
}

// The words from the position, moved on to the next letter, up to the end
// position (the end of the story without one).
TLWordEnum* wordsFrom(TLine* line, int32_t index, TLine* endLine, int32_t endIndex) {
  // The caller owns the enumerator and releases it with free. When the seek finds no letter, or
  // lands at or past the end, it is marked ended rather than dropped, so CheckNext sees an empty
  // range.
  TLWordEnum* words = fpTLEnumWords(line, index, endLine, endIndex);
  if (words && (!fpTLSeekWordChar(words, line, index) ||
                (endLine && words->line == endLine && words->index >= endIndex)))
    words->ended = 1;
  return words;
}

}  // namespace

SpellCheckRules::SpellCheckRules(FoundTextHost* host) : host_(host) {}

SpellCheckRules::~SpellCheckRules() {
  std::free(words_);
  std::free(selection_);
  if (checker_) trvSpellCheckerRelease(checker_);
  if (host_) host_->ShowMatch(-1, FPRect{});
}

bool SpellCheckRules::Start() {
  checker_ = trvSpellCheckerCreate(trvSpellUserFolder().c_str(), spellLanguage(getAppContext()).c_str());
  if (!checker_) {
    showEngineError();
    state = kFinished;
    return false;
  }
  mayChange_ = host_->MayEdit();
  if (!mayChange_)
    appPrompt().message({"Cannot Spellcheck. The permissions set for\nthis document do not allow editing.", "Spelling",
                         PromptIcon::Exclamation, PromptButtons::Ok});
  // A negative page number counts as the first page.
  pageIndex = startPage_ = host_->GetPageNumber() < 0 ? 0 : host_->GetPageNumber();
  pagesRead_ = 0;
  stories_.clear();
  TRVDoc* layout = host_->GetLayoutDoc();
  // Finish returns false, so a document without pages is reported complete and no window opens.
  if (!layout || trvDocGetPageCount(layout) <= 0) return Finish(true);
  const ScopedFree<TLSelect> selection{host_->TextSelection()};
  if (selection && fpTLSelectGetStart(selection.get(), &startLine, &startPos) && startLine &&
      fpTLSelectGetEnd(selection.get(), &endLine, &endPos) && endLine) {
    // The selection's last word is checked whole.
    while (isLetterChar(fpTLGetCharCodeAtPos(endLine, endPos)) || fpTLIsSoftHyphenAt(endLine, endPos))
      if (!fpTLNextPos(&endLine, &endPos, endLine, endPos)) break;
    state = kSelection;
    words_ = wordsFrom(startLine, startPos, endLine, endPos);
  } else if (host_->TextSearchStart(&startLine, &startPos) && startLine) {
    state = kFromCaret;
    words_ = wordsFrom(startLine, startPos, nullptr, 0);
  } else {
    state = kWalking;
    startLine = nullptr;
  }
  // The story's first line serves as its identity: NextStory compares against it to leave this
  // story out. It is null when the walk starts without a selection or caret.
  checkedStory_ = startLine ? fpTLFirstLine(startLine) : nullptr;
  return CheckNext();
}

// Called when no words are left. It may return true with words_ still null, as for an empty range,
// and CheckNext then simply asks again in the new state.
bool SpellCheckRules::NextRange() {
  switch (state) {
    case kSelection:
      if (!ask("Finished checking selection.\nDo you want to check the rest of the document?")) return Finish(false);
      state = kWalking;
      // The text after the selection comes first; this flag brings the story's beginning in next,
      // before other stories.
      storyStartLeft_ = true;
      words_ = wordsFrom(endLine, endPos, nullptr, 0);
      return true;
    case kFromCaret:
      state = kToCaret;
      OpenStoryStart();
      return true;
    case kToCaret:
      if (!ask("Finished checking active text block(s).\nDo you want to check the rest of the document?"))
        return Finish(false);
      state = kWalking;
      return true;
    case kWalking:
      // The exchange clears the flag as it is read, so the story's beginning is opened once.
      if (std::exchange(storyStartLeft_, false)) {
        OpenStoryStart();
        return true;
      }
      return NextStory() || Finish(true);
    default: return false;
  }
}

void SpellCheckRules::OpenStoryStart() {
  TLine* line = startLine;
  int32_t index = startPos;
  // With the start position at 7 in a word beginning at 4, the range ends at 4. If the word lookup
  // fails, the start position itself is the end.
  if (isLetterChar(fpTLGetCharCodeAtPos(startLine, startPos)))
    if (ScopedFree<TLSelect> word{fpTLSelectWordAt(startLine, startPos)}) fpTLSelectGetStart(word.get(), &line, &index);
  trvClearError();
  // A start at the very beginning of the story leaves nothing before it, so words_ stays null.
  if (line != checkedStory_ || index > 0) words_ = wordsFrom(checkedStory_, 0, line, index);
}

// A page's stories are read when the walk reaches it, from the page shown
// round to the pages before it; the story checked first is left out.
bool SpellCheckRules::NextStory() {
  TRVDoc* layout = host_->GetLayoutDoc();
  const int count = layout ? trvDocGetPageCount(layout) : 0;
  while (stories_.empty()) {
    if (pagesRead_ >= count) return false;
    // With five pages and page index 3 shown, the order is 3, 4, 0, 1, 2.
    pageIndex = (startPage_ + pagesRead_++) % count;
    TRVPage* page = trvDocGetPage(layout, pageIndex);
    // A page that cannot be read is passed over and its error cleared, so one bad page does not
    // end the check.
    if (!page || trvPageReadStories(page) != 0) {
      trvClearError();
      continue;
    }
    // Only a galley holding the first line of its story is taken, so a story running through
    // several galleys is entered once, where it begins.
    for (TextGalley* galley : trvPageGalleysInOrder(page))
      if (galley->firstLine && fpTLFirstLine(galley->firstLine) == galley->firstLine &&
          galley->firstLine != checkedStory_)
        stories_.push_back(galley->firstLine);
  }
  TLine* story = stories_.front();
  stories_.erase(stories_.begin());
  words_ = wordsFrom(story, 0, nullptr, 0);
  return true;
}

bool SpellCheckRules::CheckNext() {
  // The previous suspect's selection is released here, so the button methods must finish with it
  // before calling.
  std::free(selection_);
  selection_ = nullptr;
  searching_ = false;
  for (int guard = 0; guard < 10000000 && state != kFinished; ++guard) {
    // The first pass never pauses, so every Resume makes progress even if the callback always
    // answers true.
    if (guard > 0 && pauseBeforeWord && pauseBeforeWord()) {
      searching_ = true;
      suspect.clear();
      suggestions_.clear();
      return true;
    }
    if (!words_) {
      if (!NextRange()) break;
      continue;
    }
    char16_t* raw = nullptr;
    TLSelect* word = nullptr;
    if (!fpTLEnumNextWord(words_, &raw, &word)) {
      std::free(words_);
      words_ = nullptr;
      continue;
    }
    Text16 text(raw);
    if (!word) continue;
    TLine* line = nullptr;
    int32_t index = 0;
    // A story can run on to other pages, so the page is taken from the word's own line. NextStory
    // counts with pagesRead_, so overwriting pageIndex does not disturb the walk.
    if (fpTLSelectGetStart(word, &line, &index) && line) pageIndex = fpPageGetNumber(line->page);
    SetStatus("Checking page " + std::to_string(pageIndex + 1) + "...");
    // On true the word now belongs to selection_; otherwise it is freed just below.
    if (text && Suspected(word, text.get())) return true;
    std::free(word);
  }
  if (state != kFinished) Finish(true);
  return false;
}

void SpellCheckRules::SetStatus(const std::string& text) {
  status_ = text;
  if (onStatus) onStatus(status_);
}

// The word checked: false when it is correct or was changed by a Change
// All pair; true with it shown as the suspect word.
bool SpellCheckRules::Suspected(TLSelect* word, const char16_t* text) {
  const AppPrefs& prefs = getAppContext()->prefs;
  TRVSuggestions* found = nullptr;
  char16_t* automatic = nullptr;
  if (trvSpellCheckerCheckWord(checker_, text, &found, &automatic, prefs.ignoreUpperCase, prefs.ignoreNumbers)) {
    trvSpellCheckerFreeSuggestions(found);
    return false;
  }
  Text16 replacement(automatic);
  // Replace works on selection_, so it must be set before the automatic replacement is tried.
  selection_ = word;
  suspect16_ = text;
  suspect = utf8Of(text);
  suggestions_.clear();
  while (char16_t* next = trvSpellCheckerNextSuggestion(found)) {
    suggestions_.push_back(utf8Of(next));
    std::free(next);
  }
  trvSpellCheckerFreeSuggestions(found);
  // If the replacement fails or editing is forbidden, the word falls through and is shown as a
  // suspect.
  if (replacement && Replace(utf8Of(replacement.get()))) {
    selection_ = nullptr;  // the caller frees the word
    return false;
  }
  TLine* line = nullptr;
  int32_t index = 0;
  const bool overset = fpTLSelectGetStart(word, &line, &index) && line && fpTLLineIsInvisible(line);
  SetStatus("Found on page " + std::to_string(pageIndex + 1) + (overset ? " (overset)" : ""));
  host_->SelectFoundText(word);
  host_->ShowMatch(pageIndex, foundTextBox(word, pageIndex));
  return true;
}

bool SpellCheckRules::Replace(const std::string& text) {
  if (!mayChange_) return false;
  std::unique_ptr<FPReplaceInfo, decltype(&fpReplaceInfoFree)> info(fpReplaceInfoCreate(), &fpReplaceInfoFree);
  if (!info || !selection_) return false;
  info->text = utf8toistrAlloc(text.c_str());
  info->reflowMode = 2;
  info->undoLabel = "Spelling";
  info->notice = &skipMissing;
  TLine* oldLine = nullptr;
  int32_t oldEnd = 0;
  // The old end is noted before the text changes, because the shift of the range ends is measured
  // from it.
  fpTLSelectGetEnd(selection_, &oldLine, &oldEnd);
  const int rc = info->text ? trvReplaceMatch(nullptr, info.get(), selection_) : trvGetError();
  if (rc == kErrUserCancel) return false;
  if (rc != 0) {
    showEngineError();
    return false;
  }
  // Nothing was replaced because the user chose to skip: the document is not marked modified, and
  // true lets the check go on.
  if (fpReplaceInfoCount(info.get()) == 0) return true;
  host_->SetModified();
  // The new text (which the selection now covers) is the Text tool's
  // selection, and the walk goes on after it.
  host_->SelectFoundText(selection_);
  TLine* line = nullptr;
  int32_t index = 0;
  if (!fpTLSelectGetEnd(selection_, &line, &index) || !line) return true;
  // The ends of the checked range that stand after the word on its line
  // move with the text.
  if (line == oldLine) {
    // If the word's end moves from 10 to 12, a range end at 20 becomes 22. The enumerator keeps
    // its own copy of the end, so both are moved.
    if (endLine == line && endPos >= oldEnd) endPos += index - oldEnd;
    if (words_ && words_->endLine == line && words_->endIndex >= oldEnd) words_->endIndex += index - oldEnd;
  }
  // Seeking from the end of the new text keeps the replacement itself from being checked.
  if (words_ && !fpTLSeekWordChar(words_, line, index)) words_->ended = 1;
  return true;
}

// Always returns false, so callers can return it directly as "no suspect word". The enumerator and
// selection stay allocated until the destructor.
bool SpellCheckRules::Finish(bool complete) {
  state = kFinished;
  searching_ = false;
  suspect.clear();
  suggestions_.clear();
  host_->ShowMatch(-1, FPRect{});
  if (complete) appPrompt().message({"The spelling check is complete", "Spelling", PromptIcon::None, PromptButtons::Ok});
  return false;
}

bool SpellCheckRules::Resume() { return !Finished() && CheckNext(); }

void SpellCheckRules::Stop() {
  if (!Finished()) Finish(false);
}

// The enumerator already stands past the suspect word, so going on is enough to ignore it.
bool SpellCheckRules::Ignore() { return Resume(); }

bool SpellCheckRules::IgnoreAll() {
  if (!Answerable()) return Resume();
  trvSpellCheckerIgnoreAll(checker_, suspect16_.c_str());
  return CheckNext();
}

bool SpellCheckRules::Add() {
  if (!Answerable()) return Resume();
  trvSpellCheckerAddWord(checker_, suspect16_.c_str());
  return CheckNext();
}

bool SpellCheckRules::Change(const std::string& text) {
  if (!Answerable()) return Resume();
  // True here means a word is still shown, not that it was changed; the pair is stored only after
  // Replace succeeds.
  if (!Replace(text)) return true;  // stopped at the word
  Text16 change(utf8toistrAlloc(text.c_str()));
  if (change) trvSpellCheckerStoreReplacement(checker_, suspect16_.c_str(), change.get());
  return CheckNext();
}

bool SpellCheckRules::ChangeAll(const std::string& text) {
  if (!Answerable()) return Resume();
  Text16 change(utf8toistrAlloc(text.c_str()));
  // The pair goes in before Change, whose CheckNext already searches on; added later, the next
  // occurrence would stop the check. It stays registered even if this replacement is refused.
  if (change) trvSpellCheckerAddReplacement(checker_, suspect16_.c_str(), change.get());
  return Change(text);
}

void checkSpelling(FoundTextHost* host, std::function<bool()> pause) {
  SpellCheckRules rules(host);
  // Set before Start, which already runs the first search and can pause in it. The rules live on
  // this stack frame, so the prompt must be done with them when it returns.
  rules.pauseBeforeWord = std::move(pause);
  if (rules.Start()) appPrompt().spelling(&rules);
}
