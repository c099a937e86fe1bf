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
#include "fonts/cmap/cid_vertical.h"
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
constexpr double kTJNoise = 0.003;  // thousandths of a unit of text space
constexpr int kSpacingPlaces = 5;   // of Tc and Tw, in units of the written matrix at scale 1

const FPCharString* glyphs(const VisObj* node) { return fpVisText(node)->glyphs; }

bool hasGlyphs(const VisObj* node) { return glyphs(node) && glyphs(node)->count > 0; }

bool startsDeleted(const VisObj* node) { return !hasGlyphs(node) || glyphs(node)->entries[0].code == kDeletedCharCode; }


int modeOf(const VisText* text) { return text->renderMode & kTextModeMask; }

// Spacing as content gives it after "1 Tf": in units of the text matrix,
// which holds the font size.
float perSize(float spacing, float size) { return size == 0 ? spacing : spacing / size; }

// Whether `m` maps text space onto a line, within float rounding.
bool flattens(const FPMatrix& m) {
  const double ad = double{m.a} * m.d, bc = double{m.b} * m.c;
  return std::fabs(ad - bc) <= 1e-6 * (std::fabs(ad) + std::fabs(bc));
}

// Character places in the text space of a matrix.
struct TextSpace {
  FPMatrix matrix;
  FPMatrix inverse;
  // The matrix flattens text space onto a line, where a glyph's height
  // cannot be told from its advance: no gap is measured, the spacings
  // alone place the glyphs.
  bool singular;
  double tolerance;  // thousandths of a unit that are the places' own rounding

  explicit TextSpace(const FPMatrix& m) : matrix(m), singular(flattens(m) || calcInverseMatrix(&inverse, &m) != 0) {
    const double scale = std::hypot(double{m.a}, double{m.b});
    tolerance = scale > 0 ? std::max(kGapTolerance, kPagePrecision * 1000 / scale) : kGapTolerance;
  }

  // The gap from `from` to `to` along the baseline, in text space units;
  // `fallback` under a singular matrix.
  double gap(const FPPoint& from, const FPPoint& to, double fallback) const {
    if (singular) return fallback;
    float fromX, fromY, toX, toY;
    fpMatrixTransformXY(&fromX, &fromY, &inverse, from.x, from.y);
    fpMatrixTransformXY(&toX, &toY, &inverse, to.x, to.y);
    return double{toX} - fromX;
  }

  // The gap between two places on one baseline, measured along it: the
  // inverse of a nearly flattening matrix would magnify the places' float
  // rounding across the baseline into a gap along it.
  double gapOnBaseline(const FPPoint& from, const FPPoint& to, double fallback) const {
    const double a = matrix.a, b = matrix.b;
    if (singular || a * a + b * b == 0) return fallback;
    return ((double{to.x} - from.x) * a + (double{to.y} - from.y) * b) / (a * a + b * b);
  }

  // The same down the page for a vertical font: from the pen after `here`
  // (its vertical origin moved by its advance) to the pen at `next`.
  double verticalGap(const FPCharEntry& here, const FPCharEntry& next, FPFont* font, double fallback) const {
    if (singular) return fallback;
    float hereX, hereY, nextX, nextY;
    fpMatrixTransformXY(&hereX, &hereY, &inverse, here.x0, here.y0);
    fpMatrixTransformXY(&nextX, &nextY, &inverse, next.x0, next.y0);
    const FPVerticalMetrics a = fpFontVerticalMetrics(font, here.code), b = fpFontVerticalMetrics(font, next.code);
    const double scale = font->fontMatrix.d;
    return (nextY + scale * b.vy) - (hereY + scale * a.vy) - scale * a.w1;
  }

  // What the gap from `here` to `next` falls short of the one the spacings
  // (in text space units) give, in thousandths: the TJ number between them.
  // From `here`'s end, which a reader rounded from the pen `next` starts at
  // when one string follows another; or `fromStart`, from its start less
  // its advance: along a line those gaps add up to the distance from its
  // first glyph, where gaps from each end would add up each end's own float
  // rounding (hundredths of a point over 20,000 kerned glyphs).
  double shortfall(const FPCharEntry& here, const FPCharEntry& next, FPFont* font, float tc, float tw,
                   bool fromStart) const {
    const double expected = double{tc} + (fpFontCodeTakesWordSpacing(font, here.code) ? double{tw} : 0);
    if (font && font->vertical) return (expected - verticalGap(here, next, font, expected)) * 1000;
    if (!fromStart) return (expected - gapOnBaseline({here.x1, here.y1}, {next.x0, next.y0}, expected)) * 1000;
    const double advance = double{font ? font->fontMatrix.a : 0.001f} * fpFontCharWidthOrDefault(font, here.code);
    const double found = gapOnBaseline({here.x0, here.y0}, {next.x0, next.y0}, expected + advance) - advance;
    return (expected - found) * 1000;
  }
};

// The node's last character with a place of its own, or null.
const FPCharEntry* lastPlaced(const VisObj* node) {
  const FPCharString* chars = glyphs(node);
  for (int32_t i = chars ? chars->count - 1 : -1; i >= 0; --i) {
    if (!fpTextBBoxIsUnset(&chars->entries[i])) return &chars->entries[i];
  }
  return nullptr;
}

// Whether the next node's place follows from the node's end: its
// characters start where the node's end, as the spacings place them, or a
// number of the TJ array that showed both moved them there. Merged, they
// are placed by the widths of the characters before them, which a reader
// with other widths than ours would otherwise take for places given by
// their own text matrix.
bool placedAfter(const VisObj* node, const VisObj* next) {
  if (fpVisText(next)->kernPlaced) return true;
  const FPCharEntry* last = lastPlaced(node);
  if (!last) return false;
  const VisText* text = fpVisText(node);
  const TextSpace space(text->textMatrix);
  const float tc = perSize(text->charSpacing, text->fontSize), tw = perSize(text->wordSpacing, text->fontSize);
  return std::fabs(space.shortfall(*last, glyphs(next)->entries[0], text->font, tc, tw, false)) < space.tolerance;
}

bool inLine(const VisObj* a, const VisObj* b) {
  double angle = fpQuadAngle(&a->quad);
  if (std::fabs(angle - fpQuadAngle(&b->quad)) >= kLineAngleTolerance) return false;
  FPPoint p = a->quad.p[1], q = b->quad.p[1];
  fpPointRotate(&p, -angle, 0, 0);
  fpPointRotate(&q, -angle, 0, 0);
  return std::fabs(p.y - q.y) <= kLineTolerance;
}

// Merged characters are drawn with the first node's matrix, on its
// baseline: the next node must have the same scale and turn and start on
// that baseline, or its characters would move and change their width.
bool onBaseline(const VisText* a, const VisText* b) {
  const FPMatrix &m = a->textMatrix, &n = b->textMatrix;
  if (std::fabs(m.a - n.a) >= kStateTolerance || std::fabs(m.b - n.b) >= kStateTolerance ||
      std::fabs(m.c - n.c) >= kStateTolerance || std::fabs(m.d - n.d) >= kStateTolerance)
    return false;
  FPMatrix inverse;
  if (calcInverseMatrix(&inverse, &m) != 0) return false;
  float x, y;
  fpMatrixTransformXY(&x, &y, &inverse, n.e, n.f);
  return std::fabs(y) * std::hypot(m.c, m.d) < kPagePrecision;
}

bool sameColour(const FPColour& a, const FPColour& b) {
  if (a.space != b.space || a.count != b.count) return false;
  for (int i = 0; i < a.count && i < kColourMaxComponents; ++i) {
    if (a.comps[i] != b.comps[i]) return false;
  }
  return true;
}

// Whether `next` continues the line that `node` begins and `last` (node
// or one joining it) ends.
bool continues(const VisObj* node, const VisObj* last, const VisObj* next) {
  if (!next || next->kind != kVisText || next->excluded || !hasGlyphs(next)) return false;
  if (startsDeleted(next) || fpTextBBoxIsUnset(&glyphs(next)->entries[0])) return false;
  const VisText* a = fpVisText(node);
  const VisText* b = fpVisText(next);
  int mode = modeOf(a);
  if (b->clipRunId != a->clipRunId || next->changeId != node->changeId || next->locked != node->locked) return false;
  // A text node's tag holds the editor's own properties (a soft hyphen's
  // mark), which are not written: it does not keep characters apart. Its
  // decorations are drawn from its characters as they stand: joined, they
  // would be drawn otherwise than they are written.
  if (b->font != a->font || modeOf(b) != mode || mode > 1 || a->editRecord || b->editRecord) return false;
  if (std::fabs(a->baselineShift - b->baselineShift) >= kStateTolerance) return false;
  if (std::fabs(a->textHeight - b->textHeight) >= kStateTolerance) return false;
  if (!sameColour(mode == 0 ? a->fill : a->stroke, mode == 0 ? b->fill : b->stroke)) return false;
  return inLine(node, next) && onBaseline(a, b) && placedAfter(last, next);
}

// The following nodes that continue `node`, and a copy of `node` that
// carries their characters after its own and their boxes united, so that
// they are written as one piece while the list stays as it stands (the
// editing engine's lines and undo records name its nodes one by one). The
// characters are joined once for the whole line, not once per node, so a
// line of many pieces costs its length, not its length squared. The
// joined string is the caller's to free.
int joinFollowing(VisObj* node, const VisObj* end, VisText* joined, std::vector<VisObj*>* joining) {
  *joined = *fpVisText(node);
  int64_t count = joined->glyphs ? joined->glyphs->count : 0;
  // Characters that write nothing (an editor's soft spaces and paragraph
  // ends) stay where they are between the ones joined.
  auto following = [end](VisObj* n) {
    while (n && n != end && n->kind == kVisText && cwTextWritesNothing(n)) n = n->next;
    return n;
  };
  for (VisObj* next = following(node->next); next != end && continues(node, joining->empty() ? node : joining->back(), next);
       next = following(next->next)) {
    fpQuadMerge(&joined->obj.quad, &joined->obj.quad, &next->quad);
    fpQuadMerge(&joined->runQuad, &joined->runQuad, &fpVisText(next)->runQuad);
    fpQuadBBox(&joined->obj.bbox, &joined->obj.quad);
    joining->push_back(next);
    count += glyphs(next)->count;
  }
  trvWorkAdd(joining->size());
  if (joining->empty()) return 0;
  if (count > INT32_MAX) return trvSetError(kErrLimitCheck, "Text line of %lld characters", static_cast<long long>(count));
  FPCharString* chars = fpCharStringAlloc(nullptr, static_cast<int32_t>(count));
  if (!chars) return trvGetError();
  int32_t at = 0;
  auto append = [&](const FPCharString* part) {
    fpCharStringCopyEntries(chars->entries + at, part->entries, part->count);
    at += part->count;
  };
  if (joined->glyphs) append(joined->glyphs);
  for (VisObj* next : *joining) append(glyphs(next));
  joined->glyphs = chars;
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
  cwMiterLimit(w, text->miterLimit);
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
  // The spacings in force are those read back from the text written. Their
  // rounding adds up glyph by glyph, as far as the matrix scales it.
  const int places = cwPlacesUnder(kSpacingPlaces, std::hypot(text->textMatrix.a, text->textMatrix.b));
  float tc = perSize(text->charSpacing, text->fontSize);
  if (std::fabs(tc - s.charSpacing) >= kStateTolerance) {
    s.charSpacing = static_cast<float>(cwAsWritten(tc, places));
    cwText(w, "\n");
    cwNumber(w, tc, places);
    cwText(w, " Tc");
  }
  float tw = perSize(text->wordSpacing, text->fontSize);
  if (wordSpacing && std::fabs(tw - s.wordSpacing) >= kStateTolerance) {
    s.wordSpacing = static_cast<float>(cwAsWritten(tw, places));
    cwText(w, "\n");
    cwNumber(w, tw, places);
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

// Text whose matrix takes every glyph to one point draws nothing. At a
// point no page reaches (0 0 0 0 1e38 -1e38 Tm) no reader finds its text
// either, and it is not written: its numbers would only be copied for
// other readers to stumble on. Text at a point on a page (a font size of
// 0) is read by other readers and is written as it stands, and so is text
// that clips (modes 4 to 7), as leaving it out would change the clip.
constexpr float kNoPageReach = 1e7f;

bool drawsWhereNoPageReaches(const VisText* text) {
  if (modeOf(text) > 3) return false;
  const FPMatrix m = cwMatrixAsWritten(text->textMatrix);
  if (m.a != 0 || m.b != 0 || m.c != 0 || m.d != 0) return false;
  return !(std::fabs(m.e) < kNoPageReach && std::fabs(m.f) < kNoPageReach);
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

// A one-byte code that the Encoding CMap takes for the first byte of a
// two-byte one, where a zero byte cannot lead it either: it was read as the
// lone last byte of a string, and reads back so only there.
bool endsString(const FPFont* font, uint32_t code) {
  const CMap* cmap = font && (font->kind & kFontCIDKeyed) ? font->encodingCMap : nullptr;
  return cmap && code <= 0xFF && cmapCodeLength(cmap, code) == 2 && cmapCodeLength(cmap, 0) != 2;
}

// The bytes a code is written in: the codespace range of the Encoding CMap
// that holds it, else as many as its value needs, else by the font's kind.
int codeBytes(const FPFont* font, uint32_t code) {
  const bool cidKeyed = font && (font->kind & kFontCIDKeyed);
  if (int bytes = cidKeyed ? cmapCodeBytes(font->encodingCMap, code) : 0) return bytes;
  if (code > 0xFFFFFF) return 4;
  if (code > 0xFFFF) return 3;
  if (code > 0xFF) return 2;
  if (!font || !(font->kind & kFontCIDKeyed)) return 1;
  if (font->encodingCMap) return cmapCodeLength(font->encodingCMap, code) == 1 || endsString(font, code) ? 1 : 2;
  return fpFontTwoByteCodesWithoutCMap(font) ? 2 : 1;
}

int addRun(TJElements* tj, FPFont* font, const FPCharEntry* first, int32_t count) {
  FPSTRING* string = fpCharStringToFPString(count, font, first);
  if (!string) return trvGetError();
  FPObj element = fpObjMakeString(string);
  tj->elements.push_back(element);
  return 0;
}

// The TJ number for a shortfall, in thousandths: the stored places are
// floats in page space, whose noise comes to a few thousandths of a
// thousandth. A number within that of a whole hundredth is taken as the
// hundredth it was most likely written as, so that a renderer places the
// glyphs on the same fractions of a pixel as before; others keep three
// places.
double tjNumber(double shortfall) {
  const double hundredths = std::round(shortfall * 100) / 100;
  if (std::fabs(shortfall - hundredths) < kTJNoise) return hundredths;
  return std::round(shortfall * 1000) / 1000;
}

// The TJ number that moves the pen from the matrix's origin to where the
// first character starts, in thousandths: 0 but for the rounding unless
// what the string began with was left out of it (a space whose advance
// the character spacing undoes, running the pen backwards, is not a
// character of the list). A vertical font's characters start off the pen.
double leadingShortfall(const TextSpace& space, const VisText* text, const FPMatrix& m, const FPCharEntry& first) {
  if (text->font && text->font->vertical) return 0;
  return -space.gap({m.e, m.f}, {first.x0, first.y0}, 0) * 1000;
}

int buildTJ(ContentWriter* w, const VisText* text, const FPMatrix& m, const FPCharString* chars, TJElements* tj) {
  const TextSpace space(m);
  const float tc = w->state.charSpacing, tw = w->state.wordSpacing;
  int32_t runStart = 0;
  // What the gaps passed over (or the numbers rounded) have put a reader's
  // places off ours so far, in thousandths: it goes into the next number,
  // so a long line does not drift.
  double drift = 0;
  if (chars->count > 0) {
    const double lead = leadingShortfall(space, text, m, chars->entries[0]);
    if (std::fabs(lead) >= space.tolerance) {
      const double number = tjNumber(lead);
      tj->elements.push_back(fpObjMakeReal(static_cast<float>(number)));
      drift = lead - number;
    }
  }
  // A space whose advance the spacing undoes is left out of a string of
  // more than one code by a reader: it is a string of its own.
  auto alone = [&](int32_t i) { return fpTextDropsSpace(text->font, chars->entries[i].code, tc, tw, 1); };
  for (int32_t i = 0; i + 1 < chars->count; ++i) {
    const FPCharEntry& here = chars->entries[i];
    const double shortfall = space.shortfall(here, chars->entries[i + 1], text->font, tc, tw, true) + drift;
    drift = shortfall;
    const bool apart = endsString(text->font, here.code) || alone(i) || alone(i + 1);
    if (std::fabs(shortfall) < space.tolerance && !apart) continue;
    if (int rc = addRun(tj, text->font, chars->entries + runStart, i + 1 - runStart)) return rc;
    runStart = i + 1;
    const double number = tjNumber(shortfall);
    if (number != 0) tj->elements.push_back(fpObjMakeReal(static_cast<float>(number)));
    drift = shortfall - number;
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
  FPCharString* chars = fpTextCompactCodes(node);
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
  // The gaps are measured in the text space of the matrix as written.
  const FPMatrix m = cwMatrixAsWritten(shiftedMatrix(text));
  if (rc == 0) {
    cwMatrix(w, &m, "Tm");
    rc = writeTJ(w, text, m, chars);
  }
  std::free(chars);
  return rc;
}


// `*n` written with the nodes that continue it as one piece; `*n` then
// names the last of them.
int writeJoined(ContentWriter* w, VisObj** n, const VisObj* end, TextObject* object) {
  VisText joined;
  std::vector<VisObj*> joining;
  int rc = joinFollowing(*n, end, &joined, &joining);
  if (rc == 0) rc = writeNode(w, &joined.obj, object);
  if (joined.glyphs != fpVisText(*n)->glyphs) std::free(joined.glyphs);
  if (!joining.empty()) *n = joining.back();
  return rc;
}

}  // namespace

bool cwTextWritesNothing(const VisObj* node) {
  return startsDeleted(node) || fpTextBBoxIsUnset(&glyphs(node)->entries[0]) || fpVisIsControlText(node) ||
         drawsWhereNoPageReaches(fpVisText(node));
}

FPSTRING* fpCharStringToFPString(int32_t count, FPFont* font, const FPCharEntry* chars) {
  std::vector<uint8_t> bytes;
  bool multiByte = false;
  for (int32_t i = 0; i < count; ++i) {
    if (fpTextBBoxIsUnset(&chars[i])) continue;
    const uint32_t code = chars[i].code;
    const int length = codeBytes(font, code);
    if (length > 1) multiByte = true;
    for (int k = length - 1; k >= 0; --k) bytes.push_back(static_cast<uint8_t>(code >> (8 * k) & 0xFF));
  }
  const std::size_t size = offsetof(FPSTRING, bytes) + bytes.size() + 1;
  auto* string = static_cast<FPSTRING*>(trvMalloc(size, "fpCharStringToFPString"));
  if (!string) return nullptr;
  string->isHex = multiByte ? 1 : 0;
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
    if (n->excluded) {
      cwPassOver(w, n);
    } else if (!cwTextWritesNothing(n)) {
      rc = merge ? writeJoined(w, &n, end, &object) : writeNode(w, n, &object);
      if (rc) break;
    }
    *last = n;
    const VisObj* next = n->next;
    if (!next || next == end || next->kind != kVisText || fpVisText(next)->clipRunId != runId) break;
    // An editor's hidden paragraph end writes nothing and keeps no text
    // object apart; other hidden text ends it, but inside a clip run (a
    // blank hidden at the end of a line its edit broke): the clip is the
    // text of one object, and a second would cut it down to its own.
    if (next->excluded && !cwTextWritesNothing(next) && runId == kNoClipRun) break;
  }
  if (object.opened) {
    cwText(w, "\nET");
    if (object.locked) cwLockEnd(w);
  }
  return rc;
}
