/*
 * Gives a node's paint its soft mask as one coverage byte for each band pixel.
 * renderSoftMaskSelect finds the mask, an image's own before the ExtGState's, and keeps the result
 * in context->alpha, keyed by dictionary, band row and space, so that nodes sharing a mask draw it
 * once. An ExtGState mask goes through drawMask: the dictionary is read, its group parsed into a
 * display list, the list walked into a grey buffer, and the transfer table applied last. A failure
 * ends in an unmasked paint and not in an error for the caller.
 */
#include "render/paint/paint_soft_mask.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "core/base/alloc.h"
#include "core/base/chain.h"
#include "core/base/error_status.h"
#include "core/base/trace.h"
#include "core/filters/stream_record.h"
#include "core/functions/math_func.h"
#include "core/geometry/matrix.h"
#include "core/geometry/transform.h"
#include "core/objects/array.h"
#include "core/objects/dict_find.h"
#include "core/objects/matrix_object.h"
#include "core/objects/object_access.h"
#include "doc/content/extgstate.h"
#include "doc/content/extgstate_alpha.h"
#include "doc/content/gstate_ops.h"
#include "doc/content/image.h"
#include "doc/content/text_type3.h"
#include "doc/content/vis_flags.h"
#include "render/paint/paint_image_mask.h"
#include "render/paint/paint_group.h"
#include "render/paint/paint_mask_band.h"
#include "render/ops/render_walk.h"

namespace {

constexpr std::size_t kMaskChainBlock = 16 * 1024;

struct ChainDeleter {
  void operator()(TRVChain* chain) const { trvChainFree(chain); }
};

// What the mask dictionary asks for.
struct MaskGroup {
  FPStream* group;
  bool luminosity;     // /S /Luminosity (else /Alpha)
  uint8_t backdrop;    // /BC as grey, for a luminosity mask
  uint8_t transfer[256];
};

float numberOrZero(const FPObj* value) {
  return value && (value->type == kObjInt || value->type == kObjReal) ? fpObjToFloat(value) : 0.0f;
}

bool sameMatrix(const FPMatrix& a, const FPMatrix& b) {
  return a.a == b.a && a.b == b.b && a.c == b.c && a.d == b.d && a.e == b.e && a.f == b.f;
}

FPMatrix initialMatrix(const RendStruct* context) { return fpPageInitialCtm(context->page); }

// The space the mask's group is placed in: the CTM at the gs that set it;
// where that was not kept, the CTM of a path, of the form around other
// nodes, else the page's default space.
FPMatrix nodeSpace(RendStruct* context, VisObj* node) {
  // An all-zero matrix marks a CTM that was not kept; it could not place anything anyway.
  const FPMatrix atGs = fpVisExtGMaskCtm(node);
  if (!sameMatrix(atGs, FPMatrix{})) return atGs;
  if (node->kind == kVisPath) return fpVisPath(node)->ctm;
  if (node->formParent && node->formParent->kind == kVisFormStart)
    return fpVisForm(node->formParent)->invokeMatrix;
  return initialMatrix(context);
}

// The backdrop colour's luminosity: one component grey, three RGB, four CMYK.
uint8_t backdropGrey(FPDict* mask) {
  FPArray* bc = fpDictFindArray(mask, "BC");
  if (!bc) return 0;
  float c[4] = {};
  // A longer array is read as CMYK from its first four entries. An array of one or two entries is
  // read as grey from the first, and an empty one gives 0.
  const int count = std::min<int>(bc->count, 4);
  for (int i = 0; i < count; ++i) c[i] = numberOrZero(fpArrayGetObj(bc, i));
  // For CMYK 0 0 0 0.25 the grey is 1 - 0.25 = 0.75, and 0.75 * 255 + 0.5 = 191.75 is cut to 191.
  float grey = count == 4 ? 1 - std::min(1.0f, 0.3f * c[0] + 0.59f * c[1] + 0.11f * c[2] + c[3])
               : count == 3 ? 0.3f * c[0] + 0.59f * c[1] + 0.11f * c[2]
                            : c[0];
  return static_cast<uint8_t>(std::clamp(grey, 0.0f, 1.0f) * 255 + 0.5f);
}

// The /TR function as a table of the 256 levels; identity without one.
int readTransfer(FPDoc* doc, FPDict* mask, uint8_t* table) {
  for (int i = 0; i < 256; ++i) table[i] = static_cast<uint8_t>(i);
  const FPObj* tr = fpDictFind(mask, "TR");
  // Any name is taken as the identity, whatever its text.
  if (!tr || tr->type == kObjName) return 0;  // /Identity
  MathFunc function = {};
  if (int rc = fpMathFuncLoadObj(doc, tr, &function)) return rc;
  for (int i = 0; i < 256; ++i) {
    const float in = i / 255.0f;
    float out = in;
    if (int rc = fpMathFuncEval(&function, &in, &out, 1, 1)) return rc;
    // Clamped first, as a function may leave 0..1 and the cast would then be out of range. A
    // function 1 - x maps level 51 (0.2) to 0.8 * 255 + 0.5 = 204.5, cut to 204.
    table[i] = static_cast<uint8_t>(std::clamp(out, 0.0f, 1.0f) * 255 + 0.5f);
  }
  return 0;
}

int readMask(FPDoc* doc, FPDict* mask, MaskGroup* out) {
  out->group = fpDictFindStream(mask, "G");
  if (!out->group) return trvSetError(kErrNoSuchObject, "soft mask without a group");
  const FPName* s = fpDictFindName(mask, "S");
  // A missing /S or any name but Alpha is read as luminosity.
  out->luminosity = !s || std::strcmp(s->text, "Alpha") != 0;
  out->backdrop = out->luminosity ? backdropGrey(mask) : 0;
  return readTransfer(doc, mask, out->transfer);
}

// The group's content as a display list in the node's space.
VisObj* parseGroup(RendStruct* context, FPStream* group, const FPMatrix& space, TRVChain* chain) {
  FPMatrix form = {1, 0, 0, 1, 0, 0};
  if (FPArray* array = fpDictFindArray(group->dict, "Matrix")) fpMatrixFromArray(&form, array);
  const FPMatrix initial = initialMatrix(context);
  FPMatrix inverse, placed, matrix;
  if (calcInverseMatrix(&inverse, &initial)) return nullptr;
  fpMatrixConcat(&placed, &form, &space);
  // The matrix handed to the parser is relative to the page's initial one: a group without
  // /Matrix, placed in a space equal to the initial matrix, gets the identity.
  fpMatrixConcat(&matrix, &placed, &inverse);
  FPObj stream = {};
  stream.type = kObjFile;
  stream.v.stream = group;
  return fpFontParseType3Charstring(context->page, &stream, chain, nullptr, &matrix);
}

int walkGroup(RendStruct* context, VisObj* list) {
  Render walker = {};
  walker.document = context->page->doc;
  walker.list = list;
  walker.page = context->page;
  // A copy of the operations of the walk going on, or of the context's own when there is none.
  walker.ops = context->walker ? context->walker->ops : context->ops;
  int rc = renderDisplayList(context, &walker, &walker.ops, nullptr, nullptr, 0);
  // Undoes the saves the group left open, those beyond the stack's depth included, before the
  // redirect around this walk ends. The count is taken once, ahead of the loop, because restoring
  // changes the fields it comes from.
  for (int n = context->depth + context->overflowSaves; n > 0; --n) walker.ops.restoreState(context);
  return rc;
}

// The mask's coverage of the band into `coverage`.
int drawMask(RendStruct* context, FPDict* dict, const FPMatrix& space, uint8_t* coverage) {
  MaskGroup mask;
  if (int rc = readMask(context->page->doc, dict, &mask)) return rc;
  std::unique_ptr<TRVChain, ChainDeleter> chain(trvChainCreate(kMaskChainBlock));
  if (!chain) return trvGetError();
  // A null list can also mean a group that paints nothing, so the error state is cleared here to
  // let the test after the parse tell the two apart.
  trvClearError();
  VisObj* list = parseGroup(context, mask.group, space, chain.get());
  if (!list && trvGetError()) return trvGetError();
  const std::size_t size = static_cast<std::size_t>(int64_t{context->outWidth} * context->bandRows);
  int rc = maskDrawGrey(context, coverage, mask.luminosity ? mask.backdrop : 0, [&] { return walkGroup(context, list); });
  if (rc == 0 && !mask.luminosity) {
    // An alpha mask: the group drawn over black and over white differs by
    // what its paint lets through.
    auto* white = static_cast<uint8_t*>(trvMalloc(size, "soft mask white"));
    rc = white ? maskDrawGrey(context, white, 255, [&] { return walkGroup(context, list); }) : trvGetError();
    // Where nothing is painted the bytes are 0 and 255, giving 255 - 255 = 0; an opaque paint
    // leaves the same byte in both, giving 255. Grey 100 at half alpha leaves about 50 and 178,
    // giving 127. The group's own colour cancels out.
    for (std::size_t i = 0; rc == 0 && i < size; ++i) coverage[i] = static_cast<uint8_t>(255 - (white[i] - coverage[i]));
    std::free(white);
  }
  // Done after the last walk, as an alpha mask walks the same list twice, and before the chain
  // that holds the nodes is freed.
  if (list) fpVisListFreeImageData(list);
  for (std::size_t i = 0; rc == 0 && i < size; ++i) coverage[i] = mask.transfer[coverage[i]];
  return rc;
}

}  // namespace

bool renderSoftMaskSelect(RendStruct* context, VisObj* node) {
  if (!node || !context->page || !context->band) return false;
  // An image's own mask stands for the ExtGState's.
  ImageMaskKind kind = ImageMaskKind::kSoft;
  FPStream* imageMask = renderImageMask(node, &kind);
  // For an opacity channel this is the image's own dictionary, which serves as the key below just
  // as a mask's would.
  FPDict* dict = imageMask ? imageMask->dict : fpVisSoftMask(node, renderGroupCurrent(context));
  if (!dict) return false;
  RenderAlpha& alpha = context->alpha;
  const FPMatrix space = imageMask ? fpImageGetInfo(node)->ctm : nodeSpace(context, node);
  // A null mask under a matching key records a drawing that failed: the answer is false at once,
  // without another try or trace for each node.
  if (alpha.maskDict == dict && alpha.maskRow == context->firstRow && sameMatrix(alpha.maskSpace, space))
    return alpha.mask != nullptr;
  std::free(alpha.mask);
  // The key is stored before the drawing so that a failure is remembered too.
  alpha.maskDict = dict;
  alpha.maskRow = context->firstRow;
  alpha.maskSpace = space;
  // At least one byte, so that a null result means lack of memory and not an empty band.
  const auto size = static_cast<std::size_t>(std::max<int64_t>(int64_t{context->outWidth} * context->bandRows, 1));
  alpha.mask = static_cast<uint8_t*>(trvMalloc(size, "soft mask"));
  if (alpha.mask && (imageMask ? renderImageMaskDraw(context, node, imageMask, kind, alpha.mask)
                                : drawMask(context, dict, space, alpha.mask)) == 0)
    return true;
  trvTrace("soft mask not drawn, the paint is opaque: %s\n", trvGetErrorMsg());
  trvClearError();
  std::free(alpha.mask);
  // Must be null after the free: the key still matches, and the next node would otherwise be told
  // to use the freed buffer.
  alpha.mask = nullptr;
  return false;
}
