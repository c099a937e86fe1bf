// Stand-ins for the typing engine's calls, in one place so that they give
// way to its own when it joins.
#include "edit/format/format_typing_calls.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/base/error_status.h"
#include "doc/content/vis_props.h"
#include "doc/page/page_record.h"
#include "doc/page/page_state.h"
#include "edit/format/format_internal.h"
#include "edit/justify/justify.h"
#include "edit/layout/galleys.h"
#include "edit/layout/layout_undo.h"
#include "edit/layout/line_edit.h"
#include "edit/layout/lines.h"
#include "edit/layout/paragraphs.h"
#include "edit/undo/text_layout_undo.h"
#include "edit/undo/text_undo_switch.h"
#include "edit/undo/undo.h"

namespace {

// Scales a character to a new size, packs character-spacing undo, marks a selection for re-flow
// and justifies a changed story again. The scaling keeps the stored height and font size to two
// decimals, so 7.504 becomes 7.5, but applies the unrounded ratio to spacing and matrix. The undo
// calls return 0 when there is nothing to record or no selection record to hold it.
float hundredths(float value) { return std::round(value * 100) / 100; }

}  // namespace

// `size` is the full size even for a script. A script of height 7.5 given 24 stores 15, and its
// ratio is 24 / (7.5 * 1.6) = 2. Ordinary text going from 12 to 18 has the ratio 1.5. With an old
// height of 0 the new height itself serves as the ratio, which avoids a division by zero.
void fpTLSetCharSize(VisObj* node, float size) {
  VisText* text = fpVisText(node);
  const float old = text->textHeight;
  float ratio = 0, stored = size;
  if (fpVisGetIntProperty(node, "SuperScript") != 0) {
    stored = size * 0.625f;
    ratio = old == 0 ? stored : size / (old * 1.6f);
    text->baselineShift *= ratio;
  } else {
    ratio = old == 0 ? size : size / old;
  }
  text->charSpacing *= ratio;
  text->wordSpacing *= ratio;
  text->sourceCharSpacing *= ratio;
  text->sourceWordSpacing *= ratio;
  text->textHeight = hundredths(stored);
  text->fontSize = hundredths(ratio * text->fontSize);
  FPMatrix& m = text->textMatrix;
  // Only the scaling part changes; e and f stay, so the character keeps its origin until it is
  // laid out again.
  m.a *= ratio;
  m.b *= ratio;
  m.c *= ratio;
  m.d *= ratio;
}

int fpTLUndoSaveSpacing(FPSelect* select, const TLSpacingEntry* entries, int32_t count, int32_t pageIndex) {
  if (!select || count <= 0 || fpSelectUndoIsSuspended(select)) return 0;
  // The count leads the entries, so that undo knows how many there are.
  const std::size_t length = sizeof(TLSpacingEntry) * (static_cast<std::size_t>(count) + 1);
  auto* block = static_cast<TLSpacingEntry*>(std::calloc(static_cast<std::size_t>(count) + 1, sizeof(TLSpacingEntry)));
  if (!block) return trvSetError(kErrOutOfMemory, "fpTLUndoSaveSpacing");
  block[0].node = nullptr;
  // The count's bytes are copied into the float's place, not converted, so a reader must copy them
  // out as an int32_t. Three entries make a block of four.
  std::memcpy(&block[0].charSpacing, &count, sizeof count);
  std::memcpy(block + 1, entries, sizeof(TLSpacingEntry) * static_cast<std::size_t>(count));
  const int rc = fpTLUndoSave(select, entries[0].node, block, length, kUndoCharSpacing, pageIndex);
  std::free(block);
  return rc;
}

int fpTLRecordSelectionReflow(TLSelect* selection) {
  TLine* line = nullptr;
  int32_t index = 0;
  if (!fpTLSelectGetStart(selection, &line, &index) || !line->page->doc->select) return 0;
  TLUndoLayout payload = {};
  payload.subtype = kTLUndoReflow;
  payload.line = line;
  return fpTLUndoSave(line->page->doc->select, line->nodes[0], &payload, sizeof payload, kUndoTextLayout,
                      line->page->index);
}

int formatInsertNodeAt(TLine* line, int32_t index, VisObj* node) { return fpTLInsertChar(line, index, node); }

int formatReflowStory(TLine* line) {
  TLine* first = fpTLFirstLine(line);
  if (!first) return 0;
  FPDoc* doc = first->page->doc;
  fpSelectUndoBegin(doc->select, "reflow");
  int rc = 0;
  {
    // Text undo is off while the lines are justified, and this scope ends before the group is
    // closed.
    TextUndoOff off(doc);
    for (TLine* l = first; l && rc == 0;) {
      if (!l->changed || !fpTLGetParaDict(l, nullptr)) {
        l = l->next;
        continue;
      }
      fpPageSetModified(l->page);
      TLine* end = l;
      // fpTLJustify may move `end`; the walk resumes after the line it leaves there, or stops if
      // it leaves null. An error ends the walk and skips the overset marking, but the undo group
      // is still closed.
      rc = fpTLJustify(&end, fpTLGetParaAlign(l), nullptr, nullptr);
      l = end ? end->next : nullptr;
    }
    if (rc == 0) fpTLStoryMarkOverset(first);
  }
  fpSelectUndoEnd(doc->select);
  return rc;
}
