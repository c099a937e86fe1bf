/*
 * Sizes and allocates display-list nodes: the kind selects the record size, and the allocator
 * zeroes that many bytes and fills in the header fields whose start value is not zero.
 */
#include "doc/content/vis_obj.h"

#include <cstring>

#include "core/base/chain.h"
#include "core/base/error_status.h"

std::size_t fpVisNodeSize(int kind) {
  switch (kind) {
    case kVisText: return sizeof(VisText);
    case kVisPath: return sizeof(VisPath);
    case kVisImage:
    case kVisInlineImage: return sizeof(VisImage);
    case kVisFormStart: return sizeof(VisForm);
    case kVisBDC:
    case kVisBMC:
    case kVisMP:
    case kVisDP: return sizeof(VisMarked);
    case kVisWidgetStart: return sizeof(VisWidget);
    case kVisTextGalley: return sizeof(VisGalley);
    case kVisListHead:
    case kVisGSave:
    case kVisGRestore:
    case kVisFormEnd:
    case kVisEMC:
    case kVisWidgetEnd: return sizeof(VisObj);
    default: return 0;
  }
}

VisObj* fpVisAlloc(TRVChain* chain, int kind) {
  std::size_t size = fpVisNodeSize(kind);
  // Size 0 marks an unknown kind, so a new kind must be added to the switch before it can be
  // allocated.
  if (size == 0) {
    trvSetError(kErrOutOfRange, "Unknown node kind %d", kind);
    return nullptr;
  }
  auto* node = static_cast<VisObj*>(trvChainAllocr(chain, size));
  if (!node) return nullptr;
  std::memset(node, 0, size);
  node->kind = static_cast<uint8_t>(kind);
  // Zero would claim one ExtGState entry, as the stack holds extGDepth + 1.
  node->extGDepth = -1;
  return node;
}
