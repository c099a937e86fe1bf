// The colour operators: lower case set the fill colour, upper case the stroke.
#include <algorithm>

#include "core/objects/dict.h"
#include "core/base/error_status.h"
#include "core/parser/interp_stacks.h"
#include "core/objects/object_access.h"
#include "doc/content/content_operators.h"
#include "doc/colour/colour_space.h"
#include "doc/content/content_page.h"
#include "doc/page/page_resources.h"

namespace {

enum class Target { Fill, Stroke };

// The pointer leads into the page's graphics state, so whatever an operator writes through it is
// in force at once, even if the operator fails later.
FPColour* colourOf(FPPage* page, Target target) {
  return target == Target::Fill ? &page->gstate.fill : &page->gstate.stroke;
}

// Pops `count` numbers into `values` in source order; an empty stack gives
// error 3 "Bad real object".
int popComponents(FPDoc* doc, float* values, int count) {
  // The last operand lies on top, so filling runs backwards: for 0.1 0.2 0.3 the first pop gives
  // values[2] = 0.3. Numbers popped before a failure are not put back.
  for (int i = count - 1; i >= 0; --i) {
    if (int rc = fpObjToReal(fpOpStackPop(doc), &values[i])) return rc;
  }
  return 0;
}

// Operands for a Lab space come in Lab units while the record holds them normalised: L 50, a 0, b
// 0 becomes 0.5, 0.502, 0.502. It must run once per set of operands, since a second pass would
// scale again.
void normaliseLab(FPColour* colour) {
  if (colour->space != kSpaceLab) return;
  colour->comps[0] *= 0.01f;
  colour->comps[1] = (colour->comps[1] + 128) / 255;
  colour->comps[2] = (colour->comps[2] + 128) / 255;
}

int setComponents(FPDoc* doc, FPColour* colour, int count) {
  // Keeps the pops within the local array; operands beyond the limit stay on the stack. The
  // colour's old components survive a failed pop, as they are replaced only after the last one.
  count = std::min(count, kColourMaxComponents);
  float values[kColourMaxComponents];
  if (int rc = popComponents(doc, values, count)) return rc;
  std::copy(values, values + count, colour->comps);
  normaliseLab(colour);
  return 0;
}

int deviceColour(FPDoc* doc, Target target, const char* opName, uint8_t kind, uint8_t count) {
  FPPage* page = fpContentPage(doc, opName);
  if (!page) return trvGetError();
  // The colour is blanked before the operands are read, so a failed pop leaves it blank rather
  // than at its old value. `count` must be at most 4, the size of the array.
  FPColour* colour = colourOf(page, target);
  *colour = {};
  float values[4];
  if (int rc = popComponents(doc, values, count)) return rc;
  colour->space = kind;
  colour->count = count;
  std::copy(values, values + count, colour->comps);
  return 0;
}

int colourSpace(FPDoc* doc, Target target, const char* opName) {
  FPPage* page = fpContentPage(doc, opName);
  if (!page) return trvGetError();
  FPObj* operand = fpOpStackPop(doc);
  if (!operand) return trvGetError();
  FPObj space = *operand;
  FPColour* colour = colourOf(page, target);
  *colour = {};
  if (space.type != kObjName) return trvSetError(kErrTypeCheck, "Name required for '%s'", opName);
  FPColourSpaceInfo start = {};
  start.spaceName = space.v.name;
  return fpColourSpaceReadFrom(page, &space, colour, start);
}

int plainComponents(FPDoc* doc, Target target, const char* opName) {
  FPPage* page = fpContentPage(doc, opName);
  if (!page) return trvGetError();
  FPColour* colour = colourOf(page, target);
  // How many numbers to take comes from the colour space now in force, so the operator that sets
  // the space has to run first.
  return setComponents(doc, colour, colour->count);
}

// The pattern named on the stack becomes the colour's; `*count` receives the
// number of components that follow it (those of an uncoloured tiling
// pattern's underlying space, else none).
int readPattern(FPDoc* doc, FPPage* page, FPColourSpaceInfo* colour, const char* opName, int* count) {
  FPObj* operand = fpOpStackPop(doc);
  if (!operand) return trvGetError();
  if (operand->type != kObjName) return trvSetError(kErrSyntax, "Name required for '%s' pattern", opName);
  FPName* name = operand->v.name;
  colour->patternName = name;
  colour->resKind = kSpacePattern;
  FPObj* pattern = fpPageLookupResource(page, "Pattern", name->text, &colour->resDict);
  if (!pattern) return trvGetError();
  if (pattern->type == kObjDict) {
    colour->patternDict = pattern->v.dict;
    // Clears the stream of a pattern set earlier, which the copied record may still carry.
    colour->patternStream = nullptr;
  } else if (pattern->type == kObjFile && pattern->v.stream) {
    colour->patternDict = pattern->v.stream->dict;
    colour->patternStream = pattern->v.stream;
  } else {
    return trvSetError(kErrTypeCheck, "Pattern is not a dictionary or stream");
  }
  FPObj* type = fpDictGetObj(colour->patternDict, "PatternType", kObjInt);
  if (!type) return trvGetError();
  *count = 0;
  // Type 1 is a tiling pattern; the other PDF type, shading, takes no components.
  if (type->v.integer != 1) return 0;
  FPObj* paint = fpDictGetObj(colour->patternDict, "PaintType", kObjInt);
  if (!paint) return trvGetError();
  // Paint type 2 is an uncoloured tiling pattern, painted in a colour given with it: over an RGB
  // base, three numbers before the pattern name give a count of 3. Without a base none is
  // expected.
  if (paint->v.integer == 2 && colour->base) *count = colour->base->count;
  return 0;
}

// The pattern (for a Pattern colour) and the CTM in force become the
// colour's; `*count` as readPattern gives it.
int setPatternInfo(FPDoc* doc, FPPage* page, FPColour* colour, const char* opName, int* count) {
  // Changes are gathered in a copy and installed by fpColourSetInfo, because the space record may
  // be shared with other colours.
  FPColourSpaceInfo info = fpColourInfo(*colour);
  int rc = colour->space == kSpacePattern ? readPattern(doc, page, &info, opName, count) : 0;
  info.patternMatrix = page->gstate.ctm;
  // The record takes what was read even when reading failed part-way.
  int kept = fpColourSetInfo(page, colour, info);
  return rc ? rc : kept;
}

int namedComponents(FPDoc* doc, Target target, const char* opName) {
  FPPage* page = fpContentPage(doc, opName);
  if (!page) return trvGetError();
  FPColour* colour = colourOf(page, target);
  int count = colour->count;
  if (int rc = setPatternInfo(doc, page, colour, opName, &count)) return rc;
  // Some producers leave a name on top of the components; it means nothing.
  if (fpOpStackCount(doc) == count + 1) {
    // With a count of 3, a top name is dropped only when exactly four operands are there;
    // otherwise the stack is left alone.
    FPObj* top = fpOpStackPeek(doc, 0);
    if (top && top->type == kObjName) fpOpStackPop(doc);
  }
  return setComponents(doc, colour, count);
}

}  // namespace

int fpfFillGray(FPDoc* doc) { return deviceColour(doc, Target::Fill, "g", kSpaceDeviceGray, 1); }
int fpfStrokeGray(FPDoc* doc) { return deviceColour(doc, Target::Stroke, "G", kSpaceDeviceGray, 1); }
int fpfFillRGB(FPDoc* doc) { return deviceColour(doc, Target::Fill, "rg", kSpaceDeviceRGB, 3); }
int fpfStrokeRGB(FPDoc* doc) { return deviceColour(doc, Target::Stroke, "RG", kSpaceDeviceRGB, 3); }
int fpfFillCMYK(FPDoc* doc) { return deviceColour(doc, Target::Fill, "k", kSpaceDeviceCMYK, 4); }
int fpfStrokeCMYK(FPDoc* doc) { return deviceColour(doc, Target::Stroke, "K", kSpaceDeviceCMYK, 4); }
int fpfFillSpace(FPDoc* doc) { return colourSpace(doc, Target::Fill, "cs"); }
int fpfStrokeSpace(FPDoc* doc) { return colourSpace(doc, Target::Stroke, "CS"); }
// sc and SC take numbers alone; scn and SCN below also accept a pattern name.
int fpfFillColour(FPDoc* doc) { return plainComponents(doc, Target::Fill, "sc"); }
int fpfStrokeColour(FPDoc* doc) { return plainComponents(doc, Target::Stroke, "SC"); }
int fpfFillColourN(FPDoc* doc) { return namedComponents(doc, Target::Fill, "scn"); }
int fpfStrokeColourN(FPDoc* doc) { return namedComponents(doc, Target::Stroke, "SCN"); }
