#include "doc/content/text_show.h"

#include <cmath>
#include <cstddef>
#include <vector>

#include "core/objects/array.h"
#include "core/objects/char_string_alloc.h"
#include "core/base/error_status.h"
#include "core/parser/interp_stacks.h"
#include "core/objects/object_access.h"
#include "core/geometry/quad.h"
#include "core/geometry/quad_space.h"
#include "core/geometry/transform.h"
#include "doc/content/extgstate.h"
#include "doc/content/gstate_ops.h"
#include "doc/page/page_list.h"
#include "doc/content/path_paint.h"
#include "doc/content/text_layout.h"
#include "doc/content/text_state.h"
#include "fonts/cmap/cid_font.h"

namespace {

// Kerning between two strings of one TJ array lies strictly between these
// (thousandths of the text size); wider moves separate words.
constexpr float kKernLow = -38;
constexpr float kKernHigh = 400;

struct PlacedRun {
  FPCharString* codes = nullptr;  // with synthetic spaces; null for an empty string
  FPQuad quad = {};
  TextPen end = {};
};

int noFont() { return trvSetError(kErrNotReady, "No font for text"); }

// The codes of a string joined to the node before it: they are copied into
// the node's joined string, so a short string's are split here rather than
// into room of their own in the page's chain (most strings of a kerned TJ
// array are a glyph or two); a long string's are made there as usual.
class JoinedCodes {
 public:
  FPCharString* split(FPPage* page, FPFont* font, const FPSTRING* string) {
    if (string->length > kShortBytes) return fpFontStringToCodes(page->chain, font, string);
    auto* codes = reinterpret_cast<FPCharString*>(storage_);
    codes->count = fpFontStringFillCodes(font, string, codes->entries);
    return codes;
  }

 private:
  // A code takes one byte or more, so this many entries hold any string of
  // this many bytes.
  static constexpr uint32_t kShortBytes = 64;
  alignas(FPCharString) unsigned char storage_[offsetof(FPCharString, entries) + kShortBytes * sizeof(FPCharEntry)];
};

// The codes of `string` placed at the text position, with synthetic spaces.
// `scratch` holds the codes while the run's are in use.
int placeString(FPPage* page, const FPSTRING* string, JoinedCodes* scratch, PlacedRun* run) {
  FPFont* font = page->gstate.font;
  if (!font) return noFont();
  if (!string || string->length == 0) return 0;
  FPCharString* codes = scratch->split(page, font, string);
  if (!codes) return trvGetError() ? trvGetError() : trvSetError(kErrOutOfMemory, "Text codes");
  fpTextLayoutRun(page, &run->quad, codes, &run->end);
  run->codes = fpTextInsertSpaces(page, codes);
  return run->codes ? 0 : trvGetError();
}

// Widens the node by a run appended to it, in the page's upright space and
// along the text's own baseline, so that the union follows the text as it
// is read, also where it runs across the page's turn.
void extendNode(FPPage* page, VisText* text, const PlacedRun& run) {
  FPQuad quad = text->obj.quad, added = run.quad;
  if (page->quadSpace) {
    quadSpaceQuadToUpright(page->quadSpace, &quad);
    quadSpaceQuadToUpright(page->quadSpace, &added);
  }
  fpQuadMerge(&quad, &quad, &added);
  if (page->quadSpace) quadSpaceQuadToPage(page->quadSpace, &quad);
  text->obj.quad = text->runQuad = quad;
  fpQuadBBox(&text->obj.bbox, &quad);
  fpTextSetPen(&page->gstate, run.end);
}

void fillNode(FPPage* page, VisText* text, FPCharString* codes) {
  GState& gs = page->gstate;
  VisObj* node = &text->obj;
  int locked = 0;
  node->tag = *fpTagStackCurrent(page->doc, &locked);
  node->locked = static_cast<uint8_t>(locked);
  node->changeId = page->changeId;
  node->clipParent = gs.clipPath;
  text->glyphs = codes;
  text->font = gs.font;
  text->renderMode = gs.renderMode;
  fpvGStateNodeColours(&gs, &text->fill, &text->stroke);
  // In page units, as a path's: the text matrix does not scale strokes.
  text->lineWidth = gs.lineWidth * fpPathLineScale(&gs.ctm);
  text->lineJoin = gs.lineJoin;
  text->lineCap = gs.lineCap;
  text->miterLimit = gs.miterLimit;
  text->charSpacing = gs.charSpacing;
  text->wordSpacing = gs.wordSpacing;
  text->textMatrix = gs.renderMatrix;
  text->fontSize = gs.fontSize;
}

// The node a TJ array extends while its strings only kern: their characters
// gather here and become the node's string once, so that a long array costs
// one copy rather than one per string.
class MergedRun {
 public:
  bool extends(const FPPage* page) const { return node_ && &node_->obj == page->tail; }

  void start(FPPage* page) {
    node_ = page->tail->kind == kVisText ? fpVisText(page->tail) : nullptr;
    entries_.clear();
  }

  void add(FPPage* page, const PlacedRun& run) {
    if (entries_.empty()) entries_.assign(node_->glyphs->entries, node_->glyphs->entries + node_->glyphs->count);
    if (run.codes) entries_.insert(entries_.end(), run.codes->entries, run.codes->entries + run.codes->count);
    extendNode(page, node_, run);
  }

  int commit(FPPage* page) {
    if (!node_ || entries_.empty()) return 0;
    FPCharString* joined = fpCharStringDup(page->chain, entries_.data(), static_cast<int32_t>(entries_.size()));
    if (!joined) return trvGetError();
    node_->glyphs = joined;
    entries_.clear();
    return 0;
  }

 private:
  VisText* node_ = nullptr;
  std::vector<FPCharEntry> entries_;
};

float numberOf(const FPObj& element) { return fpObjToFloat(&element); }

bool isNumber(const FPObj& element) { return element.type == kObjInt || element.type == kObjReal; }

// Moves the text position by a TJ number; returns whether the following
// string may still join the node before (`merge` on entry).
bool moveByNumber(GState* gs, float n, bool first, bool merge) {
  FPPoint before = {gs->renderMatrix.e, gs->renderMatrix.f};
  const bool vertical = gs->font && gs->font->vertical;
  fpTextMovePen(gs, -double{n} * 0.001, vertical);
  if (!first && n > kKernLow && n < kKernHigh) merge = true;
  if (!merge) return false;
  FPPoint after;
  fpMatrixTransformXY(&after.x, &after.y, &gs->renderMatrix, vertical ? 0 : gs->charSpacing, vertical ? gs->charSpacing : 0);
  return std::hypot(after.x - before.x, after.y - before.y) <= 0.25f * gs->textHeight;
}

}  // namespace

int adjustText(FPPage* page, FPCharString* codes, int spaces) {
  GState& gs = page->gstate;
  PlacedRun run;
  fpTextLayoutRun(page, &run.quad, codes, &run.end);
  gs.textHeight = fpTextHeight(&gs, gs.font);
  run.codes = spaces ? fpTextInsertSpaces(page, codes) : codes;
  if (!run.codes) return trvGetError();
  if (run.codes->count == 0) return 0;
  VisObj* node = fpVisAlloc(page->chain, kVisText);
  if (!node) return trvGetError();
  if (int rc = fpVisSetExtGState(page, node)) return rc;
  VisText* text = fpVisText(node);
  fillNode(page, text, run.codes);
  text->textHeight = gs.textHeight;
  node->quad = text->runQuad = run.quad;
  fpQuadBBox(&node->bbox, &node->quad);
  fpPageAppendVisObject(page, node);
  fpTextSetPen(&gs, run.end);
  return 0;
}

int fpTextShow(const FPSTRING* string, FPPage* page, int spaces) {
  if (!string || string->length == 0) return 0;
  if (!page->gstate.font) return noFont();
  FPCharString* codes = fpFontStringToCodes(page->chain, page->gstate.font, string);
  if (!codes) return trvGetError() ? trvGetError() : trvSetError(kErrOutOfMemory, "Text codes");
  return adjustText(page, codes, spaces);
}

int fpTextAppendToLast(const FPSTRING* string, FPPage* page) {
  if (page->tail->kind != kVisText) return fpTextShow(string, page, 1);
  PlacedRun run;
  JoinedCodes scratch;
  if (int rc = placeString(page, string, &scratch, &run)) return rc;
  if (!run.codes) return 0;
  VisText* text = fpVisText(page->tail);
  FPCharString* joined = fpCharStringJoin(page, text->glyphs, run.codes);
  if (!joined) return trvGetError();
  text->glyphs = joined;
  extendNode(page, text, run);
  return 0;
}

int fpTextShowArray(FPPage* page, const FPArray* array) {
  MergedRun merged;
  JoinedCodes scratch;
  bool merge = false;
  bool shown = false;  // a node of this array is in the list
  int rc = 0;
  for (int32_t i = 0; rc == 0 && i < array->count; ++i) {
    const FPObj& element = array->elements[i];
    if (element.type == kObjString) {
      if (merge && merged.extends(page)) {
        PlacedRun run;
        rc = placeString(page, element.v.string, &scratch, &run);
        if (rc == 0 && run.codes) merged.add(page, run);
      } else {
        rc = merged.commit(page);
        const VisObj* before = page->tail;
        if (rc == 0) rc = fpTextShow(element.v.string, page, 1);
        if (rc == 0 && page->tail != before) {
          fpVisText(page->tail)->kernPlaced = shown ? 1 : 0;
          shown = true;
          merged.start(page);
        }
      }
      merge = false;
    } else if (isNumber(element)) {
      merge = moveByNumber(&page->gstate, numberOf(element), i == 0, merge);
    }
  }
  int committed = merged.commit(page);
  return rc ? rc : committed;
}
