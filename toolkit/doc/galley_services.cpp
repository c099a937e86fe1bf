/*
 * Answers for galley nodes with no characters to look at: the first character is always null, so
 * the lock test gives 0, and setting a line width changes nothing yet reports success. Copying
 * duplicates the node's own record.
 */
#include "doc/galley_services.h"

#include "core/chain.h"
#include "core/error_status.h"
#include "doc/vis_flags.h"
#include "doc/vis_obj.h"

VisObj* fpGalleyFirstChar(const VisObj*) { return nullptr; }

int fpGalleyIsLocked(const VisObj* galleyNode) {
  VisObj* first = fpGalleyFirstChar(galleyNode);
  return first ? fpVisIsLocked(first) : 0;
}

int fpGalleySetLineWidth(FPPage*, VisObj*, float, float) { return 0; }

VisObj* fpGalleyCopy(FPPage*, TRVChain* chain, const VisObj* galleyNode) {
  // The node must really be a VisGalley, since that many bytes are taken from it.
  return static_cast<VisObj*>(trvChainAllocCopy(chain, galleyNode, sizeof(VisGalley)));
}

TextEditRecord* fpTextCopyEditRecord(TRVChain*, const TextEditRecord* record) {
  // Having no record is not a failure: null comes back and no error is set.
  if (!record) return nullptr;
  trvSetError(kErrNotAvailable, "Text editing records are not available");
  return nullptr;
}
