#include "shell/spell_check.h"

#include <cstdlib>
#include <memory>

#include "analysis/layout/layout_doc.h"
#include "core/base/error_status.h"
#include "core/base/scoped_free.h"
#include "core/text/istr_convert.h"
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
  return trvSetError(kErrUserCancel, "User Cancel!");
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
  pageIndex = startPage_ = host_->GetPageNumber() < 0 ? 0 : host_->GetPageNumber();
  pagesWalked_ = 0;
  stories_.clear();
  TRVDoc* layout = host_->GetLayoutDoc();
  if (!layout || trvDocGetPageCount(layout) <= 0) {
    Finish();
    return false;
  }
  TRVPage* page = trvDocGetPage(layout, pageIndex);
  if (page && trvPageReadStories(page) == 0)
    for (TextGalley* galley : trvPageGalleysInOrder(page))
      if (galley->firstLine && fpTLFirstLine(galley->firstLine) == galley->firstLine) stories_.push_back(galley->firstLine);
  trvClearError();
  return CheckNext();
}

// Stories are taken from the front of the page's list; a page's list is
// read when the walk reaches it, the walk ending back at the first page.
bool SpellCheckRules::NextStory() {
  TRVDoc* layout = host_->GetLayoutDoc();
  const int count = layout ? trvDocGetPageCount(layout) : 0;
  while (stories_.empty()) {
    if (++pagesWalked_ >= count) return false;
    pageIndex = (startPage_ + pagesWalked_) % count;
    TRVPage* page = trvDocGetPage(layout, pageIndex);
    if (!page || trvPageReadStories(page) != 0) {
      trvClearError();
      continue;
    }
    for (TextGalley* galley : trvPageGalleysInOrder(page))
      if (galley->firstLine && fpTLFirstLine(galley->firstLine) == galley->firstLine) stories_.push_back(galley->firstLine);
  }
  TLine* story = stories_.front();
  stories_.erase(stories_.begin());
  std::free(words_);
  words_ = fpTLEnumWords(story, 0, nullptr, 0);
  return words_ != nullptr;
}

bool SpellCheckRules::CheckNext() {
  std::free(selection_);
  selection_ = nullptr;
  for (int guard = 0; guard < 10000000; ++guard) {
    if (!words_ && !NextStory()) break;
    char16_t* raw = nullptr;
    TLSelect* word = nullptr;
    int endState = 0;
    const int running = fpTLNextWord(words_, &raw, &word, &endState);
    Text16 text(raw);
    if (!running && !word) {
      std::free(words_);
      words_ = nullptr;
      continue;
    }
    if (word && text && Suspected(word, text.get())) return true;
    std::free(word);
  }
  Finish();
  return false;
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
  selection_ = word;
  suspect16_ = text;
  suspect = utf8Of(text);
  suggestions_.clear();
  while (char16_t* next = trvSpellCheckerNextSuggestion(found)) {
    suggestions_.push_back(utf8Of(next));
    std::free(next);
  }
  trvSpellCheckerFreeSuggestions(found);
  if (replacement && Replace(utf8Of(replacement.get()))) {
    selection_ = nullptr;  // the caller frees the word
    return false;
  }
  host_->ShowMatch(pageIndex, foundTextBox(word, pageIndex));
  return true;
}

bool SpellCheckRules::Replace(const std::string& text) {
  if (!host_->MayEdit()) {
    appPrompt().message({"Cannot Spellcheck. The permissions set for\nthis document do not allow editing.", "Spelling",
                         PromptIcon::Exclamation, PromptButtons::Ok});
    return false;
  }
  std::unique_ptr<FPReplaceInfo, decltype(&fpReplaceInfoFree)> info(fpReplaceInfoCreate(), &fpReplaceInfoFree);
  if (!info || !selection_) return false;
  info->text = utf8toistrAlloc(text.c_str());
  info->reflowMode = 2;
  info->missingChars = &skipMissing;
  const int rc = info->text ? trvReplaceMatch(nullptr, info.get(), selection_) : trvGetError();
  if (rc == kErrUserCancel) return false;
  if (rc != 0) {
    showEngineError();
    return false;
  }
  if (fpReplaceInfoCount(info.get()) > 0) host_->SetModified();
  // The walk goes on after the new text.
  TLine* line = nullptr;
  int32_t index = 0;
  if (words_ && fpTLSelectGetEnd(selection_, &line, &index)) fpTLSeekWordChar(words_, line, index + 1);
  return true;
}

void SpellCheckRules::Finish() {
  state = kFinished;
  suspect.clear();
  suggestions_.clear();
  host_->ShowMatch(-1, FPRect{});
  appPrompt().message({"The spelling check is complete", "Spelling", PromptIcon::None, PromptButtons::Ok});
}

bool SpellCheckRules::Ignore() { return !Finished() && CheckNext(); }

bool SpellCheckRules::IgnoreAll() {
  if (Finished()) return false;
  trvSpellCheckerIgnoreAll(checker_, suspect16_.c_str());
  return CheckNext();
}

bool SpellCheckRules::Add() {
  if (Finished()) return false;
  trvSpellCheckerAddWord(checker_, suspect16_.c_str());
  return CheckNext();
}

bool SpellCheckRules::Change(const std::string& text) {
  if (Finished()) return false;
  if (!Replace(text)) return true;  // stopped at the word
  Text16 change(utf8toistrAlloc(text.c_str()));
  if (change) trvSpellCheckerLearn(checker_, suspect16_.c_str(), change.get());
  return CheckNext();
}

bool SpellCheckRules::ChangeAll(const std::string& text) {
  if (Finished()) return false;
  Text16 change(utf8toistrAlloc(text.c_str()));
  if (change) trvSpellCheckerAddReplacement(checker_, suspect16_.c_str(), change.get());
  return Change(text);
}

void checkSpelling(FoundTextHost* host) {
  SpellCheckRules rules(host);
  if (rules.Start()) appPrompt().spelling(&rules);
}
