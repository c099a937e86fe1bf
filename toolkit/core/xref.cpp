#include "core/xref.h"

#include "core/document_record.h"
#include "core/error_status.h"
#include "core/object_table.h"

// No document of this build has a cross-reference yet, so no object can be
// found in a file.
long fpDocGetObjOffset(FPDoc*, FPObjKey) { return 0; }

FPObjKey fpDocNewObjNum(FPDoc* doc) {
  NamedObjectArray* table = doc->objects;
  uint32_t highest = table && table->count ? fpObjKeyNumber(table->entries[table->count - 1].key) : 0;
  if (highest >= static_cast<uint32_t>(kMaxObjectNumber)) {
    trvSetError(kErrLimitCheck, "Too many index entries");
    return 0;
  }
  return fpObjKeyMake(highest + 1, 0);
}

// Nor a cross-reference record to name an /Encrypt dictionary in.
void fpXrefSetEncrypt(FPXref*, FPObjKey) {}
