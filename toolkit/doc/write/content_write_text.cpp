// Text nodes as content: one BT ... ET for the nodes of a clip run, nodes
// that continue each other merged, each line of characters one TJ with the
// gaps the glyph widths and spacings do not give.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <cstdint>
#include <vector>

#include "core/base/work_counter.h"
#include "core/objects/char_string_ops.h"
#include "core/objects/char_string_alloc.h"
#include "core/objects/object_make.h"
#include "core/base/alloc.h"
#include "core/base/engine_settings.h"
#include "core/base/error_status.h"
#include "core/geometry/matrix.h"
#include "core/objects/object_compare.h"
#include "core/geometry/quad.h"
#include "core/geometry/transform.h"
#include "doc/write/content_write.h"
#include "doc/write/content_writer.h"
#include "doc/content/text_layout.h"
#include "doc/content/text_node.h"
#include "fonts/font/text_widths.h"
#include "doc/content/vis_changes.h"
#include "doc/content/vis_flags.h"
#include "doc/content/vis_list.h"
#include "fonts/cmap/cid_font.h"
#include "fonts/cmap/cmap.h"
#include "fonts/font/font.h"
#include "fonts/font/font_record.h"

namespace {

constexpr float kStateTolerance = 0.0001f;
constexpr double kLineAngleTolerance = 0.025;  // degrees
constexpr float kLineTolerance = 0.41f;
constexpr double kGapTolerance = 0.01;  // thousandths of a unit of text space
// Character positions are floats in page space: differences below a
// thousandth of a point are their rounding, not a gap.
constexpr double kPagePrecision = 0.001;

const FPCharString* glyphs(const VisObj* node) { return fpVisText(node)->glyphs; }

bool hasGlyphs(const VisObj* node) { return glyphs(node) && glyphs(node)->count > 0; }

bool startsDeleted(const VisObj* node) { return !hasGlyphs(node) || glyphs(node)->entries[0].code == kDeletedCharCode; }

bool writesNothing(const VisObj* node) {
  return startsDeleted(node) || fpTextBBoxIsUnset(&glyphs(node)->entries[0]) || fpVisIsControlText(node);
}

int modeOf(const VisText* text) { return text->renderMode & kTextModeMask; }

// Spacing as content gives it after "1 Tf": in units of the text matrix,
// which holds the font size.
float perSize(float spacing, float size) { return size == 0 ? spacing : spacing / size; }

bool inLine(const VisObj* a, const VisObj* b) {
  double angle = fpQuadAngle(&a->quad);
  if (std::fabs(angle - fpQuadAngle(&b->quad)) >= kLineAngleTolerance) return false;
  FPPoint p = a->quad.p[1], q = b->quad.p[1];
  fpPointRotate(&p, -angle, 0, 0);
  fpPointRotate(&q, -angle, 0, 0);
  return std::fabs(p.y - q.y) <= kLineTolerance;
}

bool sameColour(const FPColour& a, const FPColour& b) {
  if (a.space != b.space || a.count != b.count) return false;
  for (int i = 0; i < a.count && i < kColourMaxComponents; ++i) {
    if (a.comps[i] != b.comps[i]) return false;
  }
  return true;
}

bool continues(const VisObj* node, const VisObj* next) {
  if (!next || next->kind != kVisText || next->excluded || !hasGlyphs(next)) return false;
  if (startsDeleted(next) || fpTextBBoxIsUnset(&glyphs(next)->entries[0])) return false;
  const VisText* a = fpVisText(node);
  const VisText* b = fpVisText(next);
  int mode = modeOf(a);
  if (b->clipRunId != a->clipRunId || next->changeId != node->changeId || next->locked != node->locked) return false;
  if (!fpObjEqual(&node->tag, &next->tag) || b->font != a->font || modeOf(b) != mode || mode > 1) return false;
  if (std::fabs(a->baselineShift - b->baselineShift) >= kStateTolerance) return false;
  if (std::fabs(a->textHeight - b->textHeight) >= kStateTolerance) return false;
  if (!sameColour(mode == 0 ? a->fill : a->stroke, mode == 0 ? b->fill : b->stroke)) return false;
  return inLine(node, next);
}

// Merges the following nodes that continue `node` into it: their
// characters are appended and their boxes united, and they leave the list.
// The characters are joined once for the whole line, not once per node, so
// a line of many pieces costs its length, not its length squared.
int mergeFollowing(FPPage* page, VisObj* node, const VisObj* end) {
  VisText* text = fpVisText(node);
  std::vector<VisObj*> joining;
  int64_t count = text->glyphs ? text->glyphs->count : 0;
  for (VisObj* next = node->next; next != end && continues(node, next); next = next->next) {
    fpQuadMerge(&node->quad, &node->quad, &next->quad);
    fpQuadMerge(&text->runQuad, &text->runQuad, &fpVisText(next)->runQuad);
    fpQuadBBox(&node->bbox, &node->quad);
    joining.push_back(next);
    count += glyphs(next)->count;
  }
  trvWorkAdd(joining.size());
  if (joining.empty()) return 0;
  if (count > INT32_MAX) return trvSetError(kErrLimitCheck, "Text line of %lld characters", static_cast<long long>(count));
  FPCharString* joined = fpCharStringAlloc(page->chain, static_cast<int32_t>(count));
  if (!joined) return trvGetError();
  int32_t at = 0;
  auto append = [&](const FPCharString* part) {
    fpCharStringCopyEntries(joined->entries + at, part->entries, part->count);
    at += part->count;
  };
  if (text->glyphs) append(text->glyphs);
  for (VisObj* next : joining) append(glyphs(next));
  text->glyphs = joined;
  for (VisObj* next : joining) fpPageUnlinkVis(page, next);
  return 0;
}

bool usesWordSpacing(const FPFont* font, const FPCharString* chars) {
  for (int32_t i = 0; i + 1 < chars->count; ++i) {
    if (fpFontCodeTakesWordSpacing(font, chars->entries[i].code)) return true;
  }
  return false;
}

int strokeAndFill(ContentWriter* w, VisObj* node) {
  VisText* text = fpVisText(node);
  if (fpTextIsFilled(node)) {
    if (int rc = cwFillColour(w, &text->fill)) return rc;
  }
  if (!fpTextIsStroked(node)) return 0;
  if (int rc = cwStrokeColour(w, &text->stroke)) return rc;
  cwLineStyle(w, text->lineJoin, text->lineCap, text->lineWidth);
  return 0;
}

int textState(ContentWriter* w, VisObj* node, bool wordSpacing) {
  VisText* text = fpVisText(node);
  ContentWriterState& s = w->state;
  if (text->font != s.font) {
    FPName* name = cwFontName(w, text->font);
    if (!name) return trvGetError();
    s.font = text->font;
    cwText(w, "\n");
    cwName(w, name->text);
    cwText(w, " 1 Tf");
  }
  float tc = perSize(text->charSpacing, text->fontSize);
  if (std::fabs(tc - s.charSpacing) >= kStateTolerance) {
    s.charSpacing = tc;
    cwText(w, "\n");
    cwNumber(w, tc, 5);
    cwText(w, " Tc");
  }
  float tw = perSize(text->wordSpacing, text->fontSize);
  if (wordSpacing && std::fabs(tw - s.wordSpacing) >= kStateTolerance) {
    s.wordSpacing = tw;
    cwText(w, "\n");
    cwNumber(w, tw, 5);
    cwText(w, " Tw");
  }
  int mode = modeOf(text);
  int invisible = text->textFlags & kTextInvisible;
  if (mode != s.renderMode || invisible != s.invisible) {
    s.renderMode = mode;
    s.invisible = invisible;
    cwText(w, "\n");
    cwInteger(w, invisible ? 3 : mode);
    cwText(w, " Tr");
  }
  return 0;
}

// The text matrix with the node's baseline shift applied to its origin.
FPMatrix shiftedMatrix(const VisText* text) {
  FPMatrix m = text->textMatrix;
  if (std::fabs(text->baselineShift) >= kStateTolerance) {
    double angle = -fpMatrixAngle(&m);
    m.e += static_cast<float>(std::sin(angle)) * text->baselineShift;
    m.f += static_cast<float>(std::cos(angle)) * text->baselineShift;
  }
  return m;
}

// The TJ array's elements: strings of characters and, between them, the
// gaps the spacings do not give. Strings are heap records the caller frees.
struct TJElements {
  std::vector<FPObj> elements;
  ~TJElements() {
    for (const FPObj& element : elements) {
      if (element.type == kObjString) std::free(element.v.string);
    }
  }
};

int addRun(TJElements* tj, FPFont* font, const FPCharEntry* first, int32_t count) {
  FPSTRING* string = fpCharStringToFPString(count, font, first);
  if (!string) return trvGetError();
  FPObj element = fpObjMakeString(string);
  tj->elements.push_back(element);
  return 0;
}

int buildTJ(ContentWriter* w, const VisText* text, const FPMatrix& m, const FPCharString* chars, TJElements* tj) {
  FPMatrix inverse;
  if (calcInverseMatrix(&inverse, &m) != 0) inverse = {1, 0, 0, 1, -m.e, -m.f};
  const float tc = w->state.charSpacing, tw = w->state.wordSpacing;
  const double scale = std::hypot(double{m.a}, double{m.b});
  const double tolerance = scale > 0 ? std::max(kGapTolerance, kPagePrecision * 1000 / scale) : kGapTolerance;
  int32_t runStart = 0;
  for (int32_t i = 0; i + 1 < chars->count; ++i) {
    const FPCharEntry& here = chars->entries[i];
    const FPCharEntry& next = chars->entries[i + 1];
    float endX, endY, startX, startY;
    fpMatrixTransformXY(&endX, &endY, &inverse, here.x1, here.y1);
    fpMatrixTransformXY(&startX, &startY, &inverse, next.x0, next.y0);
    double gap = (double{startX} - endX) * 1000;
    double expected = double{tc} * 1000 + (fpFontCodeTakesWordSpacing(text->font, here.code) ? double{tw} * 1000 : 0);
    if (std::fabs(gap - expected) < tolerance) continue;
    if (int rc = addRun(tj, text->font, chars->entries + runStart, i + 1 - runStart)) return rc;
    runStart = i + 1;
    if (std::fabs(expected - gap) >= kStateTolerance) {
      // Thousandths of a thousandth are noise of the stored positions.
      tj->elements.push_back(fpObjMakeReal(static_cast<float>(std::round((expected - gap) * 1000) / 1000)));
    }
  }
  return addRun(tj, text->font, chars->entries + runStart, chars->count - runStart);
}

// The array as the object writer would give it, written directly: one TJ
// per line of text makes the object writer's set-up cost more than the
// writing.
int writeTJ(ContentWriter* w, const VisText* text, const FPMatrix& m, const FPCharString* chars) {
  TJElements tj;
  if (int rc = buildTJ(w, text, m, chars, &tj)) return rc;
  cwText(w, "\n[");
  for (std::size_t i = 0; i < tj.elements.size(); ++i) {
    if (i) cwText(w, " ");
    const FPObj& element = tj.elements[i];
    if (element.type == kObjString) {
      cwString(w, element.v.string);
    } else {
      cwNumber(w, element.v.real, 3);
    }
  }
  cwText(w, "] TJ");
  return 0;
}

struct TextObject {
  bool opened = false;
  bool locked = false;
};

int writeNode(ContentWriter* w, VisObj* node, TextObject* object) {
  VisText* text = fpVisText(node);
  FPCharString* chars = fpTextCopyChars(node);
  if (!chars) return trvGetError() ? trvGetError() : trvSetError(kErrOutOfMemory, "text characters");
  bool wordSpacing = usesWordSpacing(text->font, chars);
  int rc = fpWriterExtGState(w, node);
  if (rc == 0) rc = strokeAndFill(w, node);
  if (rc == 0 && !object->opened) {
    object->opened = true;
    object->locked = node->locked;
    if (object->locked) cwLockBegin(w);
    cwText(w, "\nBT");
  }
  if (rc == 0 && node->changeId != w->page->changeId) {
    cwFlush(w);
    rc = fpPageWriteChangeIdTag(w->page, node->changeId, w->file);
  }
  if (rc == 0) rc = textState(w, node, wordSpacing);
  FPMatrix m = shiftedMatrix(text);
  if (rc == 0) {
    cwMatrix(w, &m, "Tm");
    rc = writeTJ(w, text, m, chars);
  }
  std::free(chars);
  return rc;
}

int codeBytes(const FPFont* font, int code) {
  if (code > 0xFF) return 2;
  if (!font || !(font->kind & kFontCIDKeyed)) return 1;
  if (font->encodingCMap) return cmapCodeLength(font->encodingCMap, code) == 1 ? 1 : 2;
  return fpFontTwoByteCodesWithoutCMap(font) ? 2 : 1;
}

}  // namespace

FPSTRING* fpCharStringToFPString(int32_t count, FPFont* font, const FPCharEntry* chars) {
  std::vector<uint8_t> bytes;
  bool twoBytes = false;
  for (int32_t i = 0; i < count; ++i) {
    if (fpTextBBoxIsUnset(&chars[i])) continue;
    int code = chars[i].code;
    if (codeBytes(font, code) == 2) {
      twoBytes = true;
      bytes.push_back(static_cast<uint8_t>(code >> 8));
    }
    bytes.push_back(static_cast<uint8_t>(code & 0xFF));
  }
  const std::size_t size = offsetof(FPSTRING, bytes) + bytes.size() + 1;
  auto* string = static_cast<FPSTRING*>(trvMalloc(size, "fpCharStringToFPString"));
  if (!string) return nullptr;
  string->isHex = twoBytes ? 1 : 0;
  string->length = static_cast<uint32_t>(bytes.size());
  if (!bytes.empty()) std::memcpy(string->bytes, bytes.data(), bytes.size());
  return string;
}

int fpWriterText(ContentWriter* w, VisObj* node, const VisObj* end, VisObj** last) {
  *last = node;
  if (startsDeleted(node)) return 0;
  const bool merge = !(w->doc->writing && !fpGetIntermediateSave());
  const uint8_t runId = fpVisText(node)->clipRunId;
  TextObject object;
  int rc = 0;
  for (VisObj* n = node; n; n = n->next) {
    if (!writesNothing(n)) {
      if (merge) rc = mergeFollowing(w->page, n, end);
      if (rc == 0) rc = writeNode(w, n, &object);
      if (rc) break;
    }
    *last = n;
    const VisObj* next = n->next;
    if (!next || next == end || next->kind != kVisText || next->excluded || fpVisText(next)->clipRunId != runId) break;
  }
  if (object.opened) {
    cwText(w, "\nET");
    if (object.locked) cwLockEnd(w);
  }
  return rc;
}
