#include "analysis/layout/layout_page.h"
#include "analysis/lines/layout_line.h"
#include "analysis/words/word_rec.h"
#include "core/base/error_status.h"
#include "doc/content/vis_props.h"
#include "doc/page/page_record.h"
#include "edit/layout/line_edit.h"
#include "edit/layout/lines.h"
#include "export/begin/begin_edit.h"
#include "export/begin/begin_internal.h"

namespace {

int markScript(FPDoc* doc, const WordRec& word, const LayoutPieces* pieces) {
  const int value = word.mark == kWordSuperscript ? 1 : word.mark == kWordSubscript ? -1 : 0;
  if (value == 0) return 0;
  for (VisObj* piece : wordPieces(word, pieces))
    if (int rc = fpVisSetIntProperty(doc, piece, "SuperScript", value)) return rc;
  return 0;
}

bool anyHyphenJoined(const LayoutLine* line) {
  for (int32_t w = 0; w < line->wordCount; ++w)
    if (line->words[w]->hyphenMark) return true;
  return false;
}

int finishLine(TLine* tline, const LayoutLine* line, const LayoutPieces* pieces) {
  for (int32_t w = 0; w < line->wordCount; ++w)
    if (int rc = markScript(tline->page->doc, *line->words[w], pieces)) return rc;
  if (anyHyphenJoined(line))
    if (int rc = fpTLMarkSoftHyphen(tline)) return rc;
  if (line->next && (line->next->flags & kLineHeldBreak)) return fpTLSetLineEnd(tline, kTLForcedBreak);
  return 0;
}

}  // namespace

TLine* tlineFromPara(const LayoutLine* line, const LayoutPieces* pieces) {
  if (!line || !line->page || !line->page->pdfPage) {
    trvSetError(kErrInvalidArgument, "tlineFromPara");
    return nullptr;
  }
  const std::vector<VisObj*> nodes = linePieces(line, pieces);
  if (nodes.empty()) return nullptr;
  TLine* tline = fpTLLineFromNodes(line->page->pdfPage, nodes.data(), static_cast<int32_t>(nodes.size()), line->page);
  if (!tline) return nullptr;
  return finishLine(tline, line, pieces) == 0 ? tline : nullptr;
}
