// Tiling patterns as PostScript patterns: the cell's content becomes the
// PaintProc, the pattern matrix is taken into the page's space (through
// the form that uses it), and the pattern is selected as the colour.
// A pattern used inside a cell or a glyph procedure paints flat grey, as
// the renderer paints it.
#include <cmath>

#include "core/base/chain.h"
#include "core/base/error_status.h"
#include "core/geometry/matrix.h"
#include "core/objects/dict_find.h"
#include "core/objects/matrix_object.h"
#include "core/objects/object_access.h"
#include "doc/content/text_type3.h"
#include "render/eps/eps_internal.h"

namespace {

// Numbers the patterns written (patt1, patt2, ...) for the life of the process.
int gPatternCounter = 0;
constexpr std::size_t kCellChainBlock = 16 * 1024;
constexpr float kNestedPatternGrey = 0.7f;

bool number(FPDict* dict, const char* key, std::string* out) {
  FPObj* value = fpDictFind(dict, key);
  float v = 0;
  if (!value || fpObjToReal(value, &v) != 0) return false;
  epsAppendNumber(out, v, 4);
  return true;
}

bool boxOf(FPDict* dict, std::string* out) {
  FPArray* box = fpDictFindArray(dict, "BBox");
  if (!box || box->count < 4) return false;
  *out += "/BBox [";
  for (int i = 0; i < 4; ++i) {
    float v = 0;
    if (fpObjToReal(&box->elements[i], &v) != 0) return false;
    epsAppendNumber(out, v, 4);
    *out += ' ';
  }
  *out += "]\n";
  return true;
}

// The space the pattern matrix maps into: the invoking form's, else the page's.
FPMatrix patternBase(const EpsContext* eps) {
  const VisObj* node = eps->currentNode;
  if (node && node->formParent) return fpVisForm(node->formParent)->invokeMatrix;
  const FPMatrix& base = eps->page->baseMatrix;
  if (base.a == 0 && base.b == 0 && base.c == 0 && base.d == 0) return {1, 0, 0, 1, 0, 0};
  return base;
}

// The cell's content in pattern space as a node chain from `chain`.
VisObj* cellContent(EpsContext* eps, FPStream* stream, TRVChain* chain) {
  const FPMatrix& base = eps->page->baseMatrix;
  FPMatrix initial = base.a == 0 && base.b == 0 && base.c == 0 && base.d == 0 ? FPMatrix{1, 0, 0, 1, 0, 0} : base;
  FPMatrix inverse;
  if (calcInverseMatrix(&inverse, &initial)) return nullptr;
  FPObj object = {};
  object.type = kObjFile;
  object.v.stream = stream;
  VisObj* list = fpFontParseType3Charstring(eps->page, &object, chain, nullptr, &inverse);
  trvClearError();
  return list;
}

int flatGrey(EpsContext* eps) {
  FPColour grey = {};
  grey.space = kSpaceDeviceGray;
  grey.count = 1;
  grey.comps[0] = kNestedPatternGrey;
  return epsUseColour(eps, &grey);
}

// "/Pattern setcolorspace" or the uncoloured form with its underlying colour.
std::string selectPattern(EpsContext* eps, const FPColour* colour, int paintType, const std::string& name) {
  if (paintType != 2 || !fpColourInfo(*colour).base) return "/Pattern setcolorspace\n" + name + " setcolor\n";
  FPColour underlying = *fpColourInfo(*colour).base, device;
  underlying.count = colour->count;
  for (int i = 0; i < colour->count && i < kColourMaxComponents; ++i) underlying.comps[i] = colour->comps[i];
  if (!epsDeviceColour(eps->page, &underlying, &device)) {
    device = {};
    device.space = kSpaceDeviceGray;
    device.count = 1;
  }
  std::string text = std::string("[/Pattern ") + epsDeviceSpaceName(device.space) + "] setcolorspace\n";
  for (int i = 0; i < device.count; ++i) {
    epsAppendNumber(&text, device.comps[i], 4);
    text += ' ';
  }
  return text + name + " setcolor\n";
}

}  // namespace

int epsWritePattern(EpsContext* eps, const FPColour* colour) {
  FPStream* stream = fpColourInfo(*colour).patternStream;
  FPDict* dict = stream ? stream->dict : nullptr;
  if (!dict || eps->nesting > 0) return flatGrey(eps);
  const int paintType = fpDictIntOr(dict, "PaintType", 1);
  std::string text = "<<\n/PatternType 1\n/PaintType " + std::to_string(paintType == 2 ? 2 : 1) +
                     "\n/TilingType " + std::to_string(fpDictIntOr(dict, "TilingType", 1)) + "\n/XStep ";
  bool ok = number(dict, "XStep", &text);
  text += "\n/YStep ";
  ok = ok && number(dict, "YStep", &text);
  text += "\n";
  ok = ok && boxOf(dict, &text);
  trvClearError();
  if (!ok) return flatGrey(eps);
  ++gPatternCounter;
  const std::string name = "patt" + std::to_string(gPatternCounter);
  epsPut(eps, text + "/PaintProc {\nbegin\n");
  TRVChain* chain = trvChainCreate(kCellChainBlock);
  if (!chain) return trvGetError();
  VisObj* list = cellContent(eps, stream, chain);
  int rc = list ? epsWriteDisplayList(eps, list, paintType == 2) : 0;
  trvChainFree(chain);
  if (rc) return rc;
  FPMatrix matrix = {1, 0, 0, 1, 0, 0};
  if (FPArray* given = fpDictFindArray(dict, "Matrix")) {
    if (fpMatrixFromArray(&matrix, given)) matrix = {1, 0, 0, 1, 0, 0};
  }
  trvClearError();
  const FPMatrix base = patternBase(eps);
  fpMatrixConcat(&matrix, &matrix, &base);
  text = "end\n} bind\n>>\n[";
  for (float v : {matrix.a, matrix.b, matrix.c, matrix.d, matrix.e, matrix.f}) {
    epsAppendNumber(&text, v, 4);
    text += ' ';
  }
  text += "]\nmakepattern\n/" + name + " exch def\n" + selectPattern(eps, colour, paintType, name);
  epsPut(eps, text);
  return epsFlushError(eps);
}
