// What a text selection's characters have in common.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/base/error_status.h"
#include "core/objects/object_compare.h"
#include "core/objects/object_make.h"
#include "doc/colour/colour_families.h"
#include "doc/content/vis_paint.h"
#include "doc/content/vis_props.h"
#include "edit/decor/text_decoration.h"
#include "edit/format/format_internal.h"
#include "edit/format/select_format.h"
#include "edit/layout/lines.h"
#include "edit/layout/select_lines.h"
#include "edit/styles/styles.h"
#include "fonts/edit/font_edit_char.h"
#include "fonts/encoding/font_unicode.h"
#include "fonts/font/font.h"

namespace {

constexpr int kFontNameLength = 100;

// Thousandths of the text font size, rounded half away from zero.
int32_t thousandths(float spacing, float textFontSize) {
  // A size of zero would divide by zero. Otherwise a spacing of 0.5 at size 12 gives 500 / 12 =
  // 41.67, so 42.
  if (textFontSize == 0) return 0;
  return static_cast<int32_t>(std::lround(spacing * 1000 / textFontSize));
}

// 1 and the value every character gives, else 0 with error 31.
template <typename Value>
int commonSpacing(TLSelect* selection, int32_t* out, Value value) {
  // The start character sets the value the others must match. They are compared after rounding, so
  // at size 12 spacings of 0.5 and 0.501 agree, both giving 42. Control characters take part as
  // well, and `out` is left untouched unless all agree.
  if (!formatHasStart(selection)) return 0;
  const int32_t first = value(fpVisText(selection->start));
  const int differ = formatEachChar(selection, [&](VisObj* node, TLine*) { return value(fpVisText(node)) != first; });
  if (differ) {
    trvSetError(kErrUserCancel, nullptr);
    return 0;
  }
  if (out) *out = first;
  return 1;
}

// `colour` is the caller's output and may be null; `state` begins with what the start character
// does and can only move on to mixed.
struct PaintState {
  FPColour* colour;
  int state;
};

// One side (fill or stroke) of the colour query for a character.
void notePaint(PaintState* paint, bool startPaints, const FPColour& startColour, bool paints, const FPColour& colour) {
  // A character that does not paint changes nothing: a filled start followed by unfilled
  // characters still counts as common.
  if (!paints) return;
  // Each painting character overwrites the output, so after a mixed walk it holds the colour of
  // the last one. The comparison below uses the start character's own field and is not disturbed
  // by this.
  if (paint->colour) *paint->colour = colour;
  // When the start does not paint, one painting character is enough for mixed, whatever its
  // colour.
  if (!startPaints || fpColourDiffers(&colour, &startColour)) paint->state = kColourMixed;
}

}  // namespace

FPFont* fpTLSelectGetFontAndSize(TLSelect* selection, float* size) {
  // Set before the first return, so -1 stands both for no selection and for differing sizes.
  if (size) *size = -1;
  if (!formatHasStart(selection)) return nullptr;
  const VisText* start = fpVisText(selection->start);
  bool sameFont = true, sameSize = true;
  // The callback never stops the walk, because font and size are judged independently and one may
  // still agree after the other has failed. Sizes may be 0.05 apart: 12 and 12.04 count as the
  // same, and the start's 12 is reported.
  formatEachChar(selection, [&](VisObj* node, TLine*) {
    if (fpTLIsControlChar(node)) return 0;
    sameFont = sameFont && fpVisText(node)->font == start->font;
    sameSize = sameSize && std::fabs(fpVisText(node)->textHeight - start->textHeight) <= 0.05f;
    return 0;
  });
  if (size && sameSize) *size = start->textHeight;
  return sameFont ? start->font : nullptr;
}

char* fpTLSelectGetCommonFontName(TLSelect* selection) {
  if (!formatHasStart(selection)) return nullptr;
  char name[kFontNameLength + 1] = {};
  fpFontGetName(fpVisText(selection->start)->font, name, sizeof name);
  // Names are compared, not font pointers, so different font objects with the same name still have
  // a common one.
  const int differ = formatEachChar(selection, [&](VisObj* node, TLine*) {
    if (fpTLIsControlChar(node)) return 0;
    char other[kFontNameLength + 1] = {};
    fpFontGetName(fpVisText(node)->font, other, sizeof other);
    return std::strcmp(name, other) != 0 ? 1 : 0;
  });
  // Differing names return null without setting an error, unlike the failed allocation below.
  if (differ) return nullptr;
  // The copy comes from malloc and passes to the caller, who has to release it with free.
  char* copy = static_cast<char*>(std::malloc(std::strlen(name) + 1));
  if (!copy) {
    trvSetError(kErrOutOfMemory, "fpTLSelectGetCommonFontName");
    return nullptr;
  }
  std::memcpy(copy, name, std::strlen(name) + 1);
  return copy;
}

int fpTLSelectHasDecoration(TLSelect* selection, int slot) {
  // A start character without a record settles the answer before the walk.
  if (!formatHasStart(selection) || !fpVisText(selection->start)->editRecord) return 0;
  const int missing = formatEachChar(selection, [&](VisObj* node, TLine*) {
    // Control characters do not count against the decoration; an ordinary character without a
    // record does, as its flag reads 0.
    return !fpTLIsControlChar(node) && !fpTDGetFlag(fpVisText(node)->editRecord, slot) ? 1 : 0;
  });
  return missing ? 0 : 1;
}

int fpTLSelectGetCharSpace(TLSelect* selection, int32_t* value) {
  return commonSpacing(selection, value,
                       [](const VisText* t) { return thousandths(t->sourceCharSpacing, t->fontSize); });
}

int fpTLSelectGetWordSpace(TLSelect* selection, int32_t* value) {
  return commonSpacing(selection, value, [](const VisText* t) { return thousandths(t->wordSpacing, t->fontSize); });
}

int fpTLSelectGetSuperScript(TLSelect* selection, float* rise, int32_t* attribute) {
  if (!formatHasStart(selection)) return 0;
  const float first = fpVisText(selection->start)->baselineShift;
  const int differ = formatEachChar(selection, [&](VisObj* node, TLine*) {
    // Control characters are compared too, unlike in the font and colour queries.
    return std::fabs(fpVisText(node)->baselineShift - first) >= 0.0001f ? 1 : 0;
  });
  if (differ) return 0;
  if (rise) *rise = first;
  // Read from the start character alone; the walk has compared the shifts but not this property.
  if (attribute) *attribute = fpVisGetIntProperty(selection->start, "SuperScript");
  return 1;
}

int fpTLSelectGetColours(TLSelect* selection, FPColour* fill, FPColour* stroke, int* fillState, int* strokeState) {
  if (!formatHasStart(selection)) return formatNoSelection();
  VisObj* start = selection->start;
  const VisText* first = fpVisText(start);
  const bool startFills = fpVisHasFill(start) != 0, startStrokes = fpVisHasStroke(start) != 0;
  // The outputs begin with the start's colours even if it does not paint, so they are filled in
  // whatever the states turn out to be.
  if (fill) *fill = first->fill;
  if (stroke) *stroke = first->stroke;
  PaintState fills = {fill, startFills ? kColourCommon : kColourNone};
  PaintState strokes = {stroke, startStrokes ? kColourCommon : kColourNone};
  formatEachChar(selection, [&](VisObj* node, TLine*) {
    if (fpTLIsControlChar(node)) return 0;
    notePaint(&fills, startFills, first->fill, fpVisHasFill(node) != 0, fpVisText(node)->fill);
    notePaint(&strokes, startStrokes, first->stroke, fpVisHasStroke(node) != 0, fpVisText(node)->stroke);
    return 0;
  });
  if (fillState) *fillState = fills.state;
  if (strokeState) *strokeState = strokes.state;
  return 0;
}

int fpTLSelectGetLineWidth(TLSelect* selection, float* width) {
  if (!formatHasStart(selection)) return formatNoSelection();
  const float first = fpVisText(selection->start)->lineWidth;
  const int differ = formatEachChar(selection, [&](VisObj* node, TLine*) {
    return std::fabs(fpVisText(node)->lineWidth - first) >= 0.0001f ? 1 : 0;
  });
  // Differing widths are no error: the result is still 0, and -1 in `width` tells the caller.
  if (width) *width = differ ? -1 : first;
  return 0;
}

int fpTLSelectFontCanShow(TLSelect* selection, FPFont* font) {
  if (!formatHasStart(selection) || !font) return 0;
  const int cannot = formatEachChar(selection, [&](VisObj* node, TLine*) {
    if (fpTLIsControlChar(node)) return 0;
    const int unicode = fpFontCodeToUnicode(fpVisText(node)->font, formatFirstCode(node));
    int direct = 0;
    // The first character the font cannot take ends the walk and makes the answer 0; control
    // characters were passed over above.
    return fpFontEditAddChar(font, unicode, 0, &direct) != 0 ? 1 : 0;
  });
  return cannot ? 0 : 1;
}

ParaDict* fpTLSelectGetParaDict(TLSelect* selection) {
  struct Walk {
    ParaDict* first = nullptr;
    bool differ = false;
  } walk;
  fpTLSelectForEachPara(selection, [](TLine* line, void* user) {
    auto* w = static_cast<Walk*>(user);
    ParaDict* dict = fpTLGetParaDict(line, nullptr);
    if (!w->first) {
      w->first = dict;
      return 0;
    }
    const FPObj a = fpObjMakeDict(w->first), b = fpObjMakeDict(dict);
    // Separate dictionaries with equal contents count as the same, so paragraphs need not share
    // one for a common answer.
    w->differ = dict != w->first && !fpObjEqual(&a, &b);
    return w->differ ? 1 : 0;
  }, &walk);
  return walk.differ ? nullptr : walk.first;
}

FPObj* fpTLSelectGetParaProperty(TLSelect* selection, const char* key) {
  struct Walk {
    const char* key;
    FPObj* first = nullptr;
    // Kept apart from `first` because null is a valid first value: it means the first paragraph
    // has no such property, and later ones must then lack it too.
    bool seen = false;
    bool differ = false;
  } walk{key};
  fpTLSelectForEachPara(selection, [](TLine* line, void* user) {
    auto* w = static_cast<Walk*>(user);
    FPObj* value = fpTLGetParaProperty(line, w->key);
    if (!w->seen) {
      w->seen = true;
      w->first = value;
      return 0;
    }
    // One present and one absent is a difference; two absent agree. The objects are compared only
    // when both exist.
    w->differ = (value == nullptr) != (w->first == nullptr) || (value && !fpObjEqual(value, w->first));
    return w->differ ? 1 : 0;
  }, &walk);
  // Null can mean either that the paragraphs differ or that none has the property.
  return walk.differ ? nullptr : walk.first;
}
