#pragma once
// Run markup: the markup open around the text being written (bold, italic,
// a font class, super- and subscript, a font-size band, a colour, a link,
// or in font-style mode one class per combination of font, colour and
// attributes), kept in the export style's run state. For each run the
// markups the change requires are closed and opened, nested by priority:
// lower priorities are outer, opened first and closed last, and a change
// of an outer markup closes and reopens every inner one.
#include <cstdint>
#include <string>
#include <vector>

struct FPFont;
struct LayoutLine;
struct LinkSource;
struct TRVDoc;
struct TRVPage;
struct TRVStyle;
struct WordRec;

// Run attribute bits of the style's run state.
constexpr uint32_t kRunBold = 0x1;
constexpr uint32_t kRunItalic = 0x2;
constexpr uint32_t kRunSerif = 0x4;
constexpr uint32_t kRunSans = 0x8;
constexpr uint32_t kRunMonospace = 0x10;
constexpr uint32_t kRunSuperscript = 0x20;
constexpr uint32_t kRunSubscript = 0x40;

// What a run asks for.
struct RunValues {
  uint32_t bits;
  int32_t fontIndex;  // in the document's font statistics; -1 none
  uint32_t colour;    // 0xRRGGBB; 0 none
  float size;         // 0: none (every band closes)
  LinkSource* link;   // null: none
};

// Writes the close texts the change to `next` requires and updates the run
// state: 0 or the write's error.
int markupClose(TRVDoc* doc, TRVStyle* style, const RunValues& next);
// Writes the open texts (while markup is on) and updates the run state.
int markupOpen(TRVStyle* style, TRVDoc* doc, const RunValues& next);
// Closes every open markup.
int markupCloseAll(TRVDoc* doc, TRVStyle* style);

// The attribute bits and statistics entry of the fonts the last few runs
// were written in: a galley's words keep to a few fonts and sizes, while
// each lookup reads the font's name several times over and searches the
// statistics by name. Good while the statistics and the input map stay as
// they are: for the writing of one galley or line.
class RunFontMemo {
 public:
  // The run's attribute bits (added) and font index for the word's font.
  void fill(TRVDoc* doc, const WordRec* word, RunValues* run);

 private:
  struct Entry {
    FPFont* font;
    const char* name;
    float size;
    uint32_t bits;
    int32_t fontIndex;
  };
  static constexpr int kSlots = 8;
  Entry entries_[kSlots] = {};
  int used_ = 0;
  int next_ = 0;
};

// The values of a word written as one run: its font, size (the line's
// first word's with the style's line-size flag), colour, attributes with
// `extraBits`, and the link covering it.
RunValues wordRunValues(TRVPage* page, const TRVStyle* style, const WordRec* word, uint32_t extraBits, float lineSize,
                        RunFontMemo* fonts);

// The markup before a word: closes, then opens. 0 or the error.
int writeRunMarkup(TRVPage* page, TRVStyle* style, const RunValues& run);

// The markup text before each word of `line` (one run each; words of an
// unknown font get none and change nothing), made through the run state
// as writing them in order would, into `texts` (one per word): written
// before its word, the line comes out marked up. `extraBits` adds run
// attributes to every word. 0, or the error with `texts` empty.
int lineRunMarkups(TRVPage* page, TRVStyle* style, const LayoutLine* line, uint32_t extraBits,
                   std::vector<std::u16string>* texts);
