// Where the analysis joined into one paragraph lines that a writer broke
// by intent: an edit re-flows the paragraph it is in, so each of these
// stays a paragraph of its own (a heading, a list item, a row of a table
// of contents, a short line that ends a paragraph).
#include <cmath>
#include <string_view>

#include "analysis/lines/layout_line.h"
#include "analysis/words/word_rec.h"
#include "core/geometry/transform.h"
#include "export/begin/begin_internal.h"

namespace {

// Breaks the line builder made for a heading, a list item, a new paragraph
// or a table cell.
constexpr uint32_t kStartsAnew = kLineListItem | kLineHeading | kLineParaBreak | kLineTableCell;
constexpr uint32_t kStandsAlone = kLineHeading | kLineTableCell;

// A gap this many ems wide between two words is a tab stop, not a blank.
constexpr float kTabGapEms = 2.5f;
// Lines whose text sizes differ by more than this share.
constexpr float kSizeStep = 0.15f;

const WordRec* firstWord(const LayoutLine* line) {
  for (int32_t w = 0; w < line->wordCount; ++w)
    if (line->words[w]) return line->words[w];
  return nullptr;
}

// The size of the line's text: its largest word on the baseline (raised
// and lowered marks aside).
float textSize(const LayoutLine* line) {
  float size = 0;
  for (int32_t w = 0; w < line->wordCount; ++w)
    if (line->words[w] && !line->words[w]->mark) size = std::fmax(size, line->words[w]->size);
  return size;
}

bool hasTabGap(const LayoutLine* line) {
  for (int32_t w = 1; w < line->wordCount; ++w)
    if (line->words[w] && line->gaps[w] > kTabGapEms * line->words[w]->size) return true;
  return false;
}

bool isBullet(char16_t c) {
  return c == 0x2022 || c == 0x25E6 || c == 0x25AA || c == 0x25CF || c == 0x2023 || c == 0x2043 || c == 0x2013 ||
         c == 0x2014 || c == '-' || c == '*';
}

bool isRomanDigit(char16_t c) { return std::u16string_view(u"ivxlcdmIVXLCDM").find(c) != std::u16string_view::npos; }

// A mark of several letters is a roman numeral ("iv."); other words of
// three letters closed by a full stop ("leo.", "Dr.") go on the text.
bool markLetters(const char16_t* t, std::size_t from, std::size_t end) {
  if (end - from == 1) return true;
  for (std::size_t i = from; i < end; ++i)
    if (t[i] >= '0' && t[i] <= '9') return true;
  for (std::size_t i = from; i < end; ++i)
    if (!isRomanDigit(t[i])) return false;
  return true;
}

// The line's first word is a bullet, or a number or letter of up to three
// characters closed by "." or ")" (an opening "(" allowed).
bool startsLikeListItem(const LayoutLine* line) {
  const WordRec* w = firstWord(line);
  if (!w || !w->text) return false;
  const char16_t* t = w->text;
  std::size_t n = 0;
  while (t[n]) ++n;
  if (n == 1 && isBullet(t[0])) return true;
  std::size_t from = t[0] == '(' ? 1 : 0;
  if (n < from + 2 || n > from + 4 || (t[n - 1] != '.' && t[n - 1] != ')')) return false;
  for (std::size_t i = from; i + 1 < n; ++i)
    if (!((t[i] >= '0' && t[i] <= '9') || (t[i] >= 'a' && t[i] <= 'z') || (t[i] >= 'A' && t[i] <= 'Z'))) return false;
  return markLetters(t, from, n - 1);
}

// How far along a line reading at `angle` (its words' direction) the
// point lies: ends and widths are measured so on a page shown turned,
// where the lines run up or down.
float along(FPPoint p, float angle) {
  fpPointRotate(&p, -angle, 0, 0);
  return p.x;
}

float lineAngle(const LayoutLine* line) {
  const WordRec* w = firstWord(line);
  return w ? w->angle : 0;
}

float rightOf(const LayoutLine* line) {
  const float angle = lineAngle(line);
  float right = along(line->quad.p[0], angle);
  for (const FPPoint& p : line->quad.p) right = std::fmax(right, along(p, angle));
  return right;
}

// The next line's first word (and a blank before it) would have fitted at
// this line's end with an em to spare: the line was ended, not filled.
bool endedShort(const LayoutLine* line, const LayoutLine* next, float right) {
  const WordRec* w = firstWord(next);
  if (!w || w->size <= 0) return false;
  float start = along(w->quad.p[0], w->angle), end = start;
  for (const FPPoint& p : w->quad.p) {
    start = std::fmin(start, along(p, w->angle));
    end = std::fmax(end, along(p, w->angle));
  }
  return right - rightOf(line) > end - start + 1.25f * w->size;
}

}  // namespace

float paraRightEdge(const LayoutLine* para) {
  float right = para ? rightOf(para) : 0;
  for (const LayoutLine* line = para; line; line = line->next)
    if (!(line->flags & kLineAbsorbed)) right = std::fmax(right, rightOf(line));
  return right;
}

bool endsParagraphByIntent(const LayoutLine* line, const LayoutLine* next, float right) {
  if ((next->flags & kStartsAnew) || (line->flags & kStandsAlone)) return true;
  if (hasTabGap(line) || hasTabGap(next) || startsLikeListItem(next)) return true;
  const float a = textSize(line), b = textSize(next);
  if (std::fabs(a - b) > kSizeStep * std::fmax(a, b)) return true;
  return endedShort(line, next, right);
}
