// Writing a galley word by word, with its paragraphs and line breaks.
#include "analysis/items/ditem.h"
#include "analysis/layout/layout_doc.h"
#include "analysis/layout/layout_page.h"
#include "analysis/lines/layout_line.h"
#include "analysis/stats/font_stats.h"
#include "analysis/words/word_rec.h"
#include "core/geometry/quad.h"
#include "export/emitter/emit_state_internal.h"
#include "export/links/link_rects.h"
#include "export/markup/run_markup.h"
#include "export/output/style_output.h"
#include "export/roles/entity.h"
#include "export/style/trv_style.h"
#include "export/textout/word_cursor.h"
#include "export/textout/word_output.h"

namespace {

struct GalleyWriter {
  EmitState* state;
  WordCursor cursor;
  bool paraOpen;
  const LayoutLine* paraLine;  // the line that opened the paragraph
  DItem* previousGalley;       // of the word before
  RunFontMemo fonts;
  bool parted;                 // a line feed went through the map after the word before (or none came yet)
  char16_t lastChar = 0;       // the last character of the word before (0: none yet)
};

// Characters of scripts written without blanks between words (Chinese and
// Japanese ideographs, kana, their punctuation and full-width forms): a
// line that runs on between two of them is joined without one.
bool unspacedScriptChar(char16_t c) {
  return (c >= 0x3000 && c <= 0x30FF) || (c >= 0x3100 && c <= 0x312F) || (c >= 0x31F0 && c <= 0x31FF) ||
         (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFF00 && c <= 0xFFEF);
}

TRVDoc* docOf(const GalleyWriter& w) { return w.state->page->doc; }

int paraRole(const LayoutLine* line) { return line->owner ? line->owner->role : kItemNoRole; }

bool paraSectionWritten(const TRVStyle* style) {
  return style->sectionOutput || style->sections[kSectionPara].always;
}

// The paragraph's box: its ParaInfo item's, else its first line's.
FPRect paragraphBox(const LayoutLine* line) {
  if (line->owner) return line->owner->rect;
  FPRect box;
  fpQuadBBox(&box, &line->quad);
  return box;
}

// The style's font index at the paragraph's first word while its opening
// is written, so that the opening may describe its font.
int32_t firstFontIndex(TRVDoc* doc, const LayoutLine* line) {
  const WordRec* word = line->wordCount > 0 ? line->words[0] : nullptr;
  return word && word->fontName ? fontStatsFind(doc, word->size, word->fontName) : -1;
}

int openParagraph(GalleyWriter* w, const LayoutLine* line) {
  if (w->paraOpen) return 0;
  TRVPage* page = w->state->page;
  TRVStyle* style = w->state->style;
  const FPRect box = paragraphBox(line);
  page->outputRect = box;
  page->outputPara = line;
  const int32_t fontIndex = style->run.fontIndex;
  style->run.fontIndex = firstFontIndex(docOf(*w), line);
  int rc = emitSection(docOf(*w), style, kSectionPara, 1);
  style->run.fontIndex = fontIndex;
  if (rc == 0) rc = writeEntityText(w->state, paraRole(line), true);
  // Links into the page find their anchors before the paragraph they lead to.
  if (rc == 0) rc = writeAnchorsBefore(page, style, &box);
  if (rc) return rc;
  w->paraOpen = true;
  w->paraLine = line;
  return 0;
}

int closeParagraph(GalleyWriter* w) {
  if (!w->paraOpen) return 0;
  w->paraOpen = false;
  w->state->page->outputRect = paragraphBox(w->paraLine);
  w->state->page->outputPara = w->paraLine;
  if (int rc = writeEntityText(w->state, paraRole(w->paraLine), false)) return rc;
  return emitSection(docOf(*w), w->state->style, kSectionPara, 0);
}

int openGalley(EmitState* state, DItem* galley) {
  state->page->outputRect = galley->rect;
  if (int rc = emitSection(state->page->doc, state->style, kSectionGalley, 1)) return rc;
  return writeEntityText(state, galley->role, true);
}

int closeGalley(EmitState* state, DItem* galley) {
  if (int rc = writeEntityText(state, galley->role, false)) return rc;
  state->page->outputRect = galley->rect;
  return emitSection(state->page->doc, state->style, kSectionGalley, 0);
}

// The chain went on into its next galley.
int crossToNext(GalleyWriter* w, DItem* previous, DItem* next) {
  EmitState* state = w->state;
  TRVDoc* doc = docOf(*w);
  if (int rc = writeGalleyGap(state, previous, next)) return rc;
  const bool keepOpen = next->role == previous->role && entityIsPlain(previous->role) && (doc->flags & kDocSpanGalleys);
  if (!keepOpen) {
    if (int rc = closeParagraph(w)) return rc;
    if (int rc = closeGalley(state, previous)) return rc;
  }
  if (next->owner != previous->owner) {
    if (int rc = emitSection(doc, state->style, kSectionPage, 0)) return rc;
    state->page = next->owner;
    if (int rc = emitSection(doc, state->style, kSectionPage, 1)) return rc;
  }
  return keepOpen ? 0 : openGalley(state, next);
}

// A style that writes nothing between paragraphs gets the line feed that
// joins two lines, through its output map, so that their words stay apart.
bool paragraphsRunTogether(const TRVStyle* style) {
  const SectionEntry& para = style->sections[kSectionPara];
  const bool empty = (!para.open || !*para.open) && (!para.close || !*para.close);
  return empty && (!style->lineBreak || !*style->lineBreak);
}

int paragraphBreak(GalleyWriter* w, const LayoutLine* line) {
  if (w->paraOpen && paragraphsRunTogether(w->state->style)) {
    if (int rc = writeText(docOf(*w), w->state->style->outputMap, u"\n")) return rc;
    w->parted = true;
  }
  if (w->paraOpen) {
    const bool justMoved = w->cursor.flags & kCursorNextGalley;
    if (!justMoved) {
      if (int rc = writeParagraphGap(w->state, w->state->outputLine, line)) return rc;
    }
    if (!justMoved || (docOf(*w)->flags & kDocSpanGalleys)) {
      if (int rc = closeParagraph(w)) return rc;
    }
  }
  if (int rc = openParagraph(w, line)) return rc;
  // Paragraphs of a cell written with output off stay apart.
  const bool inCell = w->cursor.galley->flags & kItemInTableCell;
  if (!w->state->style->sectionOutput && inCell && !(line->flags & kLineCellStart)) return writeLineEnds(w->state, 1);
  return 0;
}

// A line end kept inside a paragraph: the style's line break; a style
// without one (SYLK) gets the line feed through its output map, as a line
// that runs on does, so that the words of the two lines stay apart: once
// between two words of the galley.
int keptLineEnd(GalleyWriter* w) {
  const TRVStyle* style = w->state->style;
  if (style->lineBreak && *style->lineBreak) return writeLineEnds(w->state, 1);
  if (w->parted || w->previousGalley != w->cursor.galley) return 0;
  w->parted = true;
  return writeText(docOf(*w), style->outputMap, u"\n");
}

// Writes what comes before the first word of a line.
int lineStart(GalleyWriter* w, const LayoutLine* line) {
  const uint32_t flags = w->cursor.flags;
  EmitState* state = w->state;
  if (flags & kLineParaBreak) {
    if (!(flags & kLineHeldBreak) || !paraSectionWritten(state->style)) return 0;
    if (int rc = openParagraph(w, line)) return rc;
    return keptLineEnd(w);
  }
  if (int rc = openParagraph(w, line)) return rc;
  if ((line->flags & kLineCellStart) || (flags & kCursorJoinedPrev)) return 0;
  if ((docOf(*w)->flags & kDocLineBreaks) || (flags & kLineHeldBreak)) return keptLineEnd(w);
  const std::u16string& word = w->cursor.text;
  if (unspacedScriptChar(w->lastChar) && !word.empty() && unspacedScriptChar(word.front())) return 0;
  return writeText(docOf(*w), state->style->outputMap, u"\n");
}

int beforeWord(GalleyWriter* w) {
  const uint32_t flags = w->cursor.flags;
  const LayoutLine* line = w->cursor.line;
  if (flags & kCursorNextGalley) {
    if (int rc = crossToNext(w, w->previousGalley, w->cursor.galley)) return rc;
    if (!(docOf(*w)->flags & kDocSpanGalleys)) w->paraOpen = false;
  }
  if ((flags & kLineListItem) && !w->cursor.galley->galley.ownerTable) {
    // List levels are not read yet: a list item starts a line of its own.
    if (paraSectionWritten(w->state->style)) {
      if (int rc = openParagraph(w, line)) return rc;
      if (int rc = keptLineEnd(w)) return rc;
    }
  } else if (flags & kLineParaBreak) {
    if (int rc = paragraphBreak(w, line)) return rc;
  }
  return flags & kCursorLineStart ? lineStart(w, line) : 0;
}

// The markup before a word, the word written as one run of its font.
int wordMarkup(GalleyWriter* w) {
  const WordRec* word = w->cursor.word;
  if (!word) return 0;
  const LayoutLine* line = w->cursor.line;
  const float lineSize = line && line->wordCount > 0 ? line->words[0]->size : 0;
  const uint32_t scripts = word->mark & (kRunSuperscript | kRunSubscript);
  return writeRunMarkup(w->state->page, w->state->style, wordRunValues(w->state->page, w->state->style, word, scripts, lineSize, &w->fonts));
}

int writeWords(GalleyWriter* w) {
  while (nextWord(&w->cursor)) {
    if (int rc = beforeWord(w)) return rc;
    if (int rc = wordMarkup(w)) return rc;
    if (int rc = outputRun(w->state->page, w->state->style, w->cursor.word, w->cursor.text.c_str(), w->cursor.marker))
      return rc;
    w->state->outputLine = w->cursor.line;
    w->state->lastGalley = w->cursor.galley;
    w->previousGalley = w->cursor.galley;
    w->parted = false;
    const std::u16string& text = w->cursor.text;
    const std::size_t last = text.find_last_not_of(u" ");
    w->lastChar = last == std::u16string::npos ? 0 : text[last];
  }
  return 0;
}

}  // namespace

int writeEntityText(EmitState* state, int role, bool opening) {
  if (entityIsPlain(role)) return 0;
  const char16_t* open = nullptr;
  const char16_t* close = nullptr;
  if (entityGetTexts(role, &open, &close) != 0) return 0;
  const char16_t* text = opening ? open : close;
  return text && *text ? writeStyleText(state->page->doc, state->style, text) : 0;
}

int emitGalley(EmitState* state, DItem* galley) {
  if (galley->written) return 0;
  galley->written = 1;
  if (int rc = openGalley(state, galley)) return rc;
  if (state->outputLine) {
    if (int rc = writeGalleyGap(state, state->lastGalley, galley)) return rc;
  }
  // Nothing is parted before the galley's first word.
  GalleyWriter writer{state, wordCursorStart(galley), false, nullptr, galley, {}, true};
  int rc = writeWords(&writer);
  if (rc == 0) rc = closeParagraph(&writer);
  if (rc == 0) rc = closeGalley(state, writer.previousGalley);
  galley->written = 1;
  return rc;
}
