// One match replaced: the replacement's font, its text (asked for, case
// kept, checked against the font), the change in one undo group, the
// story re-flowed and the search moved on past the new characters.
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#include "core/base/error_status.h"
#include "doc/fonts/system_font_dict.h"
#include "doc/model/document_access.h"
#include "doc/page/page_record.h"
#include "edit/layout/char_fonts.h"
#include "edit/layout/layout_undo.h"
#include "edit/layout/line_shift.h"
#include "edit/layout/lines.h"
#include "edit/layout/story_reflow.h"
#include "edit/undo/undo.h"
#include "export/find/find.h"
#include "export/find/find_internal.h"
#include "export/find/replace.h"
#include "fonts/font/font.h"
#include "fonts/list/font_list.h"

namespace {

// Where the match stands in its story before it is replaced.
struct MatchPlace {
  TLine* story = nullptr;
  TLine* line = nullptr;
  int32_t index = 0;
  TLine* endLine = nullptr;
  int32_t start = 0, end = 0;  // story positions, end excluded
};

bool placeOf(TLSelect* match, MatchPlace* place) {
  int32_t endIndex = 0, lastIndex = 0;
  if (!fpTLSelectGetStart(match, &place->line, &place->index) || !fpTLSelectGetEnd(match, &place->endLine, &endIndex))
    return false;
  place->story = fpTLFirstLine(place->line);
  place->start = findStoryPosition(place->line, place->index);
  // After the match's last character (the end the selection gives is the
  // place after it, where the rest of its line goes on).
  TLine* last = fpTLFindNode(place->line, match->end, &lastIndex);
  place->end = last ? findStoryPosition(last, lastIndex) + 1 : place->start + 1;
  return true;
}

// The record's font (found by its name in the document, else among the
// installed fonts), else the font of the match's first character.
FPFont* replacementFont(FPDoc* doc, FPReplaceInfo* info, const MatchPlace& place) {
  if (info->fontName && info->fontName[0] && !info->font) {
    info->font = fpDocFindFontByName(doc, info->fontName);
    if (!info->font) info->font = fpFindSystemFont(nullptr, 0, doc, info->fontName);
    if (!info->font) trvSetError(kErrDoesNotExist, "Font '%s' not available", info->fontName);
    return info->font;
  }
  return info->font ? info->font : fpVisText(place.line->nodes[place.index])->font;
}

// Whether Replace All may leave the story's re-flow until it leaves the
// story: the search goes on through the text as the replacement left it,
// and reads the same characters there as in the re-flowed lines when the
// match stood in one line (one across lines leaves an empty one, where the
// search would read a word's end), every character of that line still
// lies on the page, and the galley does (a re-flow keeps the text in its
// galley). A check that reads the new layout at each replacement (of
// collisions) needs it laid out at once.
bool mayDefer(const TRVFind* find, const FPReplaceInfo* info, const MatchPlace& place) {
  if (!find || !find->replacingAll || info->stopIfCollides || place.endLine != place.line) return false;
  TLine* line = place.line;
  if (!line->page || !line->galley || !findOnPage(&line->galley->node.obj, line->page)) return false;
  for (int32_t i = 0; i < line->count; ++i)
    if (!findOnPage(line->nodes[i], line->page)) return false;
  return true;
}

// A match across a line end leaves the rest of its last line apart from
// the new text, where the re-flow would read a word break: a blank where a
// soft hyphen joined the word, a second blank after one the match took.
// That rest joins the first line, and the re-flow breaks the paragraph
// (hyphenating it) afresh. Replace All may owe the re-flow instead.
int reflow(TRVFind* find, FPReplaceInfo* info, TLSelect* match, const MatchPlace& place) {
  if (info->reflowMode == 2) {
    if (mayDefer(find, info, place)) {
      find->owedStory = place.story;
      find->owedPage = find->matchPage;
      find->owedMatch = *match;
      return 0;
    }
    if (place.endLine != place.line)
      if (int rc = fpTLLineAppendText(place.endLine, place.line)) return rc;
    if (find && find->owedStory == place.story) find->owedStory = nullptr;
    return fpTLReflow(match->line, nullptr, nullptr);
  }
  if (info->reflowMode != 1) return 0;
  TLine *first = nullptr, *last = nullptr;
  int32_t a = 0, b = 0;
  if (!fpTLSelectGetStart(match, &first, &a) || !fpTLSelectGetEnd(match, &last, &b)) return 0;
  return fpTLRejustifyLines(first, last, info->align);
}

// Text the re-flow moved out of its clipping path's box: the caller
// decides whether those clipping paths go (inside this replacement's undo
// group).
int revealHiddenText(const TRVFind* find, FPReplaceInfo* info, TLSelect* match) {
  if ((find && find->owedStory) || !info->hiddenByClip || !fpTLStoryHiddenByClip(match->line)) return 0;
  const int answer = info->hiddenByClip(match, info->userData);
  if (answer == 1) return fpTLStoryDeleteHidingClips(match->line);
  return answer;
}

// Whether the paragraph's state before Replace All is saved already: its
// one undo takes the paragraph back to that state, whatever replacements
// came after (without memory to tell, the paragraph is saved again).
bool savedForReplaceAll(TRVFind* find, const TLine* para) {
  if (!find || !find->replacingAll) return false;
  try {
    return !find->savedParagraphs.insert(para).second;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

// The paragraphs of the match as they stand, for undo, so that this
// replacement is undone on its own even after earlier ones in the same
// paragraph; the rest of the story only moves, and its moves are kept.
// Replace All saves each paragraph once, before its first replacement.
int saveForUndo(TRVFind* find, TLSelect* match, const MatchPlace& place) {
  TLine* last = nullptr;
  int32_t index = 0;
  if (!fpTLSelectGetEnd(match, &last, &index)) return 0;
  const TLine* stop = fpTLNextParaFirstLine(last);
  for (TLine* para = fpTLParaFirstLine(place.line); para && para != stop; para = fpTLNextParaFirstLine(para)) {
    if (savedForReplaceAll(find, para)) continue;
    if (int rc = fpTLRecordSnapShot(para, 1)) return rc;
  }
  return 0;
}

int replaceInGroup(TRVFind* find, FPDoc* doc, FPReplaceInfo* info, TLSelect* match, const MatchPlace& place) {
  FPSelect* select = fpDocGetSelect(doc);
  if (int rc = fpSelectUndoBegin(select, info->undoLabel ? info->undoLabel : "Replace Text")) return rc;
  int rc = saveForUndo(find, match, place);
  if (rc == 0) rc = fpTLSelectReplaceText(match, info);
  if (rc == 0) rc = reflow(find, info, match, place);
  if (rc == 0) rc = revealHiddenText(find, info, match);
  if (rc == 0 && info->afterReplace) info->afterReplace(info->userData);
  const int closed = fpSelectUndoEnd(select);
  return rc ? rc : closed;
}

int replaceText(TRVFind* find, FPDoc* doc, FPReplaceInfo* info, TLSelect* match, const MatchPlace& place,
                FPFont* font) {
  if (!info->text || fpTLFontCanShowText(place.line, place.index, info->text, font))
    return replaceInGroup(find, doc, info, match, place);
  if (info->notice) return info->notice(kReplaceNoticeMissingChars, match, info->userData);
  char name[128] = "?";
  fpFontGetName(font, name, sizeof name);
  return trvSetError(kErrUserCancel, "The font '%s' lacks characters of the replacement: nothing was replaced", name);
}

// The search resumes after the new characters, found again in the story
// as the re-flow left it (in the match's line when the re-flow is owed).
void moveSearchOn(TRVFind* find, TLSelect* match, const MatchPlace& place) {
  const bool owed = find->owedStory == place.story;
  int32_t index = 0;
  TLine* line = fpTLFindNode(owed ? match->line : place.story, match->end, &index);
  const int32_t after = line ? findStoryPosition(line, index) + 1 : place.start;
  findAfterReplace(find, place.story, {place.start, place.end, after}, owed ? line : nullptr, index);
}

// The replaced text lies over more of the page's other text than the story
// did before: the replacement stays (its undo takes it back) and the run
// stops there, the caller told.
int stopOnCollision(FPReplaceInfo* info, TLSelect* match, int before) {
  if (fpTLStoryCollisions(match->line) <= before) return 0;
  if (info->notice) info->notice(kReplaceNoticeCollides, match, info->userData);
  return trvSetError(kErrUserCancel, "The new text collides with existing text");
}

}  // namespace

int trvReplaceMatch(TRVFind* find, FPReplaceInfo* info, TLSelect* match) {
  MatchPlace place;
  if (!info || !match || !placeOf(match, &place)) return trvSetError(kErrTypeCheck, "No Text Selection");
  FPDoc* doc = place.line->page ? place.line->page->doc : nullptr;
  FPFont* font = replacementFont(doc, info, place);
  if (!font) return trvGetError();
  if (!info->text && info->textProvider && info->textProvider(match, info->userData) != 0)
    return trvGetError() ? trvGetError() : trvSetError(kErrUserCancel, "No replacement");
  char16_t* const written = info->text;
  if (info->keepCase && written) {
    info->text = adaptCase(match, info);
    if (!info->text) {
      info->text = written;
      return trvGetError();
    }
  }
  const int before = info->stopIfCollides ? fpTLStoryCollisions(place.line) : 0;
  int rc = replaceText(find, doc, info, match, place, font);
  if (info->text != written) std::free(info->text);
  info->text = written;
  if (rc == 0 && find) moveSearchOn(find, match, place);
  if (rc == 0 && info->stopIfCollides) rc = stopOnCollision(info, match, before);
  return rc;
}

int trvReplaceReflowOwed(TRVFind* find, FPReplaceInfo* info) {
  TLine* story = std::exchange(find->owedStory, nullptr);
  if (!story) return 0;
  if (int rc = fpTLReflow(story, nullptr, nullptr)) return rc;
  // The last replacement, in the line the re-flow put it in.
  TLSelect match = find->owedMatch;
  int32_t index = 0;
  match.line = fpTLFindNode(story, match.start, &index);
  return match.line ? revealHiddenText(find, info, &match) : 0;
}
