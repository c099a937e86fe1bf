// One indirect object of the document written to the file.
#include <cstdlib>
#include <cstring>

#include "core/base/alloc.h"
#include "core/base/chain.h"
#include "core/objects/document_record.h"
#include "core/base/error_status.h"
#include "core/objects/object_table.h"
#include "core/objects/repair_notes.h"
#include "core/parser/xref.h"
#include "doc/write/writer.h"
#include "doc/write/writer_internal.h"

namespace {

int recordOffset(SerialisationInfo* writer, FPObjKey key) {
  if (writer->entriesWritten == writer->entryCapacity) {
    const int32_t capacity = writer->entryCapacity ? writer->entryCapacity * 2 : 1024;
    auto* entries = static_cast<SerialisedObj*>(trvMalloc(sizeof(SerialisedObj) * capacity, "Serialisation info"));
    if (!entries) return trvGetError();
    if (writer->entriesWritten) std::memcpy(entries, writer->entries, sizeof(SerialisedObj) * writer->entriesWritten);
    std::free(writer->entries);
    writer->entries = entries;
    writer->entryCapacity = capacity;
  }
  writer->entries[writer->entriesWritten++] = {static_cast<int32_t>(fpObjKeyNumber(key)),
                                               static_cast<int32_t>(fpObjKeyGeneration(key)), writer->offset};
  return 0;
}

// An object that does not read (it went with the cut of a file cut short,
// or the file holds it damaged) is written as null, what a reference to it
// reads as, so that the rest of the document saves whole, as other writers
// do; past the cut it is noted only as the cut. Running out of memory or
// time, or a cancel, still stops the save.
bool passedOver(FPDoc* doc, FPObjKey key) {
  if (!fpObjReadFailedInFile(trvGetError())) return false;
  if (!fpXrefIsCutShort(doc))
    fpDocNoteRepair(doc, "Object %u %u cannot be read: saved as null (%s)", fpObjKeyNumber(key),
                    fpObjKeyGeneration(key), trvGetErrorMsg());
  trvClearError();
  return true;
}

}  // namespace

int fpWriterWriteObj(SerialisationInfo* writer, FPObjKey key) {
  FPDoc* doc = writer->doc;
  if (fpDocIsObjWritten(doc, key)) return 0;
  const int index = fpDocFindLoadedObj(doc, key);
  // Objects not in memory are read into the writer's chain and forgotten
  // after writing, so that a save does not hold the whole document.
  FPObj* object = index >= 0 ? doc->objects->entries[index].object : fpDocGetObjInto(doc, key, writer->chain);
  FPObj lost = {};  // null
  if (!object && passedOver(doc, key)) object = &lost;
  if (!object) return trvGetError() ? trvGetError() : kErrDoesNotExist;
  fpWriterFlush(writer, 0);
  int rc = recordOffset(writer, key);
  if (rc == 0) {
    fpWriterPrint(writer, "%u %u obj\n", fpObjKeyNumber(key), fpObjKeyGeneration(key));
    writer->currentKey = key;
    rc = fpWriterWriteValue(writer, object, 1);
    writer->currentKey = 0;
    fpWriterLineAdd(writer, "\nendobj\n", 8);
  }
  if (index < 0) {
    fpDocUnloadObj(doc, key);
    trvChainReset(writer->chain);
  }
  if (rc == 0) fpDocMarkObjWritten(doc, key);
  return rc ? rc : writer->writeError;
}
