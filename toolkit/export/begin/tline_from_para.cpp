#include <string>

#include <unicode/uchar.h>

#include "analysis/layout/layout_page.h"
#include "analysis/lines/layout_line.h"
#include "analysis/words/word_list.h"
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

// A word's letters in lower case, what is not a letter left out.
std::u16string bareLetters(const char16_t* text, int length) {
  std::u16string letters;
  for (int i = 0; text && i < length; ++i)
    if (u_isalpha(text[i])) letters += static_cast<char16_t>(u_tolower(text[i]));
  return letters;
}

bool isLineEndHyphen(char16_t c) { return c == u'-' || c == 0xAD; }

bool holdsHyphen(const char16_t* text, int length) {
  for (int i = 0; i < length; ++i)
    if (isLineEndHyphen(text[i])) return true;
  return false;
}

// The line ends with a word broken by a hyphen that the analysis kept as
// the word's own (the parts differ in case: "Sun-" and "Spider"), while the
// page writes the word whole elsewhere ("SunSpider"): the hyphen is the
// typesetter's, and a re-flow that no longer breaks the word drops it.
bool brokenWordWrittenWhole(const LayoutLine* line) {
  if (line->wordCount == 0 || !line->next || line->next->wordCount == 0) return false;
  const WordRec* last = line->words[line->wordCount - 1];
  const int length = wordTextLength(last->text);
  if (length < 2 || !isLineEndHyphen(last->text[length - 1]) || !u_isalpha(last->text[length - 2])) return false;
  const WordRec* next = line->next->words[0];
  const std::u16string joined =
      bareLetters(last->text, length) + bareLetters(next->text, wordTextLength(next->text));
  const TRVPage* page = line->page;
  for (int32_t i = 0; i < page->wordCount; ++i) {
    const WordRec& word = page->words[i];
    const int n = word.text ? wordTextLength(word.text) : 0;
    if (n > 0 && !holdsHyphen(word.text, n) && bareLetters(word.text, n) == joined) return true;
  }
  return false;
}

int finishLine(TLine* tline, const LayoutLine* line, const LayoutPieces* pieces) {
  for (int32_t w = 0; w < line->wordCount; ++w)
    if (int rc = markScript(tline->page->doc, *line->words[w], pieces)) return rc;
  if (anyHyphenJoined(line) || brokenWordWrittenWhole(line))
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
