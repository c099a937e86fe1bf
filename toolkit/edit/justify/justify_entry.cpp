// The four entries: the state set up by alignment, the paragraph's run of
// lines found, the search run and its best configuration written back.
#include <cmath>

#include "core/base/error_status.h"
#include "core/geometry/quad.h"
#include "core/geometry/quad_space.h"
#include "core/objects/document_record.h"
#include "doc/page/page_record.h"
#include "edit/justify/justify_internal.h"
#include "edit/layout/galleys.h"
#include "edit/layout/lines.h"
#include "edit/layout/layout_undo.h"
#include "edit/layout/paragraphs.h"
#include "edit/undo/undo.h"
#include "edit/undo/undo_read_state.h"

namespace {

int gHitTimeLimit = 0;

struct AlignSettings {
  char align;
  float minWord, maxWord, minChar, maxChar;
  int maxHyphenLines, minHyphenWordLength;
  float hyphenPenalty;
};

constexpr AlignSettings kSettings[] = {
    {'F', 0.87f, 1.0f, 0.95f, 1.1f, 5, 3, 1.0f},
    {'L', 1.0f, 1.0f, 1.0f, 1.0f, 1, 3, 1.0f},
    {'R', 0.95f, 1.0f, 1.0f, 1.0f, 1, 3, 1.0f},
    {'C', 0.95f, 1.0f, 1.0f, 1.0f, 0, 100, 100.0f},
};

void applySettings(JustifyState* js, int align) {
  const AlignSettings* s = &kSettings[1];
  for (const AlignSettings& row : kSettings)
    if (row.align == align) s = &row;
  js->align = s->align;
  js->minWordSqueeze = s->minWord;
  js->maxWordSqueeze = s->maxWord;
  js->minCharSqueeze = s->minChar;
  js->maxCharSqueeze = s->maxChar;
  js->maxHyphenLines = s->maxHyphenLines;
  js->minHyphenWordLength = s->minHyphenWordLength;
  js->hyphenPenalty = s->hyphenPenalty;
}

void readSqueezeKeys(JustifyState* js, TLine* line) {
  if (js->align != 'F') return;
  fpTLGetSqueezeLimits(line, &js->minCharSqueeze, &js->maxCharSqueeze, &js->minWordSqueeze, &js->maxWordSqueeze);
  if (js->maxWordSqueeze >= 2) js->maxWordSqueeze = 2;
}

bool endsRun(const TLine* line) { return fpTLLineEndsPara(line) || fpTLLineEndsWithForcedBreak(line); }

TLine* runFirstLine(TLine* line) {
  while (line->prev && line->prev->count > 0 && !endsRun(line->prev)) line = line->prev;
  return line;
}

// The line that ends the paragraph, or the story's last line.
TLine* runLastLine(TLine* first) {
  TLine* line = first;
  while (!fpTLLineEndsPara(line) && line->next) line = line->next;
  return line;
}

void resetSpacing(const JustifyState* js, TLine* first, TLine* last) {
  for (TLine* line = first; line; line = line == last ? nullptr : line->next)
    for (int32_t i = 0; i < line->count; ++i) {
      VisText* t = fpVisText(line->nodes[i]);
      // A soft space keeps its width: it is its own natural width (see softSpaceWidth).
      if ((t->glyphs->entries[0].code & 0xFFFF) == kTLSoftSpace) continue;
      t->wordSpacing = js->align == 'F' ? 0 : t->sourceWordSpacing;
    }
}

float sentinelBaseline(TLine* first) {
  TLine* prev = first->prev;
  FPRect box;
  if (!prev || prev->galley != first->galley)
    return fpGalleyGetUprightBox(first->galley, &box) ? box.top : first->baseline;
  return prev->baseline - (fpTLLineEndsWithForcedBreak(prev) ? 0 : fpTLGetParaReal(prev, "SpaceAfter"));
}

void readPlacesBefore(JustifyState* js, TLine* first) {
  js->placesBefore.clear();
  js->leadingShown = false;
  const TLine* last = runLastLine(first);
  for (const TLine* line = first; line; line = line == last ? nullptr : line->next) {
    if (!js->placesBefore.empty() && js->placesBefore.back().galley == line->galley) {
      const float distance = js->placesBefore.back().baseline - line->baseline;
      js->leadingShown = js->leadingShown || std::fabs(distance - leadingFor(js, line->size)) <= 0.01f;
    }
    js->placesBefore.push_back({line->galley, line->baseline});
  }
}

void readParagraph(JustifyState* js, TLine* first) {
  js->firstLine = first;
  js->paraDict = fpTLGetParaDict(first, nullptr);
  js->startIndent = fpTLGetParaReal(first, "StartIndent");
  js->textIndent = fpTLGetParaReal(first, "TextIndent");
  js->endIndent = fpTLGetParaReal(first, "EndIndent");
  js->leading = fpTLGetParaReal(first, "Leading");
  js->leadingMode = fpTLGetParaName(first, "LeadingMode");
  js->startsParagraph = !first->prev || fpTLLineEndsPara(first->prev);
  if (!js->startsParagraph) js->textIndent = 0;
  js->sentinelBaseline = sentinelBaseline(first);
  readPlacesBefore(js, first);
}

// A paragraph justified for the first time is kept as it was for undo (the
// text after it only moves, and its undo moves it back).
int snapshotFirstEdit(TLine* first) {
  if (fpTLGetParaReal(first, "EditCount") != 0) return 0;
  return fpTLRecordSnapShot(first, 0);
}

// A paragraph whose second line falls into the next galley may start one
// line lower, its first story line left empty, when that costs less than 3
// more than the configuration found.
void tryOneLineLower(JustifyState* js, TLine* first) {
  if (js->best.size() < 2 || js->best[0].galley == js->best[1].galley) return;
  const std::vector<JLine> kept = js->best;
  const std::vector<BestConfigLine> keptConfig = js->bestConfig;
  const float keptBadness = js->bestBadness;
  js->best.clear();
  js->bestConfig.clear();
  js->reached.clear();
  js->bestBadness = kJustifyUnset;
  js->hyphenBudget = js->maxHyphenLines;
  js->textOverflows = 0;
  js->lines.clear();
  js->lines.push_back(createJLine(js, first, false));
  newJLineAfter(js, 0, first->size);
  JLine& opening = js->lines[1];
  opening.measure = lineMeasure(js, opening.galley, js->startsParagraph != 0);
  opening.indent = js->startsParagraph ? js->startIndent + js->textIndent : js->startIndent;
  justifySearch(js, 0);
  if (!js->best.empty() && js->bestBadness + 3 < keptBadness) return;
  js->best = kept;
  js->bestConfig = keptConfig;
  js->bestBadness = keptBadness;
}

bool hasCharacters(TLine* first, TLine* last) {
  for (TLine* line = first; line; line = line == last ? nullptr : line->next)
    if (line->count > 0) return true;
  return false;
}

// A paragraph marked "RunsOn" (its text goes on past the story, on the
// next page) that still ends the story: its last line is not the
// paragraph's last.
bool runsOnPastStory(TLine* last) {
  if (fpTLGetParaReal(last, "RunsOn") == 0) return false;
  for (TLine* l = last->next; l; l = l->next)
    if (l->count > 0) return false;
  return true;
}

int justifyParagraph(JustifyState* js, TLine* first, TLine* last, TLine** paraEnd) {
  UndoSnapshotLayout suspended(first->page->doc->select);
  if (int rc = createJCFromTLine(js, first, last)) return rc;
  if (int rc = createJWords(js)) return rc;
  js->lines.push_back(createJLine(js, first, js->startsParagraph != 0));
  if (first->page->doc->hyphenationOff) js->maxHyphenLines = 0;
  js->hyphenBudget = js->maxHyphenLines;
  js->bestBadness = kJustifyUnset;
  justifySearch(js, 0);
  tryOneLineLower(js, first);
  gHitTimeLimit = js->timeLimited;
  ubrk_close(js->breakIterator);
  js->breakIterator = nullptr;
  if (js->best.empty()) return trvSetError(kErrOutOfRange, "Cannot justify text");
  js->runsOn = js->align == 'F' && runsOnPastStory(last);
  if (int rc = fillStoryLines(js, last, paraEnd)) return rc;
  if (js->overflowed && js->firstLine->galley) fpGalleyUpdateBox(js->firstLine->galley);
  const float edits = fpTLGetParaReal(*paraEnd, "EditCount");
  if (fpTLGetParaDict(*paraEnd, nullptr) && fpTLSetParaReal(*paraEnd, "EditCount", edits + 1) != 0) trvClearError();
  return 0;
}

// Whether the page is turned or a galley holding the lines `first` through
// `last` stands at an angle: its story is then laid out upright (in the
// page's own space, each galley turned by minus its angle) and turned back.
bool turned(TLine* first, TLine* last) {
  if (first->page->quadSpace && first->page->quadSpace->rotation != 0) return true;
  const TextGalley* seen = nullptr;
  for (TLine* line = first; line; line = line == last ? nullptr : line->next) {
    if (!line->galley || line->galley == seen) continue;
    seen = line->galley;
    if (std::fabs(fpQuadAngle(&seen->node.obj.quad)) >= 1) return true;
  }
  return false;
}

// Lays out the run from `first` through `last` (its galleys turned upright
// for it when they stand at an angle).
int justifyRun(JustifyState* js, TLine* first, TLine* last, TLine** paraEnd) {
  const bool upright = turned(first, last);
  if (upright)
    if (int rc = fpTLGalleysUpright(first)) return rc;
  int rc = justifyParagraph(js, first, last, paraEnd);
  if (upright)
    if (int back = fpTLGalleysBack(first); rc == 0) rc = back;
  return rc;
}

}  // namespace

void fpTLSetHyphenation(FPDoc* doc, int on) { doc->hyphenationOff = on ? 0 : 1; }

int fpTLHyphenationOn(const FPDoc* doc) { return doc->hyphenationOff ? 0 : 1; }

void fpDocSetHyphenation(FPDoc* doc, int preference) {
  const uint8_t off = preference ? 0 : 1;
  if (!doc || doc->hyphenationOff == off) return;
  doc->hyphenationOff = off;
  for (int32_t i = 0; doc->pages && i < doc->pageCount; ++i)
    for (TextGalley* g = doc->pages[i] ? doc->pages[i]->galleys : nullptr; g; g = g->next)
      for (TLine* l = fpTLGalleyFirstLine(g); l && l->galley == g; l = l->next) l->changed = 1;
}

int fpTLJustifyHitTimeLimit() { return gHitTimeLimit; }

namespace {

// The paragraph justified under one alignment (the four entries below).
int justifyAligned(TLine** line, int align, FPJustifyGlyphCallback glyphCallback, void* userData) {
  gHitTimeLimit = 0;
  if (!line || !*line) return trvSetError(kErrOutOfRange, "Nothing to justify");
  JustifyState js{};
  applySettings(&js, align);
  js.glyphCallback = glyphCallback;
  js.userData = userData;
  TLine* first = runFirstLine(*line);
  TLine* last = runLastLine(first);
  readSqueezeKeys(&js, first);
  readParagraph(&js, first);
  TLine* paraEnd = nullptr;
  if (hasCharacters(first, last)) {
    if (int rc = snapshotFirstEdit(first)) return rc;
    if (int rc = addLineEndBlanks(first, last)) return rc;
    resetSpacing(&js, first, last);
    if (int rc = justifyRun(&js, first, last, &paraEnd)) return rc;
    if (int rc = resizeLineMarks(first, paraEnd)) return rc;
  } else {
    paraEnd = last;
  }
  *line = fpTLLineEndsPara(paraEnd) ? paraEnd : nullptr;
  return 0;
}

}  // namespace

int fpTLJustifyFull(TLine** line, FPJustifyGlyphCallback glyphCallback, void* userData) {
  return justifyAligned(line, 'F', glyphCallback, userData);
}

int fpTLJustifyLeft(TLine** line, FPJustifyGlyphCallback glyphCallback, void* userData) {
  return justifyAligned(line, 'L', glyphCallback, userData);
}

int fpTLJustifyRight(TLine** line, FPJustifyGlyphCallback glyphCallback, void* userData) {
  return justifyAligned(line, 'R', glyphCallback, userData);
}

int fpTLJustifyCenter(TLine** line, FPJustifyGlyphCallback glyphCallback, void* userData) {
  return justifyAligned(line, 'C', glyphCallback, userData);
}

int fpTLJustify(TLine** line, int align, FPJustifyGlyphCallback glyphCallback, void* userData) {
  switch (align) {
    case 'F': return fpTLJustifyFull(line, glyphCallback, userData);
    case 'R': return fpTLJustifyRight(line, glyphCallback, userData);
    case 'C': return fpTLJustifyCenter(line, glyphCallback, userData);
    default: return fpTLJustifyLeft(line, glyphCallback, userData);
  }
}
