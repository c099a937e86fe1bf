#include "edit/layout/story_reflow.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/base/error_status.h"
#include "doc/page/page_record.h"
#include "doc/page/page_state.h"
#include "edit/layout/galleys.h"
#include "edit/layout/line_edit.h"
#include "edit/layout/line_nodes_internal.h"
#include "edit/layout/line_shift.h"
#include "edit/layout/lines.h"
#include "edit/layout/page_own_space.h"
#include "edit/layout/paragraphs.h"
#include "edit/layout/story_step.h"
#include "edit/undo/text_layout_undo.h"
#include "edit/undo/text_undo_switch.h"
#include "edit/undo/undo.h"

namespace {

bool isBreak(TLine* line, int32_t index) {
  return fpTLIsBreakAt(line, index) || fpTLControlCode(line->nodes[index]) == kTLParaMark;
}

// The line that ends the paragraph of `line`, else the story's last line.
TLine* paraLastLine(TLine* line) {
  while (!fpTLLineEndsParaMark(line) && line->next) line = line->next;
  return line;
}

// The first line after `line` that holds characters or lies in another
// galley: where a stretch of edited paragraphs stops.
TLine* stopAfter(TLine* line) {
  TLine* next = line->next;
  while (next && next->count == 0 && next->galley == line->galley) next = next->next;
  return next;
}

// One edited stretch of a story: from the first line of the paragraph that
// holds a changed line through the end of the last paragraph it reaches.
// The text after it in its galley keeps its distance from the stretch's end.
struct Stretch {
  TLine* first;
  TLine* stop;  // the first line after the stretch (null at the story's end)
  TLFollower follower;
};

Stretch stretchAt(TLine* changed) {
  TLine* end = paraLastLine(changed);
  return {fpTLParaFirstLine(changed), stopAfter(end), fpTLFollowerOf(end)};
}

int splitStretch(const Stretch& s) {
  for (TLine* l = s.first; l && l != s.stop; l = l->next)
    if (int rc = fpTLSplitAtBreak(l)) return rc;
  return 0;
}

bool runHasCharacters(TLine* line, TLine* stop) {
  for (TLine* l = line; l && l != stop; l = l->next) {
    if (l->count > 0) return true;
    if (fpTLLineEndsParaMark(l)) return false;
  }
  return false;
}

// Justifies each paragraph of the stretch; its last line with characters
// into `*last`. 0, or the justification's error.
int justifyStretch(const Stretch& s, FPJustifyGlyphCallback callback, void* userData, TLine** last) {
  for (TLine* p = s.first; p && p != s.stop;) {
    if (!runHasCharacters(p, s.stop)) {
      p = p->next;
      continue;
    }
    fpPageSetModified(p->page);
    trvClearError();
    TLine* end = fpTLJustifyPara(p, callback, userData);
    if (!end) return trvGetError() ? trvGetError() : -1;
    *last = end;
    p = end->next;
  }
  return 0;
}

// 0, the error, or -1 when a justification failed without one.
int reflowStretch(const Stretch& s, FPJustifyGlyphCallback callback, void* userData) {
  if (int rc = splitStretch(s)) return rc;
  TLine* last = nullptr;
  const int rc = justifyStretch(s, callback, userData, &last);
  if (rc > 0) return rc;
  fpTLKeepFollower(s.follower, last);
  fpTLReorderLines(s.first, s.stop);
  fpTLGalleyGrowToLines(s.first->galley);
  return rc;
}

// Re-flows the paragraphs holding changed lines, stretch by stretch; a
// justification that fails without an error ends the pass.
int reflowLines(TLine* first, FPJustifyGlyphCallback callback, void* userData) {
  const TLPageOwnSpace own(first);
  int rc = 0;
  for (TLine* line = first; line && rc == 0;) {
    if (!line->changed) {
      line = line->next;
      continue;
    }
    const Stretch s = stretchAt(line);
    rc = reflowStretch(s, callback, userData);
    line = s.stop;
  }
  fpTLStoryMarkOverset(first);
  return rc < 0 ? 0 : rc;
}

bool oversetWithNext(const std::vector<TextGalley*>& galleys) {
  return std::ranges::any_of(galleys, [](TextGalley* g) { return g->overset && fpGalleyLastLine(g)->next; });
}

struct PushedLines {
  TLine* first;
  FPJustifyGlyphCallback callback;
  void* userData;
  std::size_t galleys;
};

// Lines an edit pushed below a galley's foot go on at the top of the
// story's next galley, whose text is laid out again after them: as often
// as the story has galleys, so that the overflow of one passes on.
int flowPushedLines(void* data) {
  const auto& p = *static_cast<const PushedLines*>(data);
  for (std::size_t pass = 0; pass < p.galleys && oversetWithNext(tlStoryGalleys(p.first)); ++pass) {
    int32_t flowed = 0;
    if (int rc = fpTLStoryFlowOverset(p.first, &flowed)) return rc;
    if (flowed == 0) break;
    if (int rc = reflowLines(p.first, p.callback, p.userData)) return rc;
  }
  return 0;
}

// flowPushedLines on a story with an overset galley before another one,
// its undo the pages' text as it stood before; nothing while an undo runs.
int flowOverset(TLine* first, FPJustifyGlyphCallback callback, void* userData) {
  const std::vector<TextGalley*> galleys = tlStoryGalleys(first);
  FPSelect* select = first->page->doc->select;
  if (!oversetWithNext(galleys) || fpSelectUndoIsSuspended(select)) return 0;
  std::vector<FPPage*> pages = tlGalleyPages(galleys);
  PushedLines pushed{first, callback, userData, galleys.size()};
  return fpTLUndoAroundTextChange(select, pages.data(), static_cast<int32_t>(pages.size()), flowPushedLines, &pushed);
}

}  // namespace

int fpTLReflow(TLine* line, FPJustifyGlyphCallback callback, void* userData) {
  TLine* first = fpTLFirstLine(line);
  if (!first) return 0;
  FPDoc* doc = first->page->doc;
  if (int rc = fpSelectUndoBegin(doc->select, "reflow")) return rc;
  int rc = 0;
  {
    TextUndoOff off(doc);
    rc = reflowLines(first, callback, userData);
    if (rc == 0) rc = flowOverset(first, callback, userData);
  }
  const int closed = fpSelectUndoEnd(doc->select);
  return rc ? rc : closed;
}

int fpTLReflowParagraphOf(TLine* line, FPJustifyGlyphCallback callback, void* userData) {
  if (!line || !line->page) return 0;
  FPDoc* doc = line->page->doc;
  if (int rc = fpSelectUndoBegin(doc->select, "reflow")) return rc;
  int rc = 0;
  {
    TextUndoOff off(doc);
    const TLPageOwnSpace own(line);
    rc = reflowStretch(stretchAt(line), callback, userData);
    fpTLStoryMarkOverset(fpTLFirstLine(line));
  }
  const int closed = fpSelectUndoEnd(doc->select);
  return rc > 0 ? rc : closed;
}

TLine* fpTLJustifyPara(TLine* line, FPJustifyGlyphCallback callback, void* userData) {
  const int letter = fpTLGetParaAlign(line);
  // "As is (none)", or lines set apart from the text: the paragraph stays
  // as it stands and editing goes on.
  if (line->setApart || (letter != 'C' && letter != 'F' && letter != 'L' && letter != 'R')) return paraLastLine(line);
  TLine* at = line;
  if (fpTLJustify(&at, letter, callback, userData) != 0) return nullptr;
  trvClearError();
  return at;
}

void fpTLAfterJustify(TLine* line) {
  for (TLine* l = line; l; l = l->next) l->size = fpTLLineMaxFontSize(l);
  for (TLine* l = line->prev ? line->prev : line; l && l->next; l = l->next) {
    TLine* next = l->next;
    if (next->galley != l->galley || next->count == 0 || l->count == 0) continue;
    // Lines set apart keep their places, and the text after them its own.
    if (next->setApart) return;
    if (std::fabs(fpTLLineGapExcess(l, next, nullptr)) >= 0.1f) {
      next->changed = 1;
      return;
    }
  }
}

int fpTLSplitAtBreak(TLine* line) {
  int32_t at = -1;
  for (int32_t i = 0; i + 1 < line->count && at < 0; ++i)
    if (isBreak(line, i)) at = i + 1;
  if (at < 0) return 0;
  // The next line of the paragraph takes the rest; a line that ends its
  // paragraph gets a new line after it, so the paragraphs below keep theirs.
  if (!line->next || fpTLLineEndsParaMark(line))
    if (int rc = fpTLLineInsertAfter(line)) return rc;
  TLine* next = line->next;
  for (int32_t i = at, to = 0; i < line->count; ++i, ++to)
    if (int rc = fpTLInsertNodeAt(next, to, line->nodes[i])) return rc;
  line->count = at;
  fpTLLineUpdateBox(line);
  line->modified = line->changed = 1;
  return 0;
}
