// Writing the chosen configuration back into the story: its lines matched
// one to one with story lines, their nodes set, hyphens inserted, and every
// character placed by the alignment.
#include <cmath>

#include "core/base/error_status.h"
#include "core/geometry/matrix.h"
#include "core/geometry/transform.h"
#include "doc/content/vis_list.h"
#include "doc/content/vis_props.h"
#include "edit/justify/justify_internal.h"
#include "edit/layout/galleys.h"
#include "edit/layout/layout_space_internal.h"
#include "edit/layout/line_edit.h"
#include "edit/layout/line_nodes_internal.h"
#include "edit/layout/lines.h"
#include "fonts/encoding/font_unicode.h"
#include "fonts/edit/font_edit_char.h"
#include "fonts/font/font.h"

namespace {

int unicodeOf(const VisObj* node) {
  const int code = static_cast<int>(fpVisText(node)->glyphs->entries[0].code);
  if (fpTLIsControlChar(node)) return code;
  return (code & 0xFFFF) == kTLSoftSpace ? kTLSoftSpace : fpFontCodeToUnicode(fpVisText(node)->font, code);
}

int codeOf(const VisObj* node) { return static_cast<int>(fpVisText(node)->glyphs->entries[0].code) & 0xFFFF; }

// The node's spacing back to what its source gave.
void restoreNodeSpacing(VisObj* node) {
  VisText* t = fpVisText(node);
  const int code = codeOf(node);
  const int unicode = unicodeOf(node);
  t->charSpacing = t->sourceCharSpacing;
  if (code == 32) {
    t->wordSpacing = unicode == 32 ? t->sourceWordSpacing : 0;
  } else if (code == kTLSoftSpace) {
    t->charSpacing = 0;
    t->wordSpacing = softSpaceWordSpacing(node, softSpaceWidth(node));
  } else if (unicode == 32 || fpFontIsSpaceCode(t->font, code))
    t->charSpacing += t->sourceWordSpacing;
}

// The spacing that moves the pen `v` page units along the node's baseline.
float spacingFor(const VisObj* node, float v) {
  const VisText* t = fpVisText(node);
  FPMatrix inverse;
  if (calcInverseMatrix(&inverse, &t->textMatrix) != 0) return 0;
  const float x = inverse.a * v, y = inverse.b * v;
  const float length = std::hypot(x, y);
  return (x < 0 ? -length : length) * t->fontSize;
}

bool isLineEnd(const VisObj* node) {
  const int c = fpTLControlCode(node);
  return c == kTLParaEnd || c == kTLParaMark || c == kTLForcedBreak;
}

void placeFull(const JLine& line, TLine* tline) {
  for (int32_t i = 0; i < tline->count; ++i) {
    VisObj* node = tline->nodes[i];
    VisText* t = fpVisText(node);
    if (i + 1 == tline->count || isLineEnd(node)) {
      t->charSpacing = t->wordSpacing = 0;
      continue;
    }
    const int code = codeOf(node);
    if (code == kTLSoftSpace) {
      t->charSpacing = 0;
      t->wordSpacing = softSpaceWordSpacing(node, softSpaceWidth(node) + line.spaceExtra);
    } else if (unicodeOf(node) == 32 && code == 32) {
      t->wordSpacing = spacingFor(node, line.spaceExtra);
      t->charSpacing = t->sourceCharSpacing;
    } else if (unicodeOf(node) == 32) {
      t->charSpacing = spacingFor(node, line.spaceExtra) + t->sourceCharSpacing;
    } else {
      t->wordSpacing = 0;
      t->charSpacing = spacingFor(node, line.charExtra) + t->sourceCharSpacing;
    }
  }
}

// The width of the line's text less its trailing blanks and line ends.
float visibleWidth(const JustifyState* js, const JLine& line) {
  float width = line.used;
  const JCWord& last = line.words.back();
  for (int32_t i = last.start + last.length - 1; !last.hyphen && i >= last.start; --i) {
    const JC& c = js->chars[i];
    if (c.code > 32 && c.code != kTLSoftSpace) break;
    width -= c.width;
  }
  return width;
}

// Spacing by alignment; the offset of the line's start from its left edge.
float setSpacing(JustifyState* js, JLine* line, TLine* tline, bool lastLine) {
  if (js->align == 'F' && !lastLine) {
    setJLineMeasured(js, line);
    placeFull(*line, tline);
    return line->indent;
  }
  for (int32_t i = 0; i < tline->count; ++i) {
    if (js->align == 'F' && codeOf(tline->nodes[i]) != kTLSoftSpace) {
      VisText* t = fpVisText(tline->nodes[i]);
      t->charSpacing = t->sourceCharSpacing;
      t->wordSpacing = 0;
    } else {
      restoreNodeSpacing(tline->nodes[i]);
    }
  }
  if (js->align == 'L' || js->align == 'F') return line->indent;
  const float room = line->measure - visibleWidth(js, *line);
  return line->indent + (js->align == 'C' ? room / 2 : room);
}

int insertHyphen(JustifyState* js, TLine* tline) {
  const VisObj* last = tline->nodes[tline->count - 1];
  FPFont* font = fpVisText(last)->font;
  int direct = 0;
  int ch = kHyphenCode;
  if (fpFontEditAddChar(font, kHyphenCode, 0, &direct) != 0) {
    ch = 0xAD;
    if (fpFontEditAddChar(font, 0xAD, 0, &direct) != 0 &&
        !(js->glyphCallback && js->glyphCallback(font, 0, js->userData) != 0 &&
          fpFontEditAddChar(font, kHyphenCode, 0, &direct) == 0))
      return trvSetError(kErrDoesNotExist, "No Hyphen character in font");
    if (direct == 0) ch = kHyphenCode;
  }
  trvClearError();
  const uint8_t modified = tline->modified, changed = tline->changed;
  VisObj* node = nullptr;
  if (int rc = fpTLAppendCharLike(tline, ch, last, &node)) return rc;
  if (int rc = fpVisSetIntProperty(tline->page->doc, node, "SoftHyphen", 1)) return rc;
  tline->modified = modified;
  tline->changed = changed;
  return 0;
}

// The line's nodes from its words' characters (added hyphens have none).
int setNodes(const JustifyState* js, const JLine& line, TLine* tline) {
  int32_t count = 0;
  for (const JCWord& w : line.words) count += w.length;
  if (int rc = tlLineReserve(tline, count)) return rc;
  tline->count = 0;
  for (const JCWord& w : line.words)
    for (int32_t i = w.start; i < w.start + w.length; ++i) tline->nodes[tline->count++] = js->chars[i].node;
  return 0;
}

// Places the line's characters from its left edge moved `offset` along the
// upright x axis, on `baseline`.
void shiftUpright(TLine* tline, float baseline, float offset) {
  FPRect box;
  const float left = tline->ownLimits ? tline->leftLimit : (fpGalleyGetUprightBox(tline->galley, &box) ? box.left : 0);
  FPPoint start = {left + offset, baseline};
  tlPointToPage(tline->page, &start);
  FPMatrix m = fpVisText(tline->nodes[0])->textMatrix;
  m.e = start.x;
  m.f = start.y;
  fpTLPlaceFrom(tline, 0, m);
  // The line's origin goes with it: a galley turned back measures its
  // lines' baselines from their origins again.
  tline->originX = start.x;
  tline->originY = start.y;
}

int fillTLine(JustifyState* js, JLine* line, TLine* tline, bool lastLine) {
  if (int rc = setNodes(js, *line, tline)) return rc;
  tline->baseline = line->baseline;
  if (line->hyphenated)
    if (int rc = insertHyphen(js, tline)) return rc;
  const float offset = setSpacing(js, line, tline, lastLine);
  shiftUpright(tline, line->baseline, offset);
  tline->size = fpTLLineMaxFontSize(tline);
  return 0;
}

struct LineSnapshot {
  std::vector<VisObj*> nodes;
  std::vector<FPPoint> starts;
};

LineSnapshot snapshotOf(const TLine* line) {
  LineSnapshot s;
  for (int32_t i = 0; i < line->count; ++i) {
    s.nodes.push_back(line->nodes[i]);
    const FPCharEntry& e = fpVisText(line->nodes[i])->glyphs->entries[0];
    s.starts.push_back({e.x0, e.y0});
  }
  return s;
}

bool lineMoved(const TLine* line, const LineSnapshot& before) {
  if (line->count == 0 || static_cast<size_t>(line->count) != before.nodes.size()) return true;
  for (int32_t i = 0; i < line->count; ++i) {
    VisObj* node = line->nodes[i];
    const FPCharEntry& e = fpVisText(node)->glyphs->entries[0];
    if (std::fabs(e.x0 - before.starts[i].x) > 0.01f || std::fabs(e.y0 - before.starts[i].y) > 0.01f) return true;
    if (node != before.nodes[i] && !(fpTLIsSoftHyphen(node) && fpTLIsSoftHyphen(before.nodes[i]))) return true;
  }
  return false;
}

// The run's story lines from `from` on that lie in `galley`, emptied and
// parked; the index after them.
size_t parkInGalley(const std::vector<TLine*>& run, size_t from, const TextGalley* galley) {
  size_t to = from;
  while (to < run.size() && run[to]->galley == galley) run[to++]->count = 0;
  if (to > from) fpGalleyMakeSpares(run[from], run[to - 1]);
  return to;
}

// A new empty line at the top of `galley`, which the configuration reaches
// from the galley before it; the text below it is marked for re-flow.
TLine* newTopLine(TextGalley* galley) {
  TLine* before = galley->firstLine ? galley->firstLine->prev : nullptr;
  if (!before || fpTLLineInsertAfter(before) != 0) return nullptr;
  TLine* line = before->next;
  fpTLLineMarkChanged(galley->firstLine);
  line->galley = galley;
  galley->firstLine = line;
  return line;
}

// The story line for configuration line `line` after `prev`: the run's
// next line when it lies in the line's galley, else a new one (surplus run
// lines of the galley left behind are parked).
TLine* storyLineFor(const JLine& line, const std::vector<TLine*>& run, size_t* r, TLine* prev) {
  if (*r < run.size() && run[*r]->galley == line.galley) return run[(*r)++];
  const TextGalley* before = prev ? prev->galley : run.front()->galley;
  if (before == line.galley) {
    TLine* after = prev ? prev : run.front()->prev;
    if (!after) return nullptr;
    return fpTLLineInsertAfter(after) == 0 ? after->next : nullptr;
  }
  *r = parkInGalley(run, *r, before);
  if (*r < run.size() && run[*r]->galley == line.galley) return run[(*r)++];
  return line.galley ? newTopLine(line.galley) : nullptr;
}

// Story lines for the configuration, one each, galley by galley: lines
// added where a galley needs more, surplus ones parked.
int fitTLinesToJLines(JustifyState* js, TLine* last, std::vector<TLine*>* story) {
  std::vector<TLine*> run;
  for (TLine* l = js->firstLine; l; l = l == last ? nullptr : l->next) run.push_back(l);
  size_t r = 0;
  TLine* prev = nullptr;
  for (const JLine& line : js->best) {
    TLine* tline = storyLineFor(line, run, &r, prev);
    if (!tline) return trvGetError() ? trvGetError() : trvSetError(kErrOutOfMemory, "fitTLinesToJLines");
    story->push_back(tline);
    prev = tline;
  }
  while (r < run.size()) r = parkInGalley(run, r, run[r]->galley);
  return 0;
}

void removeSoftHyphens(const std::vector<TLine*>& story) {
  for (TLine* line : story)
    for (int32_t i = 0; i < line->count; ++i)
      if (fpTLIsSoftHyphen(line->nodes[i])) fpPageUnlinkVis(line->page, line->nodes[i]);
}

bool endsWithBlank(TLine* line) {
  const int u = fpTLGetCharCodeAtPos(line, line->count - 1);
  return u <= 32 || u == kTLSoftSpace || u == '-' || u == 0xAD || fpTLIsControlChar(line->nodes[line->count - 1]);
}

}  // namespace

int addLineEndBlanks(TLine* first, TLine* last) {
  for (TLine* line = first; line && line != last; line = line->next) {
    if (line->count == 0 || endsWithBlank(line)) continue;
    VisObj* blank = nullptr;
    if (int rc = fpTLAppendCharLike(line, kTLSoftSpace, line->nodes[line->count - 1], &blank)) return rc;
    fpVisText(blank)->sourceCharSpacing = 0;
    fpVisText(blank)->sourceWordSpacing = 0;
  }
  return 0;
}

// Whether the line, set full, spaces its letters no wider than the
// paragraph's lines may. A run-on paragraph's last line left with one word
// by a re-flow would otherwise spread that word's letters across the
// measure (to be read as single letters); it is set as a last line.
bool fillsWithoutLetterSpacing(const JustifyState* js, JLine line) {
  constexpr float kSlack = 0.01f;
  return setJLineMeasured(js, &line) && line.charSqueeze <= js->maxCharSqueeze + kSlack;
}

int fillStoryLines(JustifyState* js, TLine* last, TLine** paraEnd) {
  std::vector<TLine*> story;
  for (TLine* l = js->firstLine; l; l = l == last ? nullptr : l->next) story.push_back(l);
  std::vector<LineSnapshot> snapshots;
  for (TLine* line : story) snapshots.push_back(snapshotOf(line));
  removeSoftHyphens(story);
  story.clear();
  if (int rc = fitTLinesToJLines(js, last, &story)) return rc;
  size_t lastWithWords = 0;
  for (size_t i = 0; i < js->best.size(); ++i)
    if (!js->best[i].words.empty()) lastWithWords = i;
  const bool lastSetFull = js->runsOn && fillsWithoutLetterSpacing(js, js->best[lastWithWords]);
  for (size_t i = 0; i < js->best.size(); ++i) {
    story[i]->count = 0;
    if (js->best[i].words.empty()) continue;
    if (int rc = fillTLine(js, &js->best[i], story[i], i == lastWithWords && !lastSetFull)) return rc;
  }
  for (size_t i = 0; i < story.size(); ++i) {
    if (i < snapshots.size() && !lineMoved(story[i], snapshots[i])) continue;
    story[i]->changed = story[i]->modified = 1;
    fpTLLineUpdateBox(story[i]);
    fpTLLineMarkForms(story[i]);
  }
  *paraEnd = story.back();
  return 0;
}
