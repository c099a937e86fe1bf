// What written content has in force: colours, the ExtGState dictionaries
// applied, save levels, and the lock tag.
#include <cmath>
#include <limits>
#include <cstring>

#include "core/objects/object_make.h"
#include "core/objects/dict.h"
#include "core/base/error_status.h"
#include "doc/colour/colour_space.h"
#include "doc/write/content_write.h"
#include "core/objects/dict_find.h"
#include "core/geometry/matrix.h"
#include "doc/content/extgstate.h"
#include "doc/content/extgstate_alpha.h"
#include "doc/content/gstate_ops.h"
#include "doc/page/page_imports.h"
#include "doc/page/page_resources.h"

namespace {

constexpr float kColourTolerance = 0.0001f;
constexpr float kWidthTolerance = 0.0001f;

bool isDeviceOrCalibrated(int space) { return space >= kSpaceDeviceGray && space <= kSpaceCalCMYK; }

bool componentsDiffer(const FPColour& a, const FPColour& b) {
  if (a.count != b.count) return true;
  for (int i = 0; i < a.count && i < kColourMaxComponents; ++i) {
    if (std::fabs(a.comps[i] - b.comps[i]) >= kColourTolerance) return true;
  }
  return false;
}

bool sameColorant(const FPColour& a, const FPColour& b) {
  if (fpColourInfo(a).colorant && fpColourInfo(b).colorant && std::strcmp(fpColourInfo(a).colorant, fpColourInfo(b).colorant) == 0) return true;
  return fpColourInfo(a).spaceObj && fpColourInfo(a).spaceObj == fpColourInfo(b).spaceObj;
}

bool coloursDiffer(const FPColour& a, const FPColour& b) {
  if (a.space != b.space) return true;
  if (a.space >= kSpaceDeviceGray && a.space <= kSpaceICCBased) return componentsDiffer(a, b);
  if (a.space == kSpaceSeparation || a.space == kSpaceDeviceN) return componentsDiffer(a, b) || !sameColorant(a, b);
  return true;
}

// The operator, upper-cased for a stroke.
void op(ContentWriter* w, const char* name, bool stroke) {
  if (!stroke) {
    cwText(w, name);
    return;
  }
  char upper[8] = {};
  for (std::size_t i = 0; name[i] && i + 1 < sizeof upper; ++i) upper[i] = static_cast<char>(std::toupper(name[i]));
  cwText(w, upper);
}

void components(ContentWriter* w, const FPColour& c, int count) {
  for (int i = 0; i < count && i < kColourMaxComponents; ++i) {
    float value = c.comps[i];
    // Lab is kept normalised; content gives L in 0..100 and a, b in -128..127.
    if (c.space == kSpaceLab) value = i == 0 ? value * 100 : value * 255 - 128;
    cwText(w, " ");
    cwNumber(w, value, 3);
  }
}

void deviceColour(ContentWriter* w, const FPColour& c, bool stroke) {
  static const char* const kOps[5] = {nullptr, "g", nullptr, "rg", "k"};
  if (c.count != 1 && c.count != 3 && c.count != 4) return;
  cwText(w, "\n");
  for (int i = 0; i < c.count; ++i) {
    if (i) cwText(w, " ");
    cwNumber(w, c.comps[i], 3);
  }
  cwText(w, " ");
  op(w, kOps[c.count], stroke);
}

void spaceLine(ContentWriter* w, const char* name, bool stroke) {
  cwText(w, "\n");
  cwName(w, name);
  cwText(w, " ");
  op(w, "cs", stroke);
  cwText(w, "\n");
}

// A Pattern colour: its space, the components a tiling pattern without its
// own colours takes, and then the pattern.
int patternSpace(ContentWriter* w, const FPColour& c, const FPName* space, bool stroke) {
  FPObj* type = fpColourInfo(c).patternDict ? fpDictFind(fpColourInfo(c).patternDict, "PatternType") : nullptr;
  if (!type || type->type != kObjInt) return trvSetError(kErrTypeCheck, "/PatternType");
  FPObj* paint = fpDictFind(fpColourInfo(c).patternDict, "PaintType");
  bool uncoloured = paint && paint->type == kObjInt && paint->v.integer != 1;
  spaceLine(w, uncoloured ? space->text : "Pattern", stroke);
  if (type->v.integer == 1 && uncoloured) components(w, c, fpColourInfo(c).base ? fpColourInfo(c).base->count : 0);
  if (type->v.integer != 1 && type->v.integer != 2) components(w, c, c.count);
  return 0;
}

int namedColour(ContentWriter* w, const FPColour& c, bool stroke) {
  if (!fpColourInfo(c).spaceName || fpColourInfo(c).resKind == kSpaceShade) return 0;
  FPName* space = fpPageResolveColourSpace(w->page, &c);
  if (!space) return 0;
  // The Pattern space chosen before any pattern: its space alone reads back so.
  if (c.space == kSpacePattern && !fpColourInfo(c).patternDict && fpColourInfo(c).resKind != kSpacePattern) {
    spaceLine(w, space->text, stroke);
    return 0;
  }
  if (c.space == kSpacePattern) {
    if (int rc = patternSpace(w, c, space, stroke)) return rc;
  } else {
    spaceLine(w, space->text, stroke);
    components(w, c, c.count);
  }
  if (fpColourInfo(c).resKind != kSpacePattern) {
    cwText(w, " ");
    op(w, "sc", stroke);
    return 0;
  }
  if (FPName* pattern = fpPageResolvePattern(w->page, &c)) {
    cwText(w, " ");
    cwName(w, pattern->text);
    cwText(w, " ");
    op(w, "scn", stroke);
  }
  return 0;
}

// The name of an ExtGState dictionary for the content written; null when
// a form's resources do not hold it (nothing is then written for it), or
// with the error set when the page can give it none.
FPName* extGStateName(ContentWriter* w, FPDict* dict, bool* skip) {
  *skip = false;
  FPObj value = fpObjMakeDict(dict);
  if (w->formDict) {
    FPName* name = fpResNameOf(w->formDict, "ExtGState", &value);
    *skip = !name;
    return name;
  }
  if (FPName* name = fpPageFindResource(w->page, "ExtGState", &value)) return name;
  if (dict->ownKey) {
    if (FPName* name = fpPageFindImportedResourceRef(w->page, dict->ownKey, "ExtGState")) return name;
    return fpPageImportResourceRef(w->page, w->doc, dict->ownKey, "ExtGState");
  }
  if (FPName* name = fpPageFindImportedResource(w->page, &value, "ExtGState")) return name;
  return fpPageImportResource(w->page, w->doc, &value, "ExtGState");
}

bool appliedAt(const ContentWriter* w, int32_t i, const FPDict* dict) {
  const FPDoc* doc = w->doc;
  return doc->extGList && doc->extGLast >= i && doc->extGList[i] == dict;
}

// A gs sets the line width, cap, join, miter limit, dash and font its dictionary names,
// whatever was written for them before: the node's own values are written
// again after it.
void forgetWhatItSets(ContentWriterState* s, FPDict* dict) {
  if (fpDictFindStored(dict, "LW")) s->lineWidth = -1;
  if (fpDictFindStored(dict, "LC")) s->lineCap = -1;
  if (fpDictFindStored(dict, "LJ")) s->lineJoin = -1;
  if (fpDictFindStored(dict, "ML")) s->miterLimit = -1;
  if (fpDictFindStored(dict, "D")) s->dash.clear();
  if (fpDictFindStored(dict, "Font")) s->font = nullptr;
}

// Whether the node's list begins with every dictionary applied.
bool extendsApplied(const ContentWriter* w, const VisObj* node) {
  const FPDoc* doc = w->doc;
  if (doc->extGLast > node->extGDepth) return false;
  for (int32_t i = 0; i <= doc->extGLast; ++i) {
    if (!node->extGStack || doc->extGList[i] != node->extGStack[i]) return false;
  }
  return true;
}

// Where the node's soft mask is placed, as a cm from the page's initial
// space, in which the writer applies its dictionaries; false when it is
// placed there already or the node lies in a form (whose written space the
// mask's CTM is not kept against).
bool maskPlacement(const ContentWriter* w, const VisObj* node, FPMatrix* placement) {
  if (node->formParent || !fpVisSoftMask(node)) return false;
  const FPMatrix initial = fpPageInitialCtm(w->page);
  const FPMatrix maskCtm = fpVisExtGMaskCtm(node);
  FPMatrix inverse;
  if (calcInverseMatrix(&inverse, &initial)) return false;
  fpMatrixConcat(placement, &maskCtm, &inverse);
  const FPMatrix& m = *placement;
  constexpr float kNone = 1e-6f;  // rounding of the inverse
  return std::fabs(m.a - 1) > kNone || std::fabs(m.b) > kNone || std::fabs(m.c) > kNone ||
         std::fabs(m.d - 1) > kNone || std::fabs(m.e) > kNone || std::fabs(m.f) > kNone;
}

// The soft mask's CTM of the applied dictionaries differs from the node's.
bool maskMoved(const ContentWriter* w, const VisObj* node) {
  if (!fpVisSoftMask(node)) return false;
  const FPMatrix applied = fpExtGSnapshotMaskCtm(w->doc->extGList, w->doc->extGLast);
  const FPMatrix wanted = fpVisExtGMaskCtm(node);
  return std::memcmp(&applied, &wanted, sizeof(FPMatrix)) != 0;
}

// gs of `name`; a dictionary with /SMask under the cm that places its mask
// where the node's was set, and the inverse cm after it.
void applyDict(ContentWriter* w, const VisObj* node, FPDict* dict, const FPName* name) {
  FPMatrix placement, inverse;
  const bool placed = fpDictFindStored(dict, "SMask") && maskPlacement(w, node, &placement) &&
                      calcInverseMatrix(&inverse, &placement) == 0;
  if (placed) cwMatrixExact(w, &placement, "cm");
  cwText(w, "\n");
  cwName(w, name->text);
  cwText(w, " gs ");
  if (placed) cwMatrixExact(w, &inverse, "cm");
}

}  // namespace

void cwStateReset(ContentWriter* w) {
  ContentWriterState& s = w->state;
  s = ContentWriterState{};
  s.fill = *fpColourGetBlack();
  s.stroke = *fpColourGetBlack();
  s.lineWidth = 1;
  s.miterLimit = kDefaultMiterLimit;
  s.dash = "[] 0";
  s.extGList = nullptr;
  s.extGLast = -1;
  w->saved.clear();
  w->saveLevels.clear();
  w->markLevels.clear();
  w->owedClosers.clear();
  w->doc->extGList = nullptr;
  w->doc->extGLast = -1;
}

void cwStateUnknown(ContentWriter* w) {
  ContentWriterState& s = w->state;
  const float unknown = std::numeric_limits<float>::infinity();
  s.stroke = FPColour{};
  s.lineWidth = -1;
  s.lineJoin = -1;
  s.lineCap = -1;
  s.miterLimit = -1;
  s.dash.clear();
  s.flatness = -1;
  s.font = nullptr;
  s.charSpacing = unknown;
  s.wordSpacing = unknown;
  s.renderMode = -1;
  s.invisible = -1;
}

void cwSave(ContentWriter* w) {
  w->state.extGList = w->doc->extGList;
  w->state.extGLast = w->doc->extGLast;
  w->saved.push_back(w->state);
}

void cwRestore(ContentWriter* w) {
  // A Q without its q restores nothing in a reader either.
  if (w->saved.empty()) return;
  w->state = w->saved.back();
  w->saved.pop_back();
  w->doc->extGList = w->state.extGList;
  w->doc->extGLast = w->state.extGLast;
}

int fpWriterColour(ContentWriter* w, const FPColour* colour, bool stroke) {
  // A calibrated colour keeps its space when it has a name for it: as a
  // device colour it would look otherwise.
  const bool calibrated = colour->space >= kSpaceCalGray && colour->space <= kSpaceCalCMYK;
  if (isDeviceOrCalibrated(colour->space) && !(calibrated && fpColourInfo(*colour).spaceName)) {
    deviceColour(w, *colour, stroke);
    return 0;
  }
  return namedColour(w, *colour, stroke);
}

int cwFillColour(ContentWriter* w, const FPColour* colour) {
  if (!coloursDiffer(*colour, w->state.fill)) return 0;
  w->state.fill = *colour;
  return fpWriterColour(w, colour, false);
}

int cwStrokeColour(ContentWriter* w, const FPColour* colour) {
  if (!coloursDiffer(*colour, w->state.stroke)) return 0;
  w->state.stroke = *colour;
  return fpWriterColour(w, colour, true);
}

int fpWriterExtGState(ContentWriter* w, const VisObj* node) {
  FPDoc* doc = w->doc;
  if (node->extGStack == doc->extGList && node->extGDepth == doc->extGLast) return 0;
  // A gs cannot be taken back: when the node's list does not go on from what
  // is applied, its dictionaries are all applied again, so that each entry
  // they set has their value (a list that shrank without a Q covers what it
  // dropped).
  const bool again = !extendsApplied(w, node) || maskMoved(w, node);
  for (int32_t i = 0; node->extGStack && i <= node->extGDepth; ++i) {
    FPDict* dict = node->extGStack[i];
    if (!dict || (!again && appliedAt(w, i, dict))) continue;
    bool skip = false;
    FPName* name = extGStateName(w, dict, &skip);
    if (skip) continue;
    if (!name) return trvGetError() ? trvGetError() : trvSetError(kErrNoSuchObject, "No name for ExtGState");
    applyDict(w, node, dict, name);
    forgetWhatItSets(&w->state, dict);
  }
  doc->extGList = node->extGStack;
  doc->extGLast = node->extGDepth;
  return 0;
}

void cwLineStyle(ContentWriter* w, int join, int cap, float width, int decimals) {
  ContentWriterState& s = w->state;
  if (join != s.lineJoin) {
    s.lineJoin = join;
    cwText(w, "\n");
    cwInteger(w, join);
    cwText(w, " j");
  }
  if (cap != s.lineCap) {
    s.lineCap = cap;
    cwText(w, "\n");
    cwInteger(w, cap);
    cwText(w, " J");
  }
  if (std::fabs(width - s.lineWidth) >= kWidthTolerance) {
    s.lineWidth = width;
    cwText(w, "\n");
    cwNumber(w, width > 0 ? width : 0, decimals);
    cwText(w, " w");
  }
}

void cwMiterLimit(ContentWriter* w, float limit) {
  ContentWriterState& s = w->state;
  limit = fpMiterLimitOrDefault(limit);
  if (std::fabs(limit - s.miterLimit) < kWidthTolerance) return;
  s.miterLimit = limit;
  cwText(w, "\n");
  cwNumber(w, limit, 3);
  cwText(w, " M");
}

void cwLockBegin(ContentWriter* w) { cwText(w, "\n/TarvelLock BMC\n"); }
void cwLockEnd(ContentWriter* w) { cwText(w, "\nEMC\n"); }
