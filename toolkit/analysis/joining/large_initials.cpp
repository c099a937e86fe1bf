// Words that belong in front of a line although they come elsewhere in the
// word list: raised prefixes, lone number prefixes and large initials.
#include <cmath>

#include "analysis/galleys/galley_info.h"
#include "analysis/items/ditem.h"
#include "analysis/joining/word_join.h"
#include "analysis/layout/layout_page.h"
#include "analysis/lines/lines.h"
#include "analysis/words/word_list.h"
#include "core/geometry/rect_overlap.h"
#include "core/text/char_class.h"

namespace {

// How many times larger than the line an initial must be, both in box height and in font size.
constexpr float kInitialScale = 1.5f;

// Here b is the line's box and r the candidate's. The line must be wider than tall; the candidate
// must be no taller than it, overlap it in height and have its bottom at least 1 unit higher. For
// a line starting at 100, a candidate ending at 92 gives a reach of 8 and passes, while one ending
// at 80 gives 20 and fails.
bool raisedPrefix(const FPRect& b, const FPRect& r) {
  float percent = 0;
  if (b.right - b.left <= b.top - b.bottom || r.bottom < b.bottom + 1 || !fpRectVertOverlap(&b, &r, &percent) ||
      r.top - r.bottom > b.top - b.bottom)
    return false;
  const float reach = b.left - r.right;
  return r.left < b.left && r.right < b.right && reach > -5 && reach < 18;
}

// An absorbed line has already gone into another one and must not be merged twice.
bool standsAlone(const DItem* para) {
  const LayoutLine* line = para->para.first;
  return line && !line->next && !(line->flags & kLineAbsorbed);
}

// Accepts one word of one to three digits. The point and the percent sign are refused by name, so
// "12" passes but "1.2" and "5%" do not, whatever isDigitChar makes of those marks.
bool isNumberPrefix(const LayoutLine* line) {
  if (line->wordCount != 1) return false;
  const char16_t* text = line->words[0]->text;
  const int length = wordTextLength(text);
  if (length == 0 || length > 3) return false;
  for (int i = 0; i < length; ++i)
    if (!isDigitChar(text[i]) || text[i] == u'.' || text[i] == u'%') return false;
  return true;
}

// The first galley line of `zone` the number stands before.
LayoutLine* numberTarget(TRVPage* page, int zone, const FPRect& number, const LayoutLine* self) {
  const GalleyInfo* info = page->galleys;
  for (int g = 0; g < info->count; ++g) {
    const DItem* galley = info->items[g];
    if (galley->zone != zone) continue;
    for (int p = 0; p < galley->galley.paraCount; ++p)
      for (LayoutLine* line = galley->galley.paras[p]; line; line = line->next) {
        FPRect box;
        lineBox(line, &box);
        // The number's own line may turn up in a galley too and must not become its own target.
        if (line != self && raisedPrefix(box, number)) return line;
      }
  }
  return nullptr;
}

// A number parted from the rest of its row by a split at a wide gap (a
// section number before its title) is no raised prefix of another line.
bool splitFromItsRow(const LayoutLine* number) {
  return number->next == nullptr && number->owner && (number->flags & kLineSplitRow);
}

void mergeNumberPrefixes(TRVPage* page) {
  for (DItem* para = page->paraInfos; para; para = para->next) {
    LayoutLine* number = para->para.first;
    if (!standsAlone(para) || !isNumberPrefix(number) || splitFromItsRow(number)) continue;
    LayoutLine* target = numberTarget(page, para->zone, number->words[0]->box, number);
    // The number's line is flagged as absorbed only after prependWord has succeeded, so a refused
    // number stays in the text.
    if (!target || !prependWord(number->words[0], target)) continue;
    target->marks[0] |= kLineWordPrefix;
    number->flags |= kLineAbsorbed;
  }
}

// The rest of a word after its initial has one case throughout, as in "nce" or "NCE". A line that
// starts with "Th" already has its capital and is refused; a second character that is no letter
// decides nothing.
bool caseAgrees(const LayoutLine* line) {
  const char16_t a = line->text[0], b = line->text[1];
  return !isLetterChar(b) || (isUpperChar(a) == isUpperChar(b));
}

// The line a large initial belongs to: it stands beside the initial, inside
// its height, in a galley that reaches left of the initial's right edge.
LayoutLine* initialTarget(TRVPage* page, const FPRect& initial, char16_t letter, bool* mergedBefore) {
  const GalleyInfo* info = page->galleys;
  for (int g = 0; g < info->count; ++g) {
    const DItem* galley = info->items[g];
    for (int p = 0; p < galley->galley.paraCount; ++p)
      for (LayoutLine* line = galley->galley.paras[p]; line; line = line->next) {
        if (line->flags & kLineAbsorbed) continue;
        FPRect box;
        lineBox(line, &box);
        const float height = box.top - box.bottom;
        if (initial.top < box.top || initial.bottom > box.bottom || initial.top - initial.bottom < kInitialScale * height)
          continue;
        if (box.left <= initial.left || initial.right >= box.right || initial.right <= galley->rect.left ||
            !caseAgrees(line))
          continue;
        *mergedBefore = (line->flags & kLineLargeInitial) && toLowerChar(line->text[0]) == toLowerChar(letter);
        return line;
      }
  }
  return nullptr;
}

void mergeInitials(TRVPage* page) {
  for (DItem* para = page->paraInfos; para; para = para->next) {
    LayoutLine* initial = para->para.first;
    if (!standsAlone(para) || initial->charCount != 1) continue;
    FPRect box;
    lineBox(initial, &box);
    bool mergedBefore = false;
    LayoutLine* target = initialTarget(page, box, initial->text[0], &mergedBefore);
    // The line already starts with this letter from an earlier merge. Only the flag is set, as
    // inserting again would turn "ONCE" into "OONCE".
    if (mergedBefore) {
      initial->flags |= kLineAbsorbed;
      continue;
    }
    // With a line of size 12 the initial must be set in at least 18; a line without a size cannot
    // be compared.
    if (!target || target->startSize == 0 || initial->startSize < kInitialScale * target->startSize) continue;
    // Moves from the end backwards so that no character is overwritten before it is copied. For
    // "nce" indexes 3 to 0 move to 4 to 1, which takes along the unit after the text and frees
    // index 0.
    for (int i = target->charCount; i >= 0; --i) target->text[i + 1] = target->text[i];
    target->text[0] = static_cast<char16_t>(toUpperChar(initial->text[0]));
    ++target->charCount;
    target->flags |= kLineLargeInitial;
    initial->flags |= kLineAbsorbed;
  }
}

}  // namespace

int linePrefixMerge(LayoutLine* line, WordRec* word) {
  if (line->wordCount == 0) return 0;
  FPRect box;
  lineBox(line, &box);
  if (!raisedPrefix(box, word->box) || !prependWord(word, line)) return 0;
  // Set after the insertion, when index 0 belongs to the prefix and no longer to the old first
  // word.
  line->marks[0] |= kLineWordPrefix;
  return 1;
}

// Needs the page's galleys and paragraph items. Numbers go first: a single digit absorbed there no
// longer stands alone, so mergeInitials does not take it for an initial.
void mergeLargeInitials(TRVPage* page) {
  mergeNumberPrefixes(page);
  mergeInitials(page);
}
