/*
 * Compares what is open, kept in the style's run state, with what the next run asks for, and
 * writes the texts leading from one to the other. markupClose works out a priority threshold from
 * the differences, closes what changed or lies deeper, and clears the matching state. markupOpen
 * takes what the state still lacks as due to open, so it must follow a markupClose for the same
 * run. Both collect their texts and leave the nesting order to writeAll. The open band's expanded
 * text is kept outside the style, in a variable that all styles share.
 */
#include "export/markup/run_markup.h"

#include <algorithm>
#include <string>
#include <vector>

#include "analysis/layout/layout_doc.h"
#include "analysis/layout/layout_page.h"
#include "analysis/stats/font_stats.h"
#include "analysis/words/word_rec.h"
#include "core/base/scoped_free.h"
#include "core/ravlin/ravlin.h"
#include "export/links/link_rects.h"
#include "export/links/link_sources.h"
#include "export/output/style_output.h"
#include "export/style/font_band.h"
#include "export/style/trv_style.h"

namespace {

// The threshold when nothing changes: markups of priority 100 or less then stay open.
constexpr int kNoThreshold = 100;

// The expanded opening of the band open now.
std::u16string gOpenBandText;

// One text to write and its priority.
struct MarkupWrite {
  const char16_t* text;
  int32_t priority;
};

// Attribute bits with their slots, in the order markups close.
struct AttributeSlot {
  uint32_t bit;
  int slot;
};
constexpr AttributeSlot kCloseOrder[] = {{kRunBold, kMarkupBold},       {kRunSuperscript, kMarkupSuperscript},
                                         {kRunSubscript, kMarkupSubscript}, {kRunItalic, kMarkupItalic},
                                         {kRunSerif, kMarkupSerif},       {kRunSans, kMarkupSansSerif},
                                         {kRunMonospace, kMarkupMonospace}};
constexpr AttributeSlot kOpenOrder[] = {{kRunSuperscript, kMarkupSuperscript}, {kRunSubscript, kMarkupSubscript},
                                        {kRunBold, kMarkupBold},             {kRunItalic, kMarkupItalic},
                                        {kRunSerif, kMarkupSerif},           {kRunSans, kMarkupSansSerif},
                                        {kRunMonospace, kMarkupMonospace}};
constexpr AttributeSlot kScriptSlots[] = {{kRunSuperscript, kMarkupSuperscript}, {kRunSubscript, kMarkupSubscript}};

bool fontStyleMode(const TRVDoc* doc) { return doc->flags & kDocClassMarkup; }

int32_t slotPriority(const TRVStyle* style, int slot) { return style->markups[slot].priority; }
// All link kinds share the web link's priority. Without the cap, a priority of 200 would lie above
// the no-change threshold of 100, and closeLink would end and restart the same link at each run.
int32_t linkPriority(const TRVStyle* style) { return std::min(style->links[kLinkWeb].priority, kNoThreshold); }

// Bands count from 1 and 0 means none, so entry 0 of the array is never returned. A style without
// bands, or a number past the count, gives null.
const SectionEntry* bandEntry(const TRVStyle* style, int band) {
  return style->bands && band >= 1 && band <= style->bands->count ? &style->bands->bands[band] : nullptr;
}

// The open text the band would be written with for the run's font.
std::u16string bandOpenText(TRVDoc* doc, TRVStyle* style, int band, int32_t fontIndex) {
  const SectionEntry* entry = bandEntry(style, band);
  if (!entry || !entry->open || !*entry->open) return u"";
  // The expansion takes no font argument, so the font is lent to it through the run state and the
  // active style. Both must be put back on every way out.
  const int32_t current = style->run.fontIndex;
  style->run.fontIndex = fontIndex;
  TRVStyle* previous = trvSetActiveStyle(style);
  ScopedFree<char16_t> text(expandOutputText(doc, style->outputMap, entry->open, nullptr));
  trvSetActiveStyle(previous);
  style->run.fontIndex = current;
  return text ? std::u16string(text.get()) : std::u16string();
}

// A new font in the same band whose opening comes out as the open one's
// keeps the band open: closing and reopening the same markup would part
// one heading into several.
bool bandKept(TRVDoc* doc, TRVStyle* style, const RunValues& next) {
  const StyleRunState& now = style->run;
  // With no band open, no size asked for or the same font, nothing needs expanding: the band stays
  // if there is one and the run has a size.
  if (now.fontBand == 0 || next.size == 0 || now.fontIndex == next.fontIndex) return now.fontBand != 0 && next.size != 0;
  if (fontBandForSize(doc, style, next.size) != now.fontBand) return false;
  // An opening of fixed text is equal for two fonts and stays open; one that names the font
  // differs and is closed.
  return bandOpenText(doc, style, now.fontBand, next.fontIndex) == gOpenBandText;
}

int32_t fontStyleIndexOf(TRVDoc* doc, const RunValues& run) {
  if (run.fontIndex < 0) return -1;
  // Superscript and subscript are masked out because they have markups of their own: a raised word
  // finds the same class as its neighbours.
  return fontStyleTableFind(doc, run.fontIndex, run.colour, run.bits & ~(kRunSuperscript | kRunSubscript));
}

int writeAll(TRVDoc* doc, TRVStyle* style, std::vector<MarkupWrite> writes, bool closing) {
  // Priorities 5, 1, 3 open as 1, 3, 5 and close as 5, 3, 1. Equal priorities keep the order they
  // were collected in, which closing reverses.
  std::stable_sort(writes.begin(), writes.end(), [](const MarkupWrite& a, const MarkupWrite& b) { return a.priority < b.priority; });
  if (closing) std::reverse(writes.begin(), writes.end());
  for (const MarkupWrite& w : writes)
    if (w.text && *w.text)
      if (int rc = writeStyleText(doc, style, w.text)) return rc;
  return 0;
}

// The lowest priority among the markups the change closes or opens: an
// outer markup opening closes the inner ones open, so that they reopen
// inside it and the markup stays nested.
int32_t closeThreshold(TRVDoc* doc, const TRVStyle* style, const RunValues& next, int32_t nextStyleIndex, bool keepBand) {
  const StyleRunState& now = style->run;
  int32_t t = kNoThreshold;
  if (now.linkSource != next.link) t = std::min(t, linkPriority(style));
  // Bits that differ either way count. Going from bold italic (0x3) to italic (0x2) leaves 0x1;
  // with bold at priority 1 and italic at 2 the threshold becomes 1, so italic closes too.
  const uint32_t changing = static_cast<uint32_t>(now.attributes) ^ next.bits;
  if (fontStyleMode(doc)) {
    if (now.fontStyleIndex != -1 && now.fontStyleIndex != nextStyleIndex)
      t = std::min(t, slotPriority(style, kMarkupFontStyle));
    for (const AttributeSlot& a : kScriptSlots)
      if (changing & a.bit) t = std::min(t, slotPriority(style, a.slot));
    return t;
  }
  for (const AttributeSlot& a : kCloseOrder)
    if (changing & a.bit) t = std::min(t, slotPriority(style, a.slot));
  if (now.fontIndex != next.fontIndex && !keepBand)
    if (const SectionEntry* band = bandEntry(style, now.fontBand)) t = std::min(t, band->priority);
  if (static_cast<uint32_t>(now.colour) != next.colour) t = std::min(t, slotPriority(style, kMarkupColour));
  return t;
}

void closeAttributes(TRVStyle* style, const RunValues& next, int32_t t, const AttributeSlot* slots, std::size_t count,
                     std::vector<MarkupWrite>* writes) {
  StyleRunState& now = style->run;
  for (std::size_t i = 0; i < count; ++i) {
    const AttributeSlot& a = slots[i];
    if (!(now.attributes & a.bit)) continue;
    // An attribute the run keeps survives if the threshold is no lower than its priority.
    // Otherwise its bit is cleared below, and markupOpen sees it as starting and writes it again.
    if ((next.bits & a.bit) && t >= slotPriority(style, a.slot)) continue;
    writes->push_back({style->markups[a.slot].close, slotPriority(style, a.slot)});
    now.attributes &= ~static_cast<int32_t>(a.bit);
  }
}

void closeBandAndColour(TRVStyle* style, const RunValues& next, int32_t t, bool keepBand,
                        std::vector<MarkupWrite>* writes) {
  StyleRunState& now = style->run;
  if (const SectionEntry* band = bandEntry(style, now.fontBand)) {
    if ((now.fontIndex != next.fontIndex && !keepBand) || t < band->priority || next.size == 0) {
      writes->push_back({band->close, band->priority});
      now.fontBand = 0;
      // Forgetting the font makes markupOpen find a difference and reopen the band, even if the
      // run's font is the one just closed.
      now.fontIndex = -1;
    } else {
      // The band stays; taking over the font keeps markupOpen from opening it a second time.
      now.fontIndex = next.fontIndex;
    }
  }
  if (static_cast<uint32_t>(now.colour) != next.colour || t < slotPriority(style, kMarkupColour)) {
    // Colour 0 was never given an opening text, so there is nothing to close.
    if (now.colour != 0) writes->push_back({style->markups[kMarkupColour].close, slotPriority(style, kMarkupColour)});
    now.colour = 0;
  }
}

void closeLink(TRVDoc* doc, TRVStyle* style, const RunValues& next, int32_t t, std::vector<MarkupWrite>* writes) {
  StyleRunState& now = style->run;
  if (!now.linkSource || (now.linkSource == next.link && t >= linkPriority(style))) return;
  writes->push_back({style->links[linkTextKind(now.linkSource)].close, linkPriority(style)});
  // Must come before the state forgets the link, and before writeAll writes its closing text.
  setCurrentLink(doc, now.linkSource);
  now.linkSource = nullptr;
}

}  // namespace

int markupClose(TRVDoc* doc, TRVStyle* style, const RunValues& next) {
  // The style index, the kept band and the threshold all depend on the state the last run left, so
  // they are computed before the steps below start clearing it.
  const int32_t nextStyleIndex = fontStyleMode(doc) ? fontStyleIndexOf(doc, next) : -1;
  const bool keepBand = !fontStyleMode(doc) && bandKept(doc, style, next);
  const int32_t t = closeThreshold(doc, style, next, nextStyleIndex, keepBand);
  std::vector<MarkupWrite> writes;
  StyleRunState& now = style->run;
  if (fontStyleMode(doc)) {
    const int32_t priority = slotPriority(style, kMarkupFontStyle);
    if (now.fontStyleIndex != -1 && (now.fontStyleIndex != nextStyleIndex || t < priority)) {
      writes.push_back({style->markups[kMarkupFontStyle].close, priority});
      now.fontStyleIndex = -1;
    }
    closeAttributes(style, next, t, kScriptSlots, std::size(kScriptSlots), &writes);
  } else {
    closeAttributes(style, next, t, kCloseOrder, std::size(kCloseOrder), &writes);
    closeBandAndColour(style, next, t, keepBand, &writes);
  }
  closeLink(doc, style, next, t, &writes);
  return writeAll(doc, style, std::move(writes), true);
}

int markupOpen(TRVStyle* style, TRVDoc* doc, const RunValues& next) {
  std::vector<MarkupWrite> writes;
  StyleRunState& now = style->run;
  if (next.link && next.link != now.linkSource) {
    setCurrentLink(doc, next.link);
    writes.push_back({style->links[linkTextKind(next.link)].open, linkPriority(style)});
  }
  const uint32_t starting = next.bits & ~static_cast<uint32_t>(now.attributes);
  const bool classes = fontStyleMode(doc);
  if (classes) {
    const int32_t index = fontStyleIndexOf(doc, next);
    if (index != now.fontStyleIndex && index != -1) {
      writes.push_back({style->markups[kMarkupFontStyle].open, slotPriority(style, kMarkupFontStyle)});
      now.fontStyleIndex = index;
      now.fontIndex = next.fontIndex;
      now.colour = static_cast<int32_t>(next.colour);
    }
  }
  for (const AttributeSlot& a : kOpenOrder) {
    const bool script = a.bit == kRunSuperscript || a.bit == kRunSubscript;
    if ((starting & a.bit) && (script || !classes)) writes.push_back({style->markups[a.slot].open, slotPriority(style, a.slot)});
  }
  if (!classes && now.fontIndex != next.fontIndex) {
    const int band = next.size > 0 ? fontBandForSize(doc, style, next.size) : 0;
    // Set before writeAll, since the band's opening is expanded for the font in the run state.
    now.fontIndex = next.fontIndex;
    now.fontBand = band;
    if (const SectionEntry* entry = bandEntry(style, band)) {
      writes.push_back({entry->open, entry->priority});
      gOpenBandText = bandOpenText(doc, style, band, next.fontIndex);
    }
  }
  if (!classes && static_cast<uint32_t>(now.colour) != next.colour) {
    if (next.colour != 0) writes.push_back({style->markups[kMarkupColour].open, slotPriority(style, kMarkupColour)});
    now.colour = static_cast<int32_t>(next.colour);
  }
  now.attributes = static_cast<int32_t>(next.bits);
  now.linkSource = next.link;
  // With markup off the state still moves on to the new run, but no text is written.
  return style->markupOn ? writeAll(doc, style, std::move(writes), false) : 0;
}

// Bits 0, font -1, colour 0 and no link differ from whatever is open, and size 0 closes the band
// whatever its font.
int markupCloseAll(TRVDoc* doc, TRVStyle* style) { return markupClose(doc, style, RunValues{0, -1, 0, 0, nullptr}); }

void RunFontMemo::fill(TRVDoc* doc, const WordRec* word, RunValues* run) {
  for (int i = 0; i < used_; ++i) {
    const Entry& e = entries_[i];
    // Names are compared as pointers: equal text at another address is merely a miss and is looked
    // up again.
    if (e.font == word->font && e.name == word->fontName && e.size == word->size) {
      run->bits |= e.bits;
      run->fontIndex = e.fontIndex;
      return;
    }
  }
  // The entries form a ring of eight: the ninth new font overwrites entry 0, the one filled
  // longest ago, however recently it was used.
  Entry& e = entries_[next_];
  e = {word->font, word->fontName, word->size, runAttributeBits(word->font, word->fontName),
       fontStatsFind(doc, word->size, word->fontName)};
  next_ = (next_ + 1) % kSlots;
  if (used_ < kSlots) ++used_;
  run->bits |= e.bits;
  run->fontIndex = e.fontIndex;
}

RunValues wordRunValues(TRVPage* page, const TRVStyle* style, const WordRec* word, uint32_t extraBits, float lineSize,
                        RunFontMemo* fonts) {
  // This size chooses the band, while the font index is still found by the word's own size. With
  // the flag set, a word of size 10 in a line starting at 24 gets the band for 24.
  const float size = style->lineSize && lineSize > 0 ? lineSize : word->size;
  RunValues run{extraBits, -1, word->colour, size, findHyperSrcForRect(page, &word->box)};
  if (word->font && word->fontName) fonts->fill(page->doc, word, &run);
  return run;
}

int writeRunMarkup(TRVPage* page, TRVStyle* style, const RunValues& run) {
  if (int rc = markupClose(page->doc, style, run)) return rc;
  return markupOpen(style, page->doc, run);
}
