#include <cmath>

#include "core/base/error_status.h"
#include "core/base/work_counter.h"
#include "core/geometry/quad.h"
#include "core/geometry/matrix.h"
#include "core/geometry/transform.h"
#include "core/objects/char_string_alloc.h"
#include "core/objects/char_string_ops.h"
#include "doc/colour/colour_families.h"
#include "doc/content/text_node.h"
#include "doc/content/vis_list.h"
#include "edit/text/text_runs.h"
#include "fonts/encoding/font_unicode.h"

namespace {

constexpr float kJoinGapPerSize = 0.057142857f;

bool near(float a, float b) { return std::fabs(a - b) <= 0.0001f; }

// The largest gap that still joins after a fragment of `size`.
float gapLimit(float size) { return size * kJoinGapPerSize * (size > 40 ? 0.8f : 1.0f); }

bool spaceAt(const VisText* text, int32_t index) {
  if (!text->glyphs || index < 0 || index >= text->glyphs->count) return false;
  return fpFontCodeIsSpace(text->font, static_cast<int>(text->glyphs->entries[index].code)) != 0;
}

bool samePaint(const VisObj* q, const VisObj* p) {
  const VisText* a = fpVisText(q);
  const VisText* b = fpVisText(p);
  if ((a->renderMode & kTextModeMask) != (b->renderMode & kTextModeMask)) return false;
  if (fpTextIsFilled(q) && fpColourDiffers(&a->fill, &b->fill)) return false;
  return !(fpTextIsStroked(q) && fpColourDiffers(&a->stroke, &b->stroke));
}

bool sameText(const VisText* a, const VisText* b) {
  return a->font == b->font && near(a->textHeight, b->textHeight) && near(a->charSpacing, b->charSpacing) &&
         near(a->wordSpacing, b->wordSpacing);
}

// Start-top x less end-top x of the node's quad: how far it runs backwards.
float backwardRun(const FPQuad& q) { return q.p[1].x - q.p[2].x; }

// The tolerance across the line: a quarter of q's height for a wide overlap of
// text running backwards, else half a point.
float levelTolerance(const FPQuad& a, const FPQuad& b, float gap, float size) {
  const bool overlapping = gap < 0 && std::fabs(gap) > size * kJoinGapPerSize && backwardRun(b) < gap;
  return overlapping ? (a.p[1].y - a.p[0].y) * 0.25f : 0.5f;
}

// How far p starts off q's baseline, in points: a run is drawn, written
// and made editable from its head's matrix, on which a fragment off that
// line would move.
constexpr float kBaselineTolerance = 0.01f;

bool onSameBaseline(const VisText* q, const VisText* p) {
  FPMatrix inverse;
  if (calcInverseMatrix(&inverse, &q->textMatrix) != 0) return false;
  float x = 0, y = 0;
  fpMatrixTransformXY(&x, &y, &inverse, p->textMatrix.e, p->textMatrix.f);
  return std::fabs(y) * std::hypot(q->textMatrix.c, q->textMatrix.d) <= kBaselineTolerance;
}

}  // namespace

// The quads are turned level by q's own angle, so p follows q along +x
// whatever the page's /Rotate: a turn only changes how the page is shown.
int textJoinGeometry(const VisObj* q, const VisObj* p, float* gap) {
  FPQuad merged;
  if (!fpQuadMerge(&merged, &q->quad, &p->quad)) return 0;
  FPQuad a = q->quad, b = p->quad;
  const double angle = fpQuadAngle(&a);
  fpQuadRotate(&a, -angle, 0, 0);
  fpQuadRotate(&b, -angle, 0, 0);
  *gap = b.p[1].x - a.p[2].x;
  return std::fabs(a.p[3].y - b.p[3].y) <= levelTolerance(a, b, *gap, fpVisText(q)->textHeight);
}

int textCanJoin(const VisObj* q, const VisObj* p) {
  const VisText* a = fpVisText(q);
  const VisText* b = fpVisText(p);
  // A run is drawn and made editable under its head's change id.
  if (q->changeId != p->changeId || !samePaint(q, p) || !sameText(a, b)) return 0;
  if (!a->glyphs || !b->glyphs || spaceAt(b, 0) || spaceAt(a, a->glyphs->count - 1)) return 0;
  float gap = 0;
  if (!onSameBaseline(a, b) || !textJoinGeometry(q, p, &gap)) return 0;
  return backwardRun(q->quad) <= gap && gap < gapLimit(a->textHeight);
}

int fpTextJoinRun(VisObj* head, FPPage* page) {
  int32_t total = 0;
  for (VisObj* f = head; f; f = fpVisText(f)->continuation) {
    fpVisText(f)->runOffset = static_cast<uint16_t>(total);
    total += fpVisText(f)->glyphs ? fpVisText(f)->glyphs->count : 0;
  }
  FPCharString* joined = fpCharStringAlloc(page->chain, total);
  if (!joined) return trvGetError();
  FPQuad quad = head->quad;
  for (VisObj* f = head; f; f = fpVisText(f)->continuation) {
    const FPCharString* glyphs = fpVisText(f)->glyphs;
    if (glyphs) fpCharStringCopyEntries(joined->entries + fpVisText(f)->runOffset, glyphs->entries, glyphs->count);
    if (f != head) fpQuadMerge(&quad, &quad, &f->quad);
  }
  VisText* text = fpVisText(head);
  text->runQuad = head->quad;
  text->glyphs = joined;
  head->quad = quad;
  fpQuadBBox(&head->bbox, &quad);
  return 0;
}

namespace {

struct OpenRun {
  VisObj* head = nullptr;
  VisObj* last = nullptr;
  FPQuad merged = {};
  int32_t glyphs = 0;
};

// Offsets into a run's glyphs are 16 bits: a run stops short of more.
constexpr int32_t kRunGlyphLimit = 0xFFFF;

int32_t glyphCount(const VisObj* node) {
  const FPCharString* glyphs = fpVisText(node)->glyphs;
  return glyphs ? glyphs->count : 0;
}

int closeRun(OpenRun* run, FPPage* page) {
  int rc = run->head && fpVisText(run->head)->continuation ? fpTextJoinRun(run->head, page) : 0;
  *run = OpenRun{};
  return rc;
}

}  // namespace

int fpPageJoinTextRuns(FPPage* page) {
  OpenRun run;
  for (VisObj* node = page->listHead.next; node;) {
    VisObj* next = node->next;
    trvWorkAdd(1);
    FPQuad merged;
    // A run joined before (at parse time) is kept as it is: joining it
    // again would copy its fragments' glyphs a second time.
    const bool joinable = node->kind == kVisText && !fpVisText(node)->continuation;
    if (joinable && run.last && run.glyphs + glyphCount(node) <= kRunGlyphLimit &&
        textCanJoin(run.last, node) && fpQuadMerge(&merged, &run.merged, &node->quad)) {
      fpVisText(run.last)->continuation = node;
      fpPageUnlinkVisOnly(page, node);
      run.last = node;
      run.merged = merged;
      run.glyphs += glyphCount(node);
    } else {
      if (int rc = closeRun(&run, page)) return rc;
      if (joinable) run = {node, node, node->quad, glyphCount(node)};
    }
    node = next;
  }
  return closeRun(&run, page);
}
