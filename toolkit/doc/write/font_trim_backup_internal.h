#pragma once
// What trimming the fonts of a save changes in the open document, kept until
// the file is written: when the save fails, the document takes its whole
// fonts back. An undo after the failed save may bring back characters that
// the subset left out, and they must still find their glyphs.
#include <cstdint>
#include <vector>

#include "core/objects/object.h"
#include "fonts/font/font_record.h"
#include "fonts/list/font_list.h"

class FontTrimBackup {
 public:
  // Notes, before `font` is trimmed, its dictionary, its descendant's and
  // its descriptor as they are, and the installed font's entry that holds
  // it. False without memory: the font is then left whole.
  bool Keep(FPFont* font);
  // Each font noted takes back its dictionaries' entries, draws from its
  // whole program again and is again the installed font's; the streams the
  // trimming put in their place are deleted. Nothing is noted afterwards.
  void Restore(FPDoc* doc);

 private:
  struct Entry {
    FPName* key;
    FPObj value;
  };
  struct SavedDict {
    FPDict* dict;
    std::vector<Entry> entries;
  };
  struct SavedFont {
    FPFont* font;
    std::vector<SavedDict> dicts;
    int32_t installed = -1;  // its entry in the installed fonts' list, or -1
    FontList entry{};
  };
  static void RestoreDict(FPDoc* doc, const SavedDict& saved);

  FontList* installedList_ = nullptr;
  std::vector<SavedFont> fonts_;
};
