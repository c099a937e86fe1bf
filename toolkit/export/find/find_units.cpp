// The text of a story as the search reads it, and the rules a character
// must meet: its case, its format, its neighbours for whole words.
#include <unicode/uchar.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/base/work_counter.h"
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

// A unit a run (a wildcard's, a format search's) may take: a separator, or
// a character of the wanted format.
bool fitsFormat(const TRVFind* find, std::size_t u) {
  return !find->units[u].node || formatMatch(find->format, find->units[u].node);
}

// The pattern as the search matches it: literal pieces (a `?` stands for
// any unit) with the run wildcards between them, `*` taking any number of
// units and `+` one at least, each as few as lets the rest match, the last
// one every unit it can. A match is found in one pass per piece: the
// earliest place of each piece after the one before it is the best, and
// when a piece has no place after it, no later start gives it one.
struct Piece {
  std::u16string text;
  bool wild = false;      // a wildcard comes before it
  std::size_t least = 0;  // the units that wildcard takes at least
};

struct Pattern {
  std::vector<Piece> pieces;  // the first one's text is empty when the pattern starts with a wildcard
  bool wildEnd = false;       // a wildcard ends the pattern
  std::size_t leastEnd = 0;
};

Pattern parsePattern(const TRVFind* find) {
  Pattern pattern;
  pattern.pieces.emplace_back();
  for (char16_t c : find->text) {
    if (find->wildcards && (c == u'*' || c == u'+')) {
      Piece next;
      next.wild = true;
      next.least = c == u'+' ? 1 : 0;
      if (pattern.pieces.back().wild && pattern.pieces.back().text.empty()) next.least += pattern.pieces.back().least;
      if (pattern.pieces.back().wild && pattern.pieces.back().text.empty()) pattern.pieces.pop_back();
      pattern.pieces.push_back(next);
      continue;
    }
    pattern.pieces.back().text.push_back(c);
  }
  if (pattern.pieces.size() > 1 && pattern.pieces.back().text.empty()) {
    pattern.wildEnd = true;
    pattern.leastEnd = pattern.pieces.back().least;
    pattern.pieces.pop_back();
  }
  return pattern;
}

// Where a match failed: `barrier` a unit no wildcard may take (a later start
// begins after it), else no place for a piece (no later start helps).
struct Miss {
  bool none = false;
  std::size_t barrier = 0;
};

struct PieceMatcher {
  TRVFind* find;
  const Pattern& pattern;

  bool fits(std::size_t u) const { return fitsFormat(find, u); }

  bool literalAt(std::size_t u, const std::u16string& text) const {
    if (u + text.size() > find->end) return false;
    for (std::size_t k = 0; k < text.size(); ++k) {
      trvWorkAdd(1);
      if (!findMatchChar(find, u + k, text[k])) return false;
    }
    return true;
  }

  // The earliest place at or after `u` of the first piece, on a character.
  bool firstPlace(std::size_t u, std::size_t* at) const {
    const std::u16string& text = pattern.pieces[0].text;
    for (; u < find->end; ++u)
      if (find->units[u].node && (text.empty() || literalAt(u, text))) {
        *at = u;
        return true;
      }
    return false;
  }

  // The earliest place of piece `i` whose wildcard takes the units from
  // `pos` on: its start into `*at`, or the miss.
  bool nextPlace(std::size_t pos, const Piece& piece, std::size_t* at, Miss* miss) const {
    for (std::size_t u = pos; u < find->end; ++u) {
      if (u >= pos + piece.least && literalAt(u, piece.text)) {
        *at = u;
        return true;
      }
      trvWorkAdd(1);
      if (!fits(u)) {
        miss->barrier = u;
        return false;
      }
    }
    miss->none = true;
    return false;
  }

  // The match starting where the first piece stands at `start`: its last
  // unit, or the miss.
  bool from(std::size_t start, std::size_t* last, Miss* miss) const {
    std::size_t pos = start + pattern.pieces[0].text.size();
    for (std::size_t i = 1; i < pattern.pieces.size(); ++i) {
      std::size_t at = 0;
      if (!nextPlace(pos, pattern.pieces[i], &at, miss)) return false;
      pos = at + pattern.pieces[i].text.size();
    }
    if (pattern.wildEnd) {
      std::size_t taken = 0;
      while (pos + taken < find->end && fits(pos + taken)) ++taken, trvWorkAdd(1);
      // A wildcard alone takes something.
      if (taken < std::max<std::size_t>(pattern.leastEnd, pos == start ? 1 : 0)) {
        miss->barrier = pos + taken;
        return false;
      }
      pos += taken;
    }
    *last = pos - 1;
    return true;
  }
};

bool wholeWordAt(const TRVFind* find, std::size_t first, std::size_t last) {
  const FindUnit* before = first > 0 ? &find->units[first - 1] : nullptr;
  const FindUnit* after = last + 1 < find->units.size() ? &find->units[last + 1] : nullptr;
  return !isWordChar(before) && !isWordChar(after);
}

bool formatRun(TRVFind* find, std::size_t* first, std::size_t* last) {
  std::size_t u = find->cursor;
  while (u < find->end && (!find->units[u].node || !fitsFormat(find, u))) ++u;
  if (u >= find->end) return false;
  *first = u;
  while (u + 1 < find->end && fitsFormat(find, u + 1)) ++u;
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

// A word broken at the line's end by a soft hyphen (one the
// de-hyphenation test joined, or the justifier's) goes on in the next
// line: the search reads no blank there. A hyphen the test did not join
// stays a character of the text, and no blank follows it either.
bool brokenBySoftHyphen(TLine* line) {
  int32_t i = line->count - 1;
  while (i >= 0 && isLineEnd(line->nodes[i])) --i;
  return i >= 0 && fpTLIsSoftHyphen(line->nodes[i]);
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
  if (!node || fpTLIsSoftHyphen(node) || isLineEnd(node) || !findOnPage(node, line->page)) return;
  trvWorkAdd(1);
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

bool findOnPage(const VisObj* node, const FPPage* page) {
  FPRect box = node->bbox, crop = page->cropBox;
  fpRectNormalise(&box);
  fpRectNormalise(&crop);
  return fpRectWithin(&box, &crop) != 0;
}

std::vector<FindUnit> findStoryUnits(TRVFind* find, TLine* story, int32_t from) {
  // The search goes on from `from`: the lines before the one before it (a
  // whole word looks one character back) are passed by their counts, so
  // that going on after each replacement costs the rest of the story only.
  TLine* begin = story;
  int32_t position = 0;
  for (TLine* line = story; line && line->next && position + line->count + line->next->count <= from; line = line->next) {
    position += line->count;
    begin = line->next;
  }
  std::vector<FindUnit> units;
  for (TLine* line = begin; line; line = line->next) {
    if (line != begin && !units.empty() && !endsWord(units.back()) && !brokenBySoftHyphen(line->prev))
      units.push_back(separator(line, position));
    for (int32_t i = 0; i < line->count; ++i, ++position) findCharCallback(find, line, i, position, &units);
  }
  return units;
}

bool findUnitAt(TRVFind* find, TLine* line, int32_t index, int32_t position, FindUnit* out) {
  std::vector<FindUnit> units;
  findCharCallback(find, line, index, position, &units);
  if (units.empty()) return false;
  *out = units.back();
  return true;
}

bool findInUnits(TRVFind* find, std::size_t* first, std::size_t* last) {
  if (find->byFormat) return formatRun(find, first, last);
  if (find->text.empty()) return false;
  const Pattern pattern = parsePattern(find);
  const PieceMatcher matcher{find, pattern};
  for (std::size_t u = find->cursor; u < find->end;) {
    std::size_t start = 0;
    if (!matcher.firstPlace(u, &start)) return false;
    Miss miss;
    if (!matcher.from(start, last, &miss)) {
      if (miss.none) return false;
      u = std::max(miss.barrier, start) + 1;
      continue;
    }
    if (find->units[*last].node && (!find->wholeWord || wholeWordAt(find, start, *last))) {
      *first = start;
      return true;
    }
    u = start + 1;
  }
  return false;
}
