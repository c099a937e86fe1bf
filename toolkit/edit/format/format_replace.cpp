// A found text replaced: by a new text in the format the record gives, or
// by the record's format alone, keeping a one-line text's alignment.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/base/error_status.h"
#include "core/geometry/matrix.h"
#include "doc/content/text_layout.h"
#include "doc/content/vis_paint.h"
#include "edit/format/format_internal.h"
#include "edit/format/replace_info.h"
#include "edit/format/select_format.h"
#include "edit/layout/char_fonts.h"
#include "edit/layout/line_edit.h"
#include "edit/layout/lines.h"
#include "edit/layout/select_lines.h"

namespace {

constexpr uint8_t kEditedBit = 0x10;

// Where the character's glyph ends, in page space.
FPPoint glyphEnd(VisObj* node) {
  FPMatrix m = fpVisText(node)->textMatrix;
  fpTextPlaceGlyphs(node, &m);
  return {m.e, m.f};
}

// x of the point turned upright by the angle.
float uprightX(FPPoint p, double angle) {
  return static_cast<float>(p.x * std::cos(-angle) - p.y * std::sin(-angle));
}

int applyColours(FPReplaceInfo* info, TLSelect* selection) {
  int rc = 0;
  if (info->removeFill) rc = fpTLSelectRemoveFill(selection);
  else if (info->fill) rc = fpTLSelectSetFillColour(selection, info->fill);
  if (rc) return rc;
  if (info->removeStroke) return fpTLSelectRemoveStroke(selection);
  if (info->stroke) return fpTLSelectSetStrokeColour(selection, info->stroke);
  return 0;
}

// 0 when the font, or a font that stands in for it, can show every
// character of the text; error 26.
int checkShowable(TLine* line, int32_t index, FPFont* font, const char16_t* text) {
  if (fpTLFontCanShowText(line, index, text, font)) return 0;
  return trvSetError(kErrNotAvailable, "No such character in font");
}

// New characters are made black: those not given a colour of their own
// take the colours of the text they replace.
void keepColours(TLSelect* selection, const VisText& old, const FPReplaceInfo* info) {
  formatEachChar(selection, [&](VisObj* node, TLine*) {
    if (fpTLIsControlChar(node)) return 0;
    VisText* text = fpVisText(node);
    if (!info->fill && !info->removeFill) fpVisPutFillColour(node, &old.fill);
    if (!info->stroke && !info->removeStroke) fpVisPutStrokeColour(node, &old.stroke);
    if (!info->fill && !info->removeFill && !info->stroke && !info->removeStroke)
      text->renderMode = static_cast<uint8_t>((old.renderMode & ~kEditedBit) | kEditedBit);
    return 0;
  });
}

// Puts the text in place of the selected characters; the selection then
// covers the new ones. The first character stays until the text is in, so
// that the position survives.
int insertReplacement(TLSelect* selection, FPReplaceInfo* info, TLine* line, int32_t index, int32_t n) {
  VisObj* first = selection->start;
  const VisText old = *fpVisText(first);
  FPFont* font = info->font ? info->font : old.font;
  if (int rc = checkShowable(line, index, font, info->text)) return rc;
  if (n > 1) {
    TLine* l = nullptr;
    int32_t i = 0;
    if (fpTLNextPos(&l, &i, line, index) && i < l->count) selection->start = l->nodes[i];
  }
  if (n == 1 || selection->start != first) {
    if (int rc = fpTLSelectDeleteText(selection)) return rc;
  }
  const int32_t at = n > 1 ? index + 1 : index;
  const int32_t inserted = fpTLInsertText(line, at, info->text, font, info->fontSize > 0 ? info->fontSize : old.textHeight);
  if (inserted < 0) return trvGetError() ? trvGetError() : trvSetError(kErrOutOfMemory, "fpTLSelectReplaceText");
  if (n > 1) fpTLDeleteChar(line, index);
  if (inserted == 0) return 0;
  selection->line = line;
  selection->start = line->nodes[index];
  selection->end = line->nodes[index + inserted - 1];
  keepColours(selection, old, info);
  return applyColours(info, selection);
}

// Moves the line so that its text keeps its alignment: by half the width
// change (centred, or no alignment) or all of it (right or full).
void realign(TLine* line, FPPoint oldEnd, FPPoint newEnd, const FPMatrix& endMatrix, int align) {
  const double angle = fpMatrixAngle(&endMatrix);
  float dx = uprightX(newEnd, angle) - uprightX(oldEnd, angle);
  if (align == 'C' || align == 0) dx *= 0.5f;
  FPMatrix start = fpVisText(line->nodes[0])->textMatrix;
  start.e -= static_cast<float>(dx * std::cos(angle));
  start.f -= static_cast<float>(dx * std::sin(angle));
  fpTLPlaceFrom(line, 0, start);
}

// What a replacement across lines leaves of its last line closes up to
// the line's start, where the match's characters stood.
void closeUpRest(TLine* line) {
  if (line->count == 0) return;
  TLSelect rest{line, line->nodes[0], line->nodes[line->count - 1]};
  fpTLSelectRelayout(&rest);
}

}  // namespace

int fpTLSelectApplyFormat(FPReplaceInfo* info, TLSelect* selection) {
  if (!info) return 0;
  if (info->fontSize != 0)
    if (int rc = fpTLSelectSetFontSize(selection, info->fontSize)) return rc;
  if (info->font)
    if (int rc = fpTLSelectSetFont(selection, info->font)) return rc;
  return applyColours(info, selection);
}

int fpTLSelectReplaceText(TLSelect* selection, FPReplaceInfo* info) {
  TLine* line = nullptr;
  TLine* endLine = nullptr;
  int32_t index = 0, endIndex = 0;
  if (!info || !fpTLSelectGetStart(selection, &line, &index) || !fpTLSelectGetEnd(selection, &endLine, &endIndex))
    return trvSetError(kErrTypeCheck, "No Text Selection");
  const int32_t n = fpTLSelectCountChars(selection);
  int32_t lastIndex = 0;
  const bool oneLine = fpTLFindNode(line, selection->end, &lastIndex) == line;
  const FPPoint oldEnd = glyphEnd(selection->end);
  const int rc = info->text ? insertReplacement(selection, info, line, index, n) : fpTLSelectApplyFormat(info, selection);
  if (rc) return rc;
  if (info->applyCharSpace)
    if (int r = fpTLSelectSetCharSpace(selection, info->charSpace)) return r;
  if (info->applyWordSpace)
    if (int r = fpTLSelectSetWordSpace(selection, info->wordSpace)) return r;
  FPMatrix endMatrix = {};
  fpTLSelectPlaceGlyphs(selection, &endMatrix);
  if (!oneLine && info->text) closeUpRest(endLine);
  if (oneLine && !info->noRealign && line->count > 0) {
    if (info->align != 'L') realign(line, oldEnd, glyphEnd(selection->end), endMatrix, info->align);
    fpTLComputeSpacing(line);
    fpTLLineUpdateBox(line);
    line->modified = line->changed = 1;
  }
  return fpReplaceInfoAddSelection(info, selection);
}
