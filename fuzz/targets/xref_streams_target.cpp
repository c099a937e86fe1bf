// A whole file through the cross-reference reader: its sections (tables,
// cross-reference streams, hybrid files), then every object it lists,
// objects inside object streams read one by one; then the directory is
// rebuilt from the file, which finds the objects of object streams too, and
// every object is read again. No object read from an object stream may be a
// stream.
#include <string>

#include "core/base/error_status.h"
#include "core/objects/document_record.h"
#include "core/objects/object_table.h"
#include "core/parser/xref.h"
#include "doc/model/document_raii.h"
#include "fuzz_files.h"
#include "fuzz_input.h"
#include "fuzz_targets.h"

namespace {

// Loads every object the directory lists; failures of single objects are
// the file's.
void readEveryObject(FPDoc* doc) {
  for (int32_t i = 0; i < fpXrefGetCount(doc); ++i) {
    const FPObjKey key = fpXrefGetEntryKey(doc, i);
    if (!key) continue;
    // An object loaded before (from the file, before a rebuild moved its
    // entry) stays what it was; one whose load rebuilt the directory came
    // from where the rebuild found it.
    const bool loadedBefore = fpDocFindLoadedObj(doc, key) >= 0;
    trvClearError();
    FPObj* object = fpDocGetObj(doc, key);
    FPObjPlace place = {};
    const bool streamed = !loadedBefore && fpDocFindObjPlace(doc, key, &place) && place.stream != 0;
    if (object && streamed && object->type == kObjFile)
      folvo::fuzz::checkFailed("an object inside an object stream read as a stream");
  }
}

void readFile(const std::string& path) {
  trvClearError();
  folvo::OpenDocPtr doc(fpDocOpen(path.c_str()));
  if (!doc) return;
  readEveryObject(doc.get());
  if (fpDocRepairXref(doc.get())) readEveryObject(doc.get());
}

}  // namespace

int fuzzXrefStreams(const uint8_t* data, size_t size) {
  static const folvo::fuzz::RunFolder folder;
  if (!folvo::fuzz::engineReady() || !folder.ready()) return 0;
  if (folvo::fuzz::writeInput(folder.file("in.pdf"), data, size)) readFile(folder.file("in.pdf"));
  folder.empty();
  return 0;
}
