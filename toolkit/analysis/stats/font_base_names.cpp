/*
 * Keeps one entry per font, found by comparing pointers in turn; the name is filled in when the
 * entry is made, the ignore answer only when first asked for.
 */
#include "analysis/stats/font_base_names.h"

#include <new>

#include "core/inputmap/input_map.h"
#include "core/ravlin/ravlin.h"

bool FontBaseNames::ignored(FPFont* font) {
  Entry& found = entry(font);
  if (found.ignored < 0) {
    const InputMap* map = trvGetInputMap();
    found.ignored = map && trvInputMapGetIgnore(map, found.name) ? 1 : 0;
  }
  return found.ignored != 0;
}

FontBaseNames::Entry& FontBaseNames::entry(FPFont* font) {
  for (Entry& known : entries_)
    if (known.font == font) return known;
  // Refilled on each call that finds no memory.
  Entry* made = &spare_;
  try {
    made = &entries_.emplace_back();
  } catch (const std::bad_alloc&) {
  }
  made->font = font;
  made->ignored = -1;
  getFontBaseName(font, made->name, sizeof made->name);
  return *made;
}
