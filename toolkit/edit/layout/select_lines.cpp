/*
 * Walks a selection by character, line or paragraph, handing each to a visitor until one returns
 * non-zero, and lays the selected lines out again. lineSpan turns the two ends into a first and a
 * last line for these walks. Setting a limit uses them in turn: the old limits are recorded and
 * the new one set on each line, then the glyphs are placed, and only then are the boxes renewed.
 */
#include "core/objects/object.h"
#include "doc/content/text_layout.h"
#include "doc/content/vis_props.h"
#include "edit/layout/layout_undo.h"
#include "edit/layout/lines.h"
#include "edit/layout/paragraphs.h"
#include "edit/layout/select_internal.h"
#include "edit/layout/select_lines.h"

namespace {

// Where `node` stands now: looked for first on its line, then in the story.
bool refind(TLine* line, const VisObj* node, TLine** outLine, int32_t* outIndex) {
  for (int32_t i = 0; i < line->count; ++i)
    if (line->nodes[i] == node) {
      *outLine = line;
      *outIndex = i;
      return true;
    }
  TLPos p;
  if (!tlFindPos(line, node, &p)) return false;
  *outLine = p.line;
  *outIndex = p.index;
  return true;
}

// The lines from the selection's start line to its end line.
bool lineSpan(TLSelect* selection, TLine** first, TLine** last) {
  TLPos start, end;
  if (!selection || !tlFindPos(selection->line, selection->start, &start) ||
      !tlFindPos(selection->line, selection->end, &end))
    return false;
  // Pointing the record at the start's own line lets the next lookup of the start succeed on the
  // first line it tries.
  selection->line = start.line;
  *first = start.line;
  *last = end.line;
  return true;
}

}  // namespace

int fpTLSelectForEachCharTo(TLSelect* selection, TLCharVisit visit, void* user) {
  TLine* line = nullptr;
  int32_t index = 0;
  if (!fpTLSelectGetStart(selection, &line, &index)) return 0;
  while (true) {
    VisObj* node = line->nodes[index];
    if (int rc = visit(node, line, user)) return rc;
    // The visitor may have moved the character to another line or index, so its place is looked up
    // again before stepping on. If the story no longer holds it, the walk ends with 0.
    if (node == selection->end || !refind(line, node, &line, &index) || !fpTLNextPos(&line, &index, line, index))
      return 0;
  }
}

// Lines without characters are visited too. The next line is read after the visit, so a visitor
// must leave its line linked in the story.
int fpTLSelectForEachLine(TLSelect* selection, TLLineVisit visit, void* user) {
  TLine* first = nullptr;
  TLine* last = nullptr;
  if (!lineSpan(selection, &first, &last)) return 0;
  for (TLine* l = first; l; l = l->next) {
    if (int rc = visit(l, user)) return rc;
    if (l == last) break;
  }
  return 0;
}

namespace {

// The paragraph mark must carry a dictionary of its own; a mark without one does not count.
bool hasParaDict(TLine* line) {
  if (!fpTLLineEndsParaMark(line)) return false;
  FPObj* props = fpVisGetPropsObj(line->nodes[line->count - 1]);
  return props && props->type == kObjDict;
}

}  // namespace

int fpTLSelectForEachPara(TLSelect* selection, TLLineVisit visit, void* user) {
  TLine* first = nullptr;
  TLine* last = nullptr;
  if (!lineSpan(selection, &first, &last)) return 0;
  while (last->next && !fpTLLineEndsParaMark(last)) last = last->next;
  for (TLine* l = fpTLParaFirstLine(first); l; l = l->next) {
    if (hasParaDict(l))
      if (int rc = visit(l, user)) return rc;
    if (l == last) break;
  }
  return 0;
}

namespace {

// Where the line's characters start: its origin, in its first character's
// matrix.
FPMatrix lineStart(TLine* line) {
  FPMatrix m = fpVisText(line->nodes[0])->textMatrix;
  m.e = line->originX;
  m.f = line->originY;
  return m;
}

// The matrix where the character ends.
FPMatrix endOf(VisObj* node) {
  // A copy, so moving it past the glyphs leaves the character's own matrix as it is.
  FPMatrix m = fpVisText(node)->textMatrix;
  fpTextPlaceGlyphs(node, &m);
  return m;
}

}  // namespace

// Places the glyphs from the selection's start to the end of its last line, past the selected end
// if need be. Returns that last line, or null when an end is not found; the matrix, if asked for,
// is where the last line with characters ends.
TLine* fpTLSelectPlaceGlyphs(TLSelect* selection, FPMatrix* matrix) {
  TLine* first = nullptr;
  TLine* last = nullptr;
  TLine* line = nullptr;
  int32_t index = 0;
  if (!lineSpan(selection, &first, &last) || !fpTLSelectGetStart(selection, &line, &index)) return nullptr;
  for (TLine* l = first; l; l = l->next) {
    if (l->count > 0) {
      const int32_t from = l == first ? index : 0;
      // On the first line, text before the selection stays and placing goes on from where it ends;
      // other lines begin at their origin.
      fpTLPlaceFrom(l, from, from > 0 ? endOf(l->nodes[from - 1]) : lineStart(l));
      if (matrix) *matrix = endOf(l->nodes[l->count - 1]);
    }
    if (l == last) break;
  }
  return last;
}

void fpTLSelectRelayout(TLSelect* selection) {
  if (!fpTLSelectPlaceGlyphs(selection, nullptr)) return;
  fpTLSelectForEachLine(
      selection,
      [](TLine* line, void*) {
        // The box is taken from the glyphs, so it is renewed after they have been placed.
        fpTLLineUpdateBox(line);
        line->modified = line->changed = 1;
        return 0;
      },
      nullptr);
}

namespace {

struct Limit {
  float x;
  bool left;
};

int setLimit(TLine* line, void* user) {
  const auto* limit = static_cast<Limit*>(user);
  // The old limits must be recorded before they are overwritten; an error stops the walk with this
  // line unchanged.
  if (int rc = fpTLRecordLineLimits(line)) return rc;
  (limit->left ? line->leftLimit : line->rightLimit) = limit->x;
  line->ownLimits = 1;
  line->modified = line->changed = 1;
  return 0;
}

}  // namespace

void fpTLSelectSetLeftLimit(TLSelect* selection, float x) {
  Limit limit = {x, true};
  fpTLSelectForEachLine(selection, setLimit, &limit);
  fpTLSelectRelayout(selection);
}

// The limit is set on the selected lines first, and the relayout then places their glyphs and
// marks them changed.
void fpTLSelectSetRightLimit(TLSelect* selection, float x) {
  Limit limit = {x, false};
  fpTLSelectForEachLine(selection, setLimit, &limit);
  fpTLSelectRelayout(selection);
}
