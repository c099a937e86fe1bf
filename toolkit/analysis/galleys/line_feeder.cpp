// Feeding a page's words into lines, closing chains of lines into
// paragraphs and galleys.
#include <algorithm>
#include <cmath>

#include "analysis/galleys/galley_info.h"
#include "analysis/items/ditem.h"
#include "analysis/joining/word_join.h"
#include "analysis/layout/layout_doc.h"
#include "analysis/layout/layout_page.h"
#include "analysis/lines/lines.h"
#include "analysis/splits/line_splits.h"
#include "analysis/tables/table.h"
#include "analysis/words/word_list.h"
#include "analysis/zones/page_zone.h"
#include "core/base/error_status.h"
#include "core/base/progress.h"
#include "core/base/work_counter.h"
#include "core/inputmap/input_map.h"
#include "core/ravlin/ravlin.h"

namespace {

constexpr int kBlockWords = 100;
constexpr int kMaxWordText = 499;
// Lines further apart than this across the page are no one paragraph.
constexpr float kFontMapGap = 44;

bool fontIgnored(const char* name) {
  const InputMap* map = trvGetInputMap();
  return map && name && trvInputMapGetIgnore(map, name);
}

bool preservesLineBreaks(const char* name) {
  const InputMap* map = trvGetInputMap();
  return map && trvInputMapGetPreserveLineBreaks(map, name);
}

// Besides testing the word this may shorten it, so it has to run before the word is measured or
// fed to a line.
bool usable(TRVPage* page, WordRec* word) {
  if (!word->node || !word->text || !word->text[0]) return false;
  // The ignore list is consulted only for words with no fragments.
  if (word->fragments == 0 && fontIgnored(word->fontName)) return false;
  // Only a box without both height and width is dropped; one that lacks just one of them passes.
  if (word->box.top == word->box.bottom && word->box.left == word->box.right) return false;
  // The text is cut in place in the page's word list, so later readers see the shortened word too.
  if (wordTextLength(word->text) > kMaxWordText) word->text[kMaxWordText] = 0;
  return !quadInDeadZone(page, &word->quad);
}

bool hasChain(const TRVPage* page) { return page->lineHead.next != nullptr; }

// The line just started was one large letter and the word stands beside
// it, inside its height: the letter is a large initial of the word's line.
int takeLargeInitial(TRVPage* page, WordRec* word, bool* taken) {
  *taken = false;
  if (!page->initialPending) return 0;
  // The mark is cleared before any test, so the letter is tried against one word only, whether or
  // not that word fits.
  page->initialPending = 0;
  FPRect line;
  lineBox(page->currentLine, &line);
  const float width = line.right - line.left, height = line.top - line.bottom;
  const FPRect& w = word->box;
  // A letter 40 wide and 60 high takes a word that starts less than 10 units to its right, lies
  // within its height and is itself less than 40 high.
  if (w.top > line.top || w.bottom < line.bottom || w.left - line.right >= width / 4 || w.left < line.left ||
      height <= 1.5f * (w.top - w.bottom))
    return 0;
  page->initialBox = line;
  page->initialPresent = 1;
  // The flush closes the letter into a paragraph of its own before the word's line opens a new
  // chain.
  if (int rc = flushLineChain(page)) return rc;
  LayoutLine* started = createNewLine(page, word);
  if (!started) return trvGetError();
  started->flags |= kLineLargeInitial;
  *taken = true;
  return 0;
}

// A word is offered to the large initial, then to the current line, then to the prefix merge, and
// starts a new line only when all of these refuse it. Returns 0 or an error code.
int feedWord(TRVPage* page, WordRec* word) {
  bool taken = false;
  if (int rc = takeLargeInitial(page, word, &taken); rc || taken) return rc;
  DItem* table = page->currentTable;
  // Marked content overrides the current table: a word whose content belongs to no cell gets a
  // null table, which ends the table below.
  if (FPObj* marked = wordGetMarkedContent(word)) {
    TableCell* cell = tableCellForWord(page, marked);
    table = cell ? cell->row->table : nullptr;
  }
  const bool rightToLeft = page->doc->flags & kDocHebrew;
  if (hasChain(page)) {
    FPRect box;
    lineBox(page->currentLine, &box);
    if (wordJoinsLine(page->currentLine, &box, word)) {
      lineAddWord(page->currentLine, word);
      return 0;
    }
    if (!rightToLeft && linePrefixMerge(page->currentLine, word)) return 0;
  }
  // Once the word has been refused the current line is complete, so its gaps can be judged now,
  // before the chain may be flushed.
  if (int rc = splitGappyLine(page)) return rc;
  uint32_t reason = 0;
  // The hold is read and cleared together, so it affects just the one line started here.
  const bool held = page->holdNextLine;
  page->holdNextLine = 0;
  // A change of table breaks the paragraph by itself; lineBreakDecision is then not asked, and
  // kLineParaBreak becomes the only reason.
  if (table != page->currentTable || lineBreakDecision(page, word, &reason, page->currentTable != nullptr)) {
    // Wide gaps inside the chain have to be cut while it still hangs on the page, since the flush
    // hands its lines to a single paragraph.
    if (int rc = fontMapBreaks(page)) return rc;
    if (int rc = flushLineChain(page)) return rc;
    reason |= kLineParaBreak;
    // Set only after the flush, because paraJoinsGalley compares the galley's ownerTable with
    // currentTable and must still see the table of the paragraph being closed.
    page->currentTable = table;
  }
  if (!rightToLeft) lineTrimTrailingSpace(page);
  LayoutLine* line = createNewLine(page, word);
  if (!line) return trvGetError();
  line->flags |= reason | (held ? kLineHeldBreak : 0);
  return 0;
}

// Negative when the lines overlap across the page. Lines at 50 to 200 and 260 to 400 give 60,
// which is over kFontMapGap.
float horizontalGap(const LayoutLine* a, const LayoutLine* b) {
  FPRect x, y;
  lineBox(a, &x);
  lineBox(b, &y);
  return std::fmax(y.left - x.right, x.left - y.right);
}

}  // namespace

// Turns the open chain into a paragraph and puts that into the last galley or a new one. An empty
// chain is no error, so callers need not check first.
int flushLineChain(TRVPage* page) {
  LayoutLine* first = page->lineHead.next;
  if (!first) return 0;
  DItem* para = trvPageAddParaInfo(page, first);
  if (!para) return trvGetError();
  // The paragraph already owns the lines here, so the page can start an empty chain.
  lineListReset(page);
  GalleyInfo* info = page->galleys;
  if (paraJoinsGalley(page, info, para)) {
    galleyAddPara(info, para);
    return 0;
  }
  return galleyCreateFromPara(page, info, para);
}

int fontMapBreaks(TRVPage* page) {
  for (LayoutLine* a = page->lineHead.next; a && a->next;) {
    LayoutLine* b = a->next;
    if (horizontalGap(a, b) > kFontMapGap) {
      // Fonts that preserve line breaks keep both lines in one paragraph and only mark the break;
      // other fonts have the chain cut between them.
      if (preservesLineBreaks(a->currentFont)) {
        b->flags |= kLineHeldBreak;
      } else {
        // flushLineChain works on the page's own chain, so the chain is made to end at `a` for the
        // call, and the rest with its real last line is put back afterwards.
        LayoutLine* last = page->currentLine;
        a->next = nullptr;
        page->currentLine = a;
        if (int rc = flushLineChain(page)) return rc;
        page->lineHead.next = b;
        page->currentLine = last;
        // kLineSplitOff makes paraJoinsGalley refuse this paragraph, which would otherwise be free
        // to rejoin the galley it was cut from.
        b->flags |= kLineParaBreak | kLineSplitOff;
      }
    }
    a = b;
  }
  return 0;
}

// The last chain stays open on return: its final line is split where needed, but nothing here
// flushes it.
int buildLines(TRVPage* page, float progressShare) {
  ProgBar* progress = trvGetProgress();
  // Rounded up, so 250 words make 3 blocks, each worth a third of the share. The minimum of 1
  // keeps the divisor from being zero.
  const int blocks = std::max(1, (page->wordCount + kBlockWords - 1) / kBlockWords);
  for (int32_t i = 0; i < page->wordCount; ++i) {
    WordRec* word = &page->words[i];
    trvWorkAdd(1);
    if (usable(page, word))
      if (int rc = feedWord(page, word)) return rc;
    // Counted over all words, usable or not: 250 words report after 100, 200 and 250. A nonzero
    // answer means the user cancelled.
    if ((i + 1) % kBlockWords == 0 || i + 1 == page->wordCount)
      if (trvProgressAdvance(progress, progressShare / static_cast<float>(blocks))) return kErrUserCancel;
  }
  // No further word comes to trigger the split of the last line, so it is done here.
  if (int rc = splitGappyLine(page)) return rc;
  page->holdNextLine = 0;
  trvDocMarkPageStats(page->doc, page->index);
  return 0;
}
