/*
 * Runs Find Next, Replace and Replace All for the Find & Replace window. The criteria and range
 * are turned into an engine search, which is kept between calls so that each Find Next goes on
 * from the last match; changed find criteria or moved text release it, and the next call builds
 * another. Replace works on the match being held, or on a selection that qualifies as one, and
 * then finds the next. The search, the match and the replace record belong to this object, and the
 * host does the selecting, showing and status text.
 */
#include "shell/find_replace.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>

#include "analysis/layout/layout_doc.h"
#include "core/base/error_status.h"
#include "core/base/scoped_free.h"
#include "core/text/istr_convert.h"
#include "edit/format/replace_info.h"
#include "export/find/find.h"
#include "export/find/replace.h"
#include "export/outmap/output_map.h"
#include "shell/app_profile.h"
#include "shell/message_boxes.h"
#include "shell/prompt.h"
#include "shell/string_table.h"

namespace {

constexpr std::size_t kHistoryLength = 20;
// A selection this long is searched rather than searched for.
constexpr int32_t kLongSelection = 31;

using Text16 = ScopedFree<char16_t>;

void tell(const std::string& text, const char* caption = "Find", PromptIcon icon = PromptIcon::None) {
  appPrompt().message({text, caption, icon, PromptButtons::Ok});
}

// A range that the text tool's state cannot give: said, and no search.
bool refuseRange(const char* text) {
  tell(text, "Find", PromptIcon::Exclamation);
  return false;
}

// Decides whether whole-word search makes sense: "New York" fails because of its space. Every byte
// from 0x80 up passes, so accented letters in UTF-8 count as word text, and so does an empty text.
bool isWordText(const std::string& text, bool wildcards) {
  return std::all_of(text.begin(), text.end(), [&](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 0x80 || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
           (wildcards && (c == '*' || c == '+' || c == '?'));
  });
}

constexpr const char* kSection = "Find Replace";

std::deque<std::string> historyOf(const std::string& saved) {
  std::deque<std::string> history;
  std::size_t at = 0;
  // An entry counts only when its line break is found, as savedOf writes one after each: "a\nb\n"
  // gives two entries, and a tail without a break is dropped. Reading stops at 20 entries.
  for (std::size_t end; (end = saved.find('\n', at)) != std::string::npos && history.size() < kHistoryLength; at = end + 1)
    history.push_back(saved.substr(at, end - at));
  return history;
}

std::string savedOf(const std::deque<std::string>& history) {
  std::string saved;
  for (const std::string& entry : history) saved += entry + "\n";
  return saved;
}

}  // namespace

void FindCriteria::SetFormat(bool find, const TextFormat& format) {
  (find ? findFont : replaceFont) = format.font;
  (find ? findSize : replaceSize) = format.size;
  (find ? findFill : replaceFill) = format.fill;
  (find ? findStroke : replaceStroke) = format.stroke;
  (find ? findFormatInUse : replaceFormatInUse) = !format.Empty();
}

// Undoes what SetFormatInUse did for a format that was still empty: nothing was chosen, so it
// cannot stay in use. A format with content keeps its flag.
void FindCriteria::FormatCancelled(bool find) {
  if ((find ? FindFormat() : ReplaceFormat()).Empty()) (find ? findFormatInUse : replaceFormatInUse) = false;
}

int FindCriteria::ReflowMode() const {
  enum { kNormal = 0, kSingleLines = 1, kNone = 2 };
  switch (options.reflowChoice) {
    // The choice can only narrow the re-flow: paragraph (2) becomes line (1), while line and new
    // text stay as they are.
    case kSingleLines: return std::min(after.reflow, static_cast<int>(kReflowLine));
    case kNone: return kReflowNewText;
    default: return after.reflow;
  }
}

FindReplaceRules::SelectionEnds FindReplaceRules::SelectionEnds::Of(TLSelect* selection) {
  SelectionEnds ends;
  // When either end cannot be read, a default record is returned rather than a half-filled one;
  // callers test startLine to see whether there was a selection.
  if (!selection || !fpTLSelectGetStart(selection, &ends.startLine, &ends.start) ||
      !fpTLSelectGetEnd(selection, &ends.endLine, &ends.end))
    return {};
  return ends;
}

FindReplaceRules::FindReplaceRules(FoundTextHost* host) : host_(host) {}

FindReplaceRules::~FindReplaceRules() {
  // Must come before the record is freed, because ReleaseSearch clears that record.
  ReleaseSearch();
  fpReplaceInfoFree(replaceInfo);
}

void FindReplaceRules::CriteriaChanged() { ReleaseSearch(); }

void FindReplaceRules::SetTextInUse(bool find, bool inUse) {
  std::string& text = find ? criteria_.findText : criteria_.replaceText;
  std::string& saved = find ? savedFindText : savedReplaceText;
  bool& used = find ? criteria_.useFindText : criteria_.useReplaceText;
  // A repeated call must stop here: switching off twice would save the already emptied text over
  // the user's.
  if (inUse == used) return;
  used = inUse;
  if (inUse) text = saved;
  else saved = std::exchange(text, std::string());
  if (find) CriteriaChanged();
}

bool FindReplaceRules::SetFormatInUse(bool find, bool inUse) {
  (find ? criteria_.findFormatInUse : criteria_.replaceFormatInUse) = inUse;
  // Only the find side shapes the search; a changed replacement is picked up by PrepareReplaceInfo
  // at the next replace, so the search can go on.
  if (find) CriteriaChanged();
  // True tells the caller that a format was switched on with nothing in it yet.
  return inUse && (find ? criteria_.FindFormat() : criteria_.ReplaceFormat()).Empty();
}

// Takes the user's selection as the starting point: a long one becomes the range to search, a
// shorter one the text to find. A search still under way is left alone, since its own match may be
// what is selected.
bool FindReplaceRules::PrepareFromSelection() {
  DropWhenMoved();
  if (search_) return false;
  const ScopedFree<TLSelect> selection(host_->TextSelection());
  if (!selection) return false;
  if (fpTLSelectCountChars(selection.get()) >= kLongSelection) {
    range_.range = CPageRange::kSelectedText;
    range_.UpdateDescription();
    return true;
  }
  const std::unique_ptr<OutputMap, void (*)(OutputMap*)> letters(trvOutputMapCreateLigatures(), trvOutputMapFree);
  const Text16 selected(fpTLSelectGetText(selection.get()));
  const Text16 text(letters && selected ? trvOutputMapString(letters.get(), selected.get()) : nullptr);
  ScopedFree<char> utf8(text ? istrtoUTF8Alloc(text.get()) : nullptr);
  // A failed conversion only means that there is no text to take over, so no error is left behind
  // for later calls to report.
  trvClearError();
  if (!utf8 || !*utf8) return false;
  criteria_.findText = utf8.get();
  criteria_.useFindText = true;
  findTextFromSelection = true;
  // The ends are remembered so that ReplaceTarget can tell whether this very selection is still
  // there.
  takenFrom_ = SelectionEnds::Of(selection.get());
  return true;
}

bool FindReplaceRules::FindNextEnabled() const {
  // With find text in use, an empty text disables the search even if a format is set; the format
  // alone is enough only when the text is out of use.
  if (criteria_.useFindText) return !criteria_.findText.empty();
  return criteria_.findFormatInUse;
}

bool FindReplaceRules::ReplaceEnabled() const {
  return FindNextEnabled() && (criteria_.useReplaceText || criteria_.replaceFormatInUse);
}

bool FindReplaceRules::WholeWordEnabled() const { return isWordText(criteria_.findText, criteria_.Wildcards()); }

void FindReplaceRules::AddToHistory(std::deque<std::string>* history, const std::string& text) {
  // Removing an equal entry first moves it to the front instead of repeating it. In a full list of
  // 20 a known text then drops nothing, while a new one pushes out the oldest.
  history->erase(std::remove(history->begin(), history->end(), text), history->end());
  if (history->size() >= kHistoryLength) history->pop_back();
  history->push_front(text);
}

void FindReplaceRules::LoadSettings(const AppProfile& profile) {
  findHistory_ = historyOf(profile.read(kSection, "Find Save"));
  replaceHistory_ = historyOf(profile.read(kSection, "Replace Save"));
  criteria_.matchCase = profile.read(kSection, "Match Case") == "1";
  criteria_.wholeWord = profile.read(kSection, "Whole Word") == "1";
}

void FindReplaceRules::SaveSettings(AppProfile& profile) const {
  profile.write(kSection, "Find Save", savedOf(findHistory_));
  profile.write(kSection, "Replace Save", savedOf(replaceHistory_));
  profile.write(kSection, "Match Case", criteria_.matchCase ? "1" : "0");
  profile.write(kSection, "Whole Word", criteria_.wholeWord ? "1" : "0");
}

// Frees the match held here and tells the host, with page -1, that there is none to show. Safe to
// repeat, since freeing null does nothing.
void FindReplaceRules::DropMatch() {
  std::free(match_);
  match_ = nullptr;
  matchPage_ = -1;
  if (host_) host_->ShowMatch(-1, FPRect{});
}

// Besides the search and its match this forgets that the find text came from a selection and
// clears the replace record, so whoever needs that flag or the replacement count must read it
// before calling.
void FindReplaceRules::ReleaseSearch() {
  findTextFromSelection = false;
  DropMatch();
  trvFindFree(search_);
  search_ = nullptr;
  if (replaceInfo) fpReplaceInfoClear(replaceInfo);
}

// The range and its page restriction on the new search: false (told) when
// the range cannot be searched. The selection and the story are the Text
// tool's.
bool FindReplaceRules::ApplyRange(TRVDoc* layout, bool searchFromSelectionStart) {
  const int current = host_->GetPageNumber();
  TLine* line = nullptr;
  int32_t index = 0;
  const ScopedFree<TLSelect> selected(host_->TextSelection());
  if (const SelectionEnds ends = SelectionEnds::Of(selected.get()); ends.startLine) {
    // Starting at the selection's end keeps Find Next from finding the selected text again;
    // starting at its beginning lets AdoptSelection test whether the selection is itself a match.
    line = searchFromSelectionStart ? ends.startLine : ends.endLine;
    index = searchFromSelectionStart ? ends.start : ends.end;
  } else if (!host_->TextSearchStart(&line, &index)) {
    line = nullptr, index = 0;
  }
  int from = 0, to = 0;
  switch (range_.range) {
    case CPageRange::kSelectedText: {
      const ScopedFree<TLSelect> selection(host_->TextSelection());
      if (!selection) return refuseRange("Cannot search within a Selection. No text selected.");
      return trvFindSetSelection(search_, selection.get()) == 0;
    }
    case CPageRange::kCurrentStory:
      if (!line) return refuseRange("Cannot search within a story. Story not currently selected.");
      return trvFindSetStory(search_, line, index) == 0;
    // Returns before the even or odd restriction, which has no meaning for a single page.
    case CPageRange::kCurrentPage: return trvFindReset(search_, current, current) == 0;
    case CPageRange::kPageSpan:
      // The numbers are checked again because the layout's page count is the one that matters
      // here, not the count the dialog was prepared with.
      if (!range_.Span(&from, &to) || from < 1 || to < from || to > trvDocGetPageCount(layout)) {
        tell("Invalid page values");
        return false;
      }
      // The engine counts pages from 0: a span of 3 to 5 is searched as 2 to 4.
      trvFindReset(search_, from - 1, to - 1);
      break;
    default: break;
  }
  if (range_.restriction == CPageRange::kEvenOnly) trvFindSetEvenPages(search_);
  if (range_.restriction == CPageRange::kOddOnly) trvFindSetOddPages(search_);
  if (range_.range != CPageRange::kAllPages) return true;
  // Only a search of all pages starts at the current place; a span starts from its own pages.
  return trvFindStartAt(search_, current, line, index) == 0;
}

// Stores the new search in search_ without looking at an old one, so callers must have none open.
// On failure search_ is null again, which lets the other methods take a non-null search_ as ready
// for use.
bool FindReplaceRules::CreateSearch(bool searchFromSelectionStart) {
  TRVDoc* layout = host_->GetLayoutDoc();
  if (!layout) return false;
  host_->EditPickedBlock();
  // Null text asks for a search by format alone, so a failed conversion must be told apart from it
  // and ends the call.
  Text16 text(criteria_.useFindText ? utf8toistrAlloc(criteria_.findText.c_str()) : nullptr);
  if (criteria_.useFindText && !text) return false;
  // Whole word is dropped for text that is not word text, even if the user's setting is still on.
  search_ = trvFindCreate(layout, text.get(), criteria_.matchCase, criteria_.wholeWord && WholeWordEnabled());
  if (!search_) return false;
  trvFindSetWildcards(search_, criteria_.Wildcards());
  if (const TextFormat format = criteria_.FindFormat(); criteria_.findFormatInUse && !format.Empty()) {
    FPColour fill{}, stroke{};
    int notFilled = 0, notStroked = 0;
    const bool hasFill = formatColour(format.fill, &fill, &notFilled);
    const bool hasStroke = formatColour(format.stroke, &stroke, &notStroked);
    // A null colour means no criterion. For the no-colour marker formatColour also returns true
    // but leaves the colour zeroed, and the flag next to it carries the meaning.
    trvFindSetFormat(search_, format.font.empty() ? nullptr : format.font.c_str(), hasFill ? &fill : nullptr,
                     notFilled, hasStroke ? &stroke : nullptr, notStroked, format.size);
  }
  // The search keeps a pointer to this object for its status calls, so it must not outlive it; the
  // destructor releases it.
  trvFindSetCallback(
      search_,
      [](const char* status, void* self) {
        static_cast<FindReplaceRules*>(self)->host_->SetStatus(status);
        return 0;
      },
      this);
  if (ApplyRange(layout, searchFromSelectionStart)) return true;
  trvFindFree(search_);
  search_ = nullptr;
  return false;
}

// Takes ownership of the match and frees the previous one. Page, story and ends are read from the
// search at once, because they describe the match it found last.
void FindReplaceRules::ShowFoundMatch(TLSelect* match) {
  std::free(match_);
  match_ = match;
  matchPage_ = trvFindMatchPage(search_);
  matchStory_ = trvFindMatchStory(search_);
  matchStart_ = trvFindMatchStart(search_);
  matchEnd_ = trvFindMatchEnd(search_);
  if (replaceAllRunning_) return;
  host_->SelectFoundText(match);
  host_->ShowMatch(matchPage_, foundTextBox(match, matchPage_));
}

void FindReplaceRules::DropWhenMoved() {
  if (search_ && host_->TextMovedSinceFind()) ReleaseSearch();
}

bool FindReplaceRules::OnFindNext() {
  if (!FindNextEnabled()) return false;
  DropWhenMoved();
  // Noted before a search is created: it decides whether a miss means that the text does not occur
  // or that a running search has come to its end.
  newSearch_ = !search_;
  if (!search_) {
    if (!CreateSearch()) return false;
    if (criteria_.useFindText) AddToHistory(&findHistory_, criteria_.findText);
  }
  TLSelect* match = trvFindNext(search_);
  host_->SetStatus("");
  if (match) {
    ShowFoundMatch(match);
    return true;
  }
  const bool wasNew = newSearch_;
  // An ended search is released, so the next Find Next starts a new one rather than asking this
  // one again.
  ReleaseSearch();
  tell(wasNew ? "The specified text was not found." : "Find reached the starting point of the search.");
  return false;
}

// Brings the record, created once and reused, up to date with the criteria before each replacement
// or run. Returns 0 or an error code; the text is null when no replacement text is in use.
int FindReplaceRules::PrepareReplaceInfo(bool counter) {
  if (!replaceInfo) replaceInfo = fpReplaceInfoCreate();
  if (!replaceInfo) return trvGetError();
  std::free(replaceInfo->text);
  replaceInfo->text = nullptr;
  if (criteria_.useReplaceText) {
    replaceInfo->text = utf8toistrAlloc(criteria_.replaceText.c_str());
    if (!replaceInfo->text) return trvGetError();
  }
  // A search that ignores case lets the replacement follow the case of what it replaces; one that
  // matches case does not.
  replaceInfo->keepCase = !criteria_.matchCase;
  replaceInfo->reflowMode = criteria_.ReflowMode();
  replaceInfo->stopIfCollides = criteria_.options.stopIfCollides ? 1 : 0;
  replaceInfo->align = replaceAlignLetter(criteria_.after);
  if (int rc = SetReplaceFormat()) return rc;
  replaceInfo->notice = &FindReplaceRules::Notice;
  replaceInfo->afterReplace = counter ? &FindReplaceRules::Counted : nullptr;
  replaceInfo->hiddenByClip = &FindReplaceRules::HiddenByClip;
  replaceInfo->userData = this;
  return 0;
}

// The replace format on the record, the previous one's font, size and
// colours let go first (the font is found again by its name).
int FindReplaceRules::SetReplaceFormat() {
  std::free(replaceInfo->fontName);
  std::free(replaceInfo->fill);
  std::free(replaceInfo->stroke);
  // The freed pointers are cleared before anything can fail or return early, so the record never
  // keeps one that a later call would free again.
  replaceInfo->fontName = nullptr;
  replaceInfo->fill = replaceInfo->stroke = nullptr;
  replaceInfo->font = nullptr;
  replaceInfo->fontSize = 0;
  replaceInfo->removeFill = replaceInfo->removeStroke = 0;
  const TextFormat format = criteria_.ReplaceFormat();
  if (!criteria_.replaceFormatInUse || format.Empty()) return 0;
  if (!format.font.empty()) {
    replaceInfo->fontName = strdup(format.font.c_str());
    if (!replaceInfo->fontName) return trvSetError(kErrOutOfMemory, "replace font");
  }
  replaceInfo->fontSize = format.size;
  // Leaves three outcomes: a mixed colour sets neither field, so the colour stays unchanged; no
  // colour sets only the remove flag; a real colour is copied to memory the record owns.
  const auto colour = [](const ColourValue& value, FPColour** out, int32_t* remove) {
    FPColour given{};
    int none = 0;
    if (!formatColour(value, &given, &none)) return 0;
    if (none) {
      *remove = 1;
      return 0;
    }
    *out = static_cast<FPColour*>(std::malloc(sizeof(FPColour)));
    if (!*out) return trvSetError(kErrOutOfMemory, "replace colour");
    **out = given;
    return 0;
  };
  if (int rc = colour(format.fill, &replaceInfo->fill, &replaceInfo->removeFill)) return rc;
  return colour(format.stroke, &replaceInfo->stroke, &replaceInfo->removeStroke);
}

// A replacement the font cannot show: the user skips it (the match stays
// as it was) or stops.
// A replacement its font cannot show: Yes skips it, No stops there. One
// that put text over other text (Stop if new text collides) has stopped.
int FindReplaceRules::Notice(int kind, TLSelect*, void*) {
  if (kind == kReplaceNoticeCollides) {
    tell("The new text collides with existing text.\nReplacing has stopped.", "Replace", PromptIcon::Exclamation);
    // The user has just been told, so the cancel code is used: the callers end on it without
    // showing an error.
    return kErrUserCancel;
  }
  if (kind != kReplaceNoticeMissingChars) return 0;
  const PromptAnswer answer = appPrompt().message({"Some characters are not available in this font.\n\nSkip & continue?",
                                                   "Replace", PromptIcon::Question, PromptButtons::YesNo});
  if (answer == PromptAnswer::Yes) return 0;
  return trvSetError(kErrUserCancel, "User Cancel!");
}

// A replacement whose re-flow put text outside its clipping path: the user
// may delete the path (Yes), keep it (No) or, in Replace All, stop.
int FindReplaceRules::HiddenByClip(TLSelect*, void* self) {
  const PromptAnswer answer = askDeleteHidingClip(static_cast<FindReplaceRules*>(self)->replaceAllRunning_);
  // Cancel gives the same code as stopping in Notice, so both replace commands end without an
  // error message.
  if (answer == PromptAnswer::Cancel) return trvSetError(kErrUserCancel, "User Cancel!");
  return answer == PromptAnswer::Yes ? 1 : 0;
}

void FindReplaceRules::Counted(void* self) {
  auto* rules = static_cast<FindReplaceRules*>(self);
  rules->host_->SetStatus("Changed:" + std::to_string(fpReplaceInfoCount(rules->replaceInfo)));
}

// The document forbids changes: said, and nothing is replaced.
bool FindReplaceRules::EditRefused() const {
  if (host_->MayEdit()) return false;
  tell("Can not replace. The permissions set for\nthis document do not allow editing.", "Replace");
  return true;
}

// Tries to treat the user's own selection as a found match: a search is started at its beginning,
// and the first match must have exactly the same ends. With "cat" to find, a selected "cat" is
// adopted, but a selected "cats" is not, as the match ends one letter earlier.
TLSelect* FindReplaceRules::AdoptSelection() {
  // In this range the selection is the area to search, not a candidate for replacement.
  if (range_.range == CPageRange::kSelectedText) return nullptr;
  ScopedFree<TLSelect> selection(host_->TextSelection());
  const SelectionEnds ends = SelectionEnds::Of(selection.get());
  if (!ends.startLine || !CreateSearch(true)) return nullptr;
  ScopedFree<TLSelect> found(trvFindNext(search_));
  host_->SetStatus("");
  trvClearError();
  if (!found || !(SelectionEnds::Of(found.get()) == ends)) {
    // Freed directly because ReleaseSearch would also clear the note that the find text came from
    // the selection.
    trvFindFree(search_);
    search_ = nullptr;
    return nullptr;
  }
  ShowFoundMatch(found.release());
  return match_;
}

TLSelect* FindReplaceRules::ReplaceTarget() {
  // Read first, because DropWhenMoved may release the search and clear the flag.
  const bool takenHere = findTextFromSelection;
  DropWhenMoved();
  if (search_) return match_;
  if (TLSelect* adopted = AdoptSelection()) return adopted;
  ScopedFree<TLSelect> selection(host_->TextSelection());
  // The last resort is the selection the find text was taken from, accepted only while its ends
  // are unchanged. Null otherwise, and OnReplace then only finds.
  if (!takenHere || !selection || !(SelectionEnds::Of(selection.get()) == takenFrom_)) return nullptr;
  DropMatch();
  match_ = selection.release();
  return match_;
}

// The target replaced (around a wildcard match's captures when a search
// found it); the tool shows what took its place. 0 or the error.
int FindReplaceRules::ReplaceOne(TLSelect* target) {
  if (int rc = PrepareReplaceInfo(false)) return rc;
  // Cleared so that a count above 0 afterwards speaks of this replacement alone.
  fpReplaceInfoClear(replaceInfo);
  char16_t* saved = nullptr;
  // For this match the record's text may be swapped for an altered one, with the former text
  // handed back in saved. It is restored below even after an error, so the next match starts from
  // the user's text.
  int rc = search_ ? trvReplaceAlterText(search_, replaceInfo, &saved) : 0;
  if (rc == 0) rc = trvReplaceMatch(search_, replaceInfo, target);
  if (saved) {
    std::free(replaceInfo->text);
    replaceInfo->text = saved;
  }
  // A replacement that stopped the run after it was made (its text lying
  // over other text) is shown as any other.
  if (fpReplaceInfoCount(replaceInfo) > 0) {
    host_->SetModified();
    host_->SelectFoundText(target);
    AddToHistory(&replaceHistory_, criteria_.replaceText);
  }
  return rc;
}

bool FindReplaceRules::OnReplace() {
  if (!ReplaceEnabled() || EditRefused()) return false;
  TLSelect* target = ReplaceTarget();
  if (!target) {
    // Without a target the first press only finds; the next one replaces what was found.
    OnFindNext();
    return false;
  }
  const int rc = ReplaceOne(target);
  // Worked out before OnFindNext, which may release the search and clear the count.
  const bool replaced = rc == 0 && fpReplaceInfoCount(replaceInfo) > 0;
  // A target without a search came from the selection and has served its purpose; the search that
  // follows starts fresh.
  if (!search_) DropMatch();
  if (rc == kErrUserCancel) return false;
  if (rc != 0) {
    showEngineError();
    return false;
  }
  OnFindNext();
  return replaced;
}

namespace {

// Replace All runs on the user-interface thread, one at a time.
bool replaceAllRuns = false;

}  // namespace

bool isFindReplaceBusy() { return replaceAllRuns; }

int FindReplaceRules::OnReplaceAll() {
  if (!ReplaceEnabled() || EditRefused() || !host_->GetLayoutDoc()) return -1;
  const PromptAnswer answer =
      appPrompt().message({"You will not be able to Undo these changes.\n\nAre you sure you want to continue?",
                           "Replace", PromptIcon::Exclamation, PromptButtons::OkCancel});
  if (answer != PromptAnswer::Ok) return -1;
  // Any search under way would continue from its match, so the run starts with a new one.
  ReleaseSearch();
  if (!CreateSearch()) return -1;
  if (criteria_.useFindText) AddToHistory(&findHistory_, criteria_.findText);
  if (PrepareReplaceInfo(true) != 0) return -1;
  AddToHistory(&replaceHistory_, criteria_.replaceText);
  replaceAllRunning_ = replaceAllRuns = true;
  const int rc = trvReplaceAll(search_, replaceInfo);
  replaceAllRunning_ = replaceAllRuns = false;
  // Read before ReleaseSearch clears the record. Replacements made before a stop or an error
  // remain, so the document is marked as modified by this count and not by the result code.
  const int count = fpReplaceInfoCount(replaceInfo);
  if (count > 0) host_->SetModified();
  ReleaseSearch();
  host_->SetStatus("");
  if (rc != 0 && rc != kErrUserCancel) showEngineError();
  char text[64];
  std::snprintf(text, sizeof text, "Replaced %d occurances", count);
  tell(text, "Replace");
  // A run the user stopped after 12 replacements returns 12; one that failed after 12 returns -1,
  // although the message still tells the 12.
  return rc == 0 || rc == kErrUserCancel ? count : -1;
}
