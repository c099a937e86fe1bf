#pragma once
// The base names of the fonts a page's text runs in, each found once: a
// page looks a font's name up for each of its words and text runs, and
// its words change font often (a fragment in italics, a code font).
#include <deque>

#include "analysis/stats/font_stats.h"

struct FPFont;

class FontBaseNames {
 public:
  // The font's name without a subset prefix; it stays while this does.
  const char* name(FPFont* font) { return entry(font).name; }
  // Whether the input map ignores the font's words.
  bool ignored(FPFont* font);

 private:
  struct Entry {
    FPFont* font;
    char name[kFontStatNameSize];
    int ignored;  // -1 until asked
  };

  Entry& entry(FPFont* font);

  std::deque<Entry> entries_;  // its entries stay in place as it grows
  Entry spare_ = {};           // the answer when there is no memory to keep it
};
