// The text of a story as the search reads it, and the rules a character
// must meet: its case, its format, its neighbours for whole words.
#include <unicode/uchar.h>

#include <cmath>
#include <string>

#include "core/geometry/rect.h"
#include "core/geometry/rect_overlap.h"
#include "doc/content/text_node.h"
#include "doc/page/page_record.h"
#include "edit/layout/lines.h"
#include "export/find/find.h"
#include "export/find/find_internal.h"
#include "export/outmap/output_map.h"
#include "fonts/font/font.h"

namespace {

// Steps a backtracking match may take from one start before it gives up:
// several wildcards over a long story would otherwise take for ever.
constexpr long kMatchBudget = 200000;

bool onPage(const VisObj* node, const FPPage* page) {
  FPRect box = node->bbox, crop = page->cropBox;
  fpRectNormalise(&box);
  fpRectNormalise(&crop);
  return fpRectWithin(&box, &crop) != 0;
}

// The glyph's text: a ligature's expansion, a soft space as a blank.
int glyphText(const TRVFind* find, TLine* line, int32_t index, char16_t* out, int size) {
  const int code = fpTLGetCharCodeAtPos(line, index);
  if (code == kTLSoftSpace) {
    out[0] = u' ';
    out[1] = 0;
    return 1;
  }
  const int length = find->ligatures ? trvOutputMapLookup(find->ligatures, code, out, size) : -1;
  if (length > 0) return length;
  out[0] = static_cast<char16_t>(code);
  out[1] = 0;
  return 1;
}

// The name without a subset tag (six capitals and '+').
std::string untagged(std::string name) {
  if (name.size() > 7 && name[6] == '+') {
    bool tag = true;
    for (int i = 0; i < 6; ++i) tag = tag && name[i] >= 'A' && name[i] <= 'Z';
    if (tag) name.erase(0, 7);
  }
  return name;
}

int hundredths(float value) { return static_cast<int>((value + 0.005f) * 100); }

bool sameColour(const FPColour& a, const FPColour& wanted) {
  if (a.space != wanted.space || a.count != wanted.count) return false;
  for (int i = 0; i < a.count; ++i)
    if (std::abs(hundredths(a.comps[i]) - hundredths(wanted.comps[i])) > 1) return false;
  return true;
}

bool paintMatches(bool painted, const FPColour& colour, bool hasWanted, const FPColour& wanted, bool notPainted) {
  if (notPainted) return !painted;
  return !hasWanted || (painted && sameColour(colour, wanted));
}

bool formatMatch(const FindFormat& format, VisObj* node) {
  if (!format.any() || fpTLIsControlChar(node)) return true;
  const VisText* text = fpVisText(node);
  if (format.size > 0 &&
      static_cast<int>((text->textHeight + 0.05f) * 10) != static_cast<int>(format.size * 10))
    return false;
  if (!format.fontName.empty()) {
    char name[256];
    fpFontGetName(text->font, name, sizeof name);
    const std::string wanted = untagged(format.fontName);
    if (untagged(name).compare(0, wanted.size(), wanted) != 0 || untagged(name).size() < wanted.size()) return false;
  }
  return paintMatches(fpTextIsFilled(node), text->fill, format.hasFill, format.fill, format.notFilled) &&
         paintMatches(fpTextIsStroked(node), text->stroke, format.hasStroke, format.stroke, format.notStroked);
}

bool sameChar(const TRVFind* find, char16_t a, char16_t b) {
  return find->matchCase ? a == b : u_tolower(a) == u_tolower(b);
}

// The character test: unit `u` stands for pattern character `c` (a `?`
// wildcard for any) and has the wanted format.
bool findMatchChar(const TRVFind* find, std::size_t u, char16_t c) {
  const FindUnit& unit = find->units[u];
  if (unit.node && !formatMatch(find->format, unit.node)) return false;
  return (find->wildcards && c == u'?') || sameChar(find, unit.code, c);
}

bool isWordChar(const FindUnit* unit) { return unit && u_isalnum(unit->code); }

struct Matcher {
  TRVFind* find;
  long budget = kMatchBudget;

  bool fits(std::size_t u) const { return !find->units[u].node || formatMatch(find->format, find->units[u].node); }

  // Matches the pattern from `p` at unit `u`; `*last` the last unit taken.
  bool from(std::size_t u, std::size_t p, std::size_t* last) {
    if (--budget < 0) return false;
    const std::u16string& pattern = find->text;
    if (p == pattern.size()) {
      *last = u - 1;
      return true;
    }
    const char16_t c = pattern[p];
    if (find->wildcards && (c == u'*' || c == u'+')) return wildcard(u, p, c == u'+' ? 1 : 0, last);
    if (u >= find->end || !findMatchChar(find, u, c)) return false;
    return from(u + 1, p + 1, last);
  }

  // A run wildcard takes as few units as lets the rest match; at the end
  // of the pattern it takes every unit it can.
  bool wildcard(std::size_t u, std::size_t p, std::size_t least, std::size_t* last) {
    std::size_t taken = 0;
    while (taken < least && u + taken < find->end && fits(u + taken)) ++taken;
    if (taken < least) return false;
    if (p + 1 == find->text.size()) {
      while (u + taken < find->end && fits(u + taken)) ++taken;
      if (taken == 0 && p == 0) return false;  // a pattern of a wildcard alone takes something
      *last = u + taken - 1;
      return true;
    }
    for (;; ++taken) {
      if (from(u + taken, p + 1, last)) return true;
      if (u + taken >= find->end || !fits(u + taken) || budget < 0) return false;
    }
  }
};

bool wholeWordAt(const TRVFind* find, std::size_t first, std::size_t last) {
  const FindUnit* before = first > 0 ? &find->units[first - 1] : nullptr;
  const FindUnit* after = last + 1 < find->units.size() ? &find->units[last + 1] : nullptr;
  return !isWordChar(before) && !isWordChar(after);
}

bool formatRun(TRVFind* find, std::size_t* first, std::size_t* last) {
  const Matcher matcher{find};
  std::size_t u = find->cursor;
  while (u < find->end && (!find->units[u].node || !matcher.fits(u))) ++u;
  if (u >= find->end) return false;
  *first = u;
  while (u + 1 < find->end && matcher.fits(u + 1)) ++u;
  while (!find->units[u].node) --u;
  *last = u;
  return true;
}

// A line that ends without a blank, hyphen or control character still ends
// its word: the search reads a blank there that no glyph stands for.
bool endsWord(const FindUnit& unit) {
  return !unit.node || unit.code == u' ' || unit.code == u'-' || unit.code == 0xAD || fpTLIsControlChar(unit.node);
}

// Paragraph ends and forced breaks are no text to match; they end the word
// as the line's end does.
bool isLineEnd(const VisObj* node) {
  const int code = fpTLControlCode(node);
  return code >= 0 && code < 32;
}

FindUnit separator(TLine* line, int32_t position) {
  FindUnit unit{nullptr, line, position, 0, 1, {u' ', 0}, u' '};
  return unit;
}

// The node test: a character node of the story becomes the units of its
// text (a ligature's letters one by one); soft hyphens, paragraph ends and
// characters outside the crop box are passed over.
void findCharCallback(const TRVFind* find, TLine* line, int32_t i, int32_t position, std::vector<FindUnit>* units) {
  VisObj* node = line->nodes[i];
  if (!node || fpTLIsSoftHyphen(node) || isLineEnd(node) || !onPage(node, line->page)) return;
  FindUnit unit{node, line, position, 0, 0, {}, 0};
  const int count = glyphText(find, line, i, unit.text, static_cast<int>(std::size(unit.text)));
  unit.subCount = static_cast<int16_t>(count);
  for (int k = 0; k < count; ++k) {
    unit.sub = static_cast<int16_t>(k);
    unit.code = unit.text[k];
    units->push_back(unit);
  }
}

}  // namespace

std::vector<FindUnit> findStoryUnits(TRVFind* find, TLine* story) {
  std::vector<FindUnit> units;
  int32_t position = 0;
  for (TLine* line = story; line; line = line->next) {
    if (line != story && !units.empty() && !endsWord(units.back())) units.push_back(separator(line, position));
    for (int32_t i = 0; i < line->count; ++i, ++position) findCharCallback(find, line, i, position, &units);
  }
  return units;
}

bool findInUnits(TRVFind* find, std::size_t* first, std::size_t* last) {
  if (find->byFormat) return formatRun(find, first, last);
  if (find->text.empty()) return false;
  for (std::size_t u = find->cursor; u < find->end; ++u) {
    Matcher matcher{find};
    if (!find->units[u].node) continue;
    if (matcher.from(u, 0, last) && find->units[*last].node && (!find->wholeWord || wholeWordAt(find, u, *last))) {
      *first = u;
      return true;
    }
  }
  return false;
}
