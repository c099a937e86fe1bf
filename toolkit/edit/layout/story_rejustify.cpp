// Lines justified one at a time, each as a paragraph of its own: it and the
// line before it are ended with paragraph ends while it is laid out, and
// get their own ends back afterwards.
#include "core/objects/name.h"
#include "core/objects/object_make.h"
#include "core/text/char_class.h"
#include "doc/content/text_layout.h"
#include "edit/layout/galleys.h"
#include "edit/layout/line_edit.h"
#include "edit/layout/lines.h"
#include "edit/layout/paragraphs.h"
#include "edit/layout/story_reflow.h"
#include "edit/styles/styles.h"

namespace {

// How a line was ended for the time it stands alone.
struct AddedEnd {
  TLine* line = nullptr;
  bool forcedBreak = false;  // its forced break became the paragraph end
};

void setCode(VisObj* node, int code) { fpVisText(node)->glyphs->entries[0].code = static_cast<uint32_t>(code); }

int endAsParagraph(TLine* line, AddedEnd* added) {
  added->line = line;
  added->forcedBreak = fpTLLineEndsWithForcedBreak(line) != 0;
  return fpTLSetLineEnd(line, kTLParaEnd);
}

// The paragraph end goes again: a forced break gets its code back; else,
// for the line itself (`blankAfter`), a soft space keeps its last word
// apart from the next line's first unless it ends with a blank already.
int takeEndBack(const AddedEnd& added, bool blankAfter) {
  TLine* line = added.line;
  if (!line || line->count == 0) return 0;
  VisObj* end = line->nodes[line->count - 1];
  if (added.forcedBreak) {
    setCode(end, kTLForcedBreak);
    end->tag = {};
    return 0;
  }
  if (int rc = fpTLRemoveCharAt(line, line->count - 1)) return rc;
  if (!blankAfter || line->count == 0 || isSpaceChar(fpTLGetCharCodeAtPos(line, line->count - 1))) return 0;
  return fpTLInsertChar(line, line->count, kTLSoftSpace, nullptr, 0);
}

int setAlign(TLine* line, FPName* name) {
  const FPObj value = fpObjMakeName(name);
  return fpTLSetParaProperty(line, "TextAlign", &value);
}

// Justifies the line with its next link cut; lines the justifier adds
// after it are linked back in front of the old next line.
void justifyAlone(TLine* line) {
  TLine* next = line->next;
  const int32_t standAlone = line->standAlone;
  line->next = nullptr;
  line->standAlone = 1;
  fpTLJustifyPara(line, nullptr, nullptr);
  line->standAlone = standAlone;
  TLine* last = line;
  while (last->next) last = last->next;
  fpTLLinkLines(last, next);
}

int rejustifyOne(TLine* line, int letter, bool startsPara) {
  if (line->count == 0) return 0;
  const int own = fpTLGetParaAlign(line);
  FPName* ownName = fpTLGetParaName(line, "TextAlign");
  int align = letter ? letter : own;
  AddedEnd mine, before;
  if (fpTLLineEndsParaMark(line)) {
    if (align == 'F') align = 'L';
  } else if (int rc = endAsParagraph(line, &mine)) {
    return rc;
  }
  TLine* prev = line->prev;
  if (prev && prev->count > 0 && !fpTLLineEndsParaMark(prev))
    if (int rc = endAsParagraph(prev, &before)) return rc;
  if (mine.line || before.line) fpTLDeriveSpaceAfter(before.line ? before.line : line);
  const float indent = fpTLGetParaReal(line, "TextIndent");
  if (!startsPara) fpTLSetParaReal(line, "TextIndent", 0);
  const bool realign = align != own;
  if (realign) setAlign(line, fpNameIntern(fpTLAlignNameFromLetter(align)));
  justifyAlone(line);
  if (!startsPara) fpTLSetParaReal(line, "TextIndent", indent);
  if (realign) setAlign(line, ownName ? ownName : fpNameIntern(fpTLAlignNameFromLetter(own)));
  if (int rc = takeEndBack(mine, true)) return rc;
  return takeEndBack(before, false);
}

}  // namespace

int fpTLRejustifyLines(TLine* first, TLine* last, int letter) {
  for (TLine* line = first; line; line = line == last ? nullptr : line->next) {
    const bool startsPara = line == first && (!line->prev || fpTLLineEndsParaMark(line->prev));
    TextGalley* galley = line->galley;
    const FPRect box = galley ? galley->node.obj.bbox : FPRect{};
    const FPQuad quad = galley ? galley->node.obj.quad : FPQuad{};
    if (line->count == 0)
      if (int rc = fpTLSetLineEnd(line, kTLForcedBreak)) return rc;
    const int rc = rejustifyOne(line, letter, startsPara);
    if (galley) {
      galley->node.obj.bbox = box;
      galley->node.obj.quad = quad;
    }
    if (rc) return rc;
  }
  return 0;
}
