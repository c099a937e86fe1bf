/*
 * Forwards galley and text-editing requests to one process-wide table of function pointers, which
 * stays empty until an engine registers its own. Where a hook or the object it needs is missing,
 * the usual answer is 0 or null, so callers need not ask whether an engine is present. Copying and
 * transforming then still act on the node itself, while copying an existing edit record reports an
 * error.
 */
#include "doc/model/galley_services.h"

#include "core/base/chain.h"
#include "core/base/error_status.h"
#include "core/geometry/transform.h"
#include "doc/content/vis_flags.h"
#include "doc/content/vis_obj.h"

namespace {

DocGalleyHooks gGalleyHooks = {};

}  // namespace

// The table is copied by value, so the caller's struct need not outlive the call. Null empties the
// table and brings back the fallbacks.
void fpDocSetGalleyHooks(const DocGalleyHooks* hooks) { gGalleyHooks = hooks ? *hooks : DocGalleyHooks{}; }

VisObj* fpGalleyFirstChar(const VisObj* galleyNode) {
  return gGalleyHooks.firstChar && galleyNode ? gGalleyHooks.firstChar(galleyNode) : nullptr;
}

int fpGalleyIsLocked(const VisObj* galleyNode) {
  VisObj* first = fpGalleyFirstChar(galleyNode);
  return first ? fpVisIsLocked(first) : 0;
}

int fpGalleySetLineWidth(FPPage* page, VisObj* galleyNode, float width, float secondWidth) {
  if (!gGalleyHooks.setLineWidth || !galleyNode || !fpVisGalley(galleyNode)->galley) return 0;
  return gGalleyHooks.setLineWidth(page, galleyNode, width, secondWidth);
}

int fpPageEndGalleys(FPPage* page) {
  return gGalleyHooks.endPage && page ? gGalleyHooks.endPage(page) : 0;
}

int fpDocRestoreEditFonts(FPDoc* doc) {
  return gGalleyHooks.restoreFonts && doc ? gGalleyHooks.restoreFonts(doc) : 0;
}

VisObj* fpGalleyCopy(FPPage* page, TRVChain* chain, const VisObj* galleyNode) {
  if (gGalleyHooks.copy && galleyNode && fpVisGalley(galleyNode)->galley) return gGalleyHooks.copy(page, chain, galleyNode);
  // The flat copy spans the whole VisGalley record, not just its VisObj part; pointers inside it
  // still refer to whatever the original's refer to.
  return static_cast<VisObj*>(trvChainAllocCopy(chain, galleyNode, sizeof(VisGalley)));
}

TextEditRecord* fpTextCopyEditRecord(TRVChain* chain, const TextEditRecord* record) {
  if (!record) return nullptr;
  if (gGalleyHooks.copyEditRecord) return gGalleyHooks.copyEditRecord(chain, record);
  trvSetError(kErrNotAvailable, "Text editing records are not available");
  return nullptr;
}

int fpGalleySetTextColour(VisObj* galleyNode, const FPColour* colour, int mode, int fill) {
  return gGalleyHooks.setTextColour && galleyNode ? gGalleyHooks.setTextColour(galleyNode, colour, mode, fill) : 0;
}

int fpGalleyTransform(FPPage* page, VisObj* galleyNode, const FPMatrix* matrix, float widthScale) {
  if (!galleyNode) return 0;
  if (gGalleyHooks.transform && fpVisGalley(galleyNode)->galley) return gGalleyHooks.transform(page, galleyNode, matrix, widthScale);
  // The quad is transformed in place first because the box is then computed from the new quad.
  // widthScale plays no part on this path.
  fpMatrixTransformQuad(&galleyNode->quad, matrix, &galleyNode->quad);
  fpQuadBounds(&galleyNode->bbox, &galleyNode->quad);
  return 0;
}
