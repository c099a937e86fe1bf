// Writing a galley word by word, with its paragraphs and line breaks.
#include "analysis/items/ditem.h"
#include "analysis/layout/layout_doc.h"
#include "analysis/layout/layout_page.h"
#include "analysis/lines/layout_line.h"
#include "export/emitter/emit_state_internal.h"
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
};

TRVDoc* docOf(const GalleyWriter& w) { return w.state->page->doc; }

int paraRole(const LayoutLine* line) { return line->owner ? line->owner->role : kItemNoRole; }

bool paraSectionWritten(const TRVStyle* style) {
  return style->sectionOutput || style->sections[kSectionPara].always;
}

int openParagraph(GalleyWriter* w, const LayoutLine* line) {
  if (w->paraOpen) return 0;
  if (int rc = emitSection(docOf(*w), w->state->style, kSectionPara, 1)) return rc;
  if (int rc = writeEntityText(w->state, paraRole(line), true)) return rc;
  w->paraOpen = true;
  w->paraLine = line;
  return 0;
}

int closeParagraph(GalleyWriter* w) {
  if (!w->paraOpen) return 0;
  w->paraOpen = false;
  if (int rc = writeEntityText(w->state, paraRole(w->paraLine), false)) return rc;
  return emitSection(docOf(*w), w->state->style, kSectionPara, 0);
}

int openGalley(EmitState* state, DItem* galley) {
  if (int rc = emitSection(state->page->doc, state->style, kSectionGalley, 1)) return rc;
  return writeEntityText(state, galley->role, true);
}

int closeGalley(EmitState* state, DItem* galley) {
  if (int rc = writeEntityText(state, galley->role, false)) return rc;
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

// Writes what comes before the first word of a line.
int lineStart(GalleyWriter* w, const LayoutLine* line) {
  const uint32_t flags = w->cursor.flags;
  EmitState* state = w->state;
  if (flags & kLineParaBreak) {
    if (!(flags & kLineHeldBreak) || !paraSectionWritten(state->style)) return 0;
    if (int rc = openParagraph(w, line)) return rc;
    return writeLineEnds(state, 1);
  }
  if (int rc = openParagraph(w, line)) return rc;
  if ((line->flags & kLineCellStart) || (flags & kCursorJoinedPrev)) return 0;
  if ((docOf(*w)->flags & kDocLineBreaks) || (flags & kLineHeldBreak)) return writeLineEnds(state, 1);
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
      if (int rc = writeLineEnds(w->state, 1)) return rc;
    }
  } else if (flags & kLineParaBreak) {
    if (int rc = paragraphBreak(w, line)) return rc;
  }
  return flags & kCursorLineStart ? lineStart(w, line) : 0;
}

int writeWords(GalleyWriter* w) {
  while (nextWord(&w->cursor)) {
    if (int rc = beforeWord(w)) return rc;
    if (int rc = outputRun(w->state->page, w->state->style, w->cursor.word, w->cursor.text.c_str(), w->cursor.marker))
      return rc;
    w->state->outputLine = w->cursor.line;
    w->state->lastGalley = w->cursor.galley;
    w->previousGalley = w->cursor.galley;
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
  GalleyWriter writer{state, wordCursorStart(galley), false, nullptr, galley};
  int rc = writeWords(&writer);
  if (rc == 0) rc = closeParagraph(&writer);
  if (rc == 0) rc = closeGalley(state, writer.previousGalley);
  galley->written = 1;
  return rc;
}
