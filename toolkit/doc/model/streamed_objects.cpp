#include "doc/model/streamed_objects.h"

#include "core/objects/document_record.h"
#include "core/parser/xref.h"
#include "doc/model/object_reach_internal.h"

namespace {

// The walk stops looking once one object is found missing.
class MissingReach : public ObjectReach {
 public:
  using ObjectReach::ObjectReach;
  bool missing() const { return missing_; }

 protected:
  void visit(FPObjKey key) override {
    if (missing_) return;
    // A table may leave out an object the file holds: one rebuild finds it.
    if (fpDocGetObjOffset(doc_, key) == 0 && !(fpDocRepairXref(doc_) && fpDocGetObjOffset(doc_, key) != 0)) {
      missing_ = true;
      return;
    }
    walkObject(key);
  }

 private:
  bool missing_ = false;
};

}  // namespace

int fpDocCheckStreamedObjects(FPDoc* doc) {
  if (!doc->xref || !doc->xref->streamsNamed) return 0;
  MissingReach reach(doc);
  reach.addTrailer();
  if (int rc = reach.run()) return rc;
  return reach.missing() ? fpXrefRefuseStreams() : 0;
}
