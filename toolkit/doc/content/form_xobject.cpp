/*
 * Turns runs of display-list nodes back into form XObject streams. fpFormModifyStream rewrites an
 * existing form from the nodes between its FormStart and FormEnd, while fpFormCreateFromRun wraps
 * a run of nodes in a new pair and writes it out. Both go through writeMembers into a temporary
 * file, which fpStreamFileCompress makes into the stream. A rewritten form gets a new stream, and
 * the entry that leads to the old one, in the widget's appearance or the page's XObject resources,
 * is pointed at it.
 */
#include "doc/content/form_xobject.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <string>
#include <string_view>

#include "core/objects/object_make.h"
#include "core/objects/array.h"
#include "core/base/chain.h"
#include "core/objects/dict.h"
#include "core/base/error_status.h"
#include "core/base/file_utils.h"
#include "core/geometry/matrix.h"
#include "core/objects/name.h"
#include "core/objects/object_access.h"
#include "core/objects/object_table.h"
#include "core/objects/dict_find.h"
#include "doc/page/doc_pages.h"
#include "doc/model/dict_link.h"
#include "doc/model/document_lists.h"
#include "doc/write/content_writer.h"
#include "doc/page/page_resources.h"
#include "doc/page/rect_array.h"
#include "doc/page/res_names.h"
#include "doc/content/form_resources_internal.h"
#include "doc/content/parse_state_internal.h"
#include "doc/content/vis_list.h"
#include "doc/content/vis_transform.h"
#include "doc/page/widget_place.h"

namespace {

// The members written with the page's parse state saved, then put back:
// the writer draws its own graphics state on the page's records. It starts
// with no ExtGState written and no change tagged.
int writeMembers(FPPage* page, VisObj* first, VisObj* end, const std::string& path, FPRect* box, FPDict* resources) {
  // While extGList is null, lastSnapshotFits fails, so no snapshot made before this point is
  // shared with nodes that follow.
  page->doc->extGList = nullptr;
  page->doc->extGLast = -1;
  page->changeId = 0;
  ParseState outer;
  fpParseStateEnter(page, &outer);
  // The result is held rather than returned at once, so that the parse state is put back after a
  // failed write too.
  int rc = fpVisListWrite(page, first, end, path.c_str(), box, resources);
  fpParseStateLeave(page, &outer, kRestoreAll);
  return rc;
}

// A temporary file for the content, removed with the document.
int makeContentFile(FPPage* page, const char* who, std::string* path) {
  char buffer[PATH_MAX];
  if (trvTempName(buffer, sizeof buffer) != 0) {
    return trvSetError(kErrOpenFailed, "%s: %s", who, std::strerror(errno));
  }
  *path = buffer;
  // The file goes on the document's list before any content is written, so it is still listed when
  // a later step fails.
  return fpDocAddTempFile(page->doc, buffer);
}

int putReal(FPDict* dict, const char* key, float value) { return fpDictPutKey(dict, key, fpObjReal(value)); }

int putIdentityMatrix(FPDoc* doc, FPDict* dict) {
  FPArray* array = fpArrayCreate(doc, 6);
  if (!array) return trvGetError();
  const float identity[6] = {1, 0, 0, 1, 0, 0};
  for (int i = 0; i < 6; ++i) {
    if (int rc = fpArrayPutObj(array, i, fpObjReal(identity[i]))) return rc;
  }
  const FPObj value = fpObjMakeArray(array);
  return fpDictPutKey(dict, "Matrix", &value);
}

FPDict* formDict(const VisObj* formStart) {
  const FPStream* stream = formStart ? fpVisForm(formStart)->formStream : nullptr;
  return stream ? stream->dict : nullptr;
}

void moveMembers(FPPage* page, VisObj* formStart, VisObj* formEnd, float dx, float dy) {
  const FPMatrix shift = {1, 0, 0, 1, dx, dy};
  // The list is flat: nodes of nested forms lie between the two ends as well and are passed to the
  // transform with the rest.
  for (VisObj* n = formStart->next; n && n != formEnd; n = n->next) fpVisTransform(page, n, &shift, 1);
}

// A widget appearance is written in the frame of its /Rect: the rectangle
// takes the members' box and the members move to its origin until the
// stream is written; /Tx and /Ty hold the shift meanwhile.
class WidgetFrame {
 public:
  WidgetFrame(FPPage* page, VisObj* formStart, VisObj* formEnd)
      : page_(page), start_(formStart), end_(formEnd), widget_(fpVisForm(formStart)->widgetDict) {}
  WidgetFrame(const WidgetFrame&) = delete;
  WidgetFrame& operator=(const WidgetFrame&) = delete;
  ~WidgetFrame() { restore(); }

  // With a members' box whose left is 100 and bottom 200, /Rect takes that box, the members move
  // by (-100, -200), and /Tx and /Ty become -100 and -200. A widget without a /Rect array is left
  // alone, and restore then does nothing.
  int enter() {
    FPObj* rect = fpDictFind(widget_, "Rect", kObjArray);
    if (!rect) return 0;
    FPRect box;
    fpVisRunBBox(&box, start_, end_);
    if (int rc = fpRectToArray(&box, rect->v.array)) return rc;
    moveMembers(page_, start_, end_, -box.left, -box.bottom);
    entered_ = true;
    if (int rc = putReal(widget_, "Tx", -box.left)) return rc;
    return putReal(widget_, "Ty", -box.bottom);
  }

  // Runs its work once: rewriteForm calls it after the stream is written, and the destructor's
  // later call finds entered_ false. The shift is read back from the widget and negated, so /Tx
  // -100 moves the members by +100.
  void restore() {
    if (!entered_) return;
    entered_ = false;
    FPObj* tx = fpDictFind(widget_, "Tx");
    FPObj* ty = fpDictFind(widget_, "Ty");
    if (!tx || !ty) return;
    moveMembers(page_, start_, end_, -fpObjToFloat(tx), -fpObjToFloat(ty));
    fpDictRemoveKey(widget_, fpNameFind("Tx"));
    fpDictRemoveKey(widget_, fpNameFind("Ty"));
  }

 private:
  FPPage* page_;
  VisObj* start_;
  VisObj* end_;
  FPDict* widget_;
  bool entered_ = false;
};

// The new appearance replaces the one the widget shows: the entry of its
// state in a state dictionary, else the appearance itself.
int putAppearance(VisForm* form, const FPObj* ref) {
  FPObj* normal = fpDictFind(form->appearanceDict, form->resourceName->text);
  FPObj* state = fpDictFind(form->widgetDict, "AS");
  // With the resource name N, /AS /On and a dictionary under N, only the On entry inside it
  // changes and the other states keep their streams. If N holds something else, or /AS is not a
  // name, the N entry itself is replaced.
  if (normal && normal->type == kObjDict && state && state->type == kObjName) {
    return fpDictPut(normal->v.dict, state->v.name, ref);
  }
  return fpDictPut(form->appearanceDict, form->resourceName, ref);
}

int putFormStream(FPPage* page, VisForm* form, const FPObj* ref) {
  // The appearance dictionary decides first; only a plain form is looked up by name among the
  // page's resources. When no XObject dictionary is found for it, there is no entry to replace and
  // the result is 0.
  if (form->appearanceDict) return putAppearance(form, ref);
  FPDict* holder = form->resourceName ? fpPageFindResourceDict(page, "XObject", form->resourceName->text) : nullptr;
  return holder ? fpDictPut(holder, form->resourceName, ref) : 0;
}

// The new stream's dictionary: the old entries, the members' box and the
// identity matrix (the members are stored in page space).
int describeNewStream(FPPage* page, FPStream* stream, FPStream* old, const FPRect& box) {
  // The old entries go in first, so that the BBox and Matrix put afterwards prevail over those of
  // the old form.
  if (int rc = old ? fpFormCopyDictEntries(stream, old) : 0) return rc;
  if (int rc = fpDictPutRect(stream->dict, "BBox", &box)) return rc;
  return putIdentityMatrix(page->doc, stream->dict);
}

// Writes the members of the form into a new stream and puts it where the
// form is used.
int rewriteForm(FPPage* page, VisObj* formStart, VisObj* formEnd, const std::string& path) {
  VisForm* form = fpVisForm(formStart);
  FPDict* resources = formDict(formStart);
  // On an early return the destructors run in reverse order: the frame restores the members, then
  // the dictionary comes off the resources stack.
  StackedResources stacked;
  WidgetFrame frame(page, formStart, formEnd);
  if (form->appearanceDict) {
    if (int rc = stacked.push(page, fpWidgetAppearanceDict(form->widgetDict, page))) return rc;
    if (int rc = frame.enter()) return rc;
  } else if (fpFormIsGroup(formStart) && fpDictFindStored(resources, "Resources")) {
    // The form's whole dictionary is pushed, not its /Resources; fpFormOnResourceStack looks
    // inside each entry for that reason. A form that is neither an appearance nor a group with
    // resources of its own pushes nothing.
    if (int rc = stacked.push(page, resources)) return rc;
  }
  FPRect box{};
  // This has to run while the frame is entered, so that a widget's content and the box used for
  // /BBox are both relative to the origin of its /Rect.
  if (int rc = writeMembers(page, formStart->next, formEnd, path, &box, resources)) return rc;
  FPStream* stream = fpStreamFileCompress(page->doc, path.c_str(), nullptr);
  if (!stream) return trvGetError();
  if (int rc = describeNewStream(page, stream, form->formStream, box)) return rc;
  // The stack and the members are put back before any entry is changed, since only the writing
  // needed them.
  stacked.pop();
  frame.restore();
  FPObj ref = fpObjMakeRef(stream->dict->ownKey);
  if (int rc = putFormStream(page, form, &ref)) return rc;
  if (int rc = TmpResFlush(page->resources)) return rc;
  // The node switches to the new stream last; when a step above fails it keeps the old one.
  form->formStream = stream;
  return 0;
}

bool isForm(const VisObj* node) { return node && node->kind == kVisFormStart; }

}  // namespace

VisObj* fpFormFindEnd(VisObj* formStart) {
  // Counts the forms still open, so that nested pairs are skipped: for start, start, end, end the
  // count goes 1, 2, 1, 0 and the second end is returned. Null means the list ran out first.
  int open = 0;
  for (VisObj* n = formStart; n; n = n->next) {
    if (n->kind == kVisFormStart) ++open;
    if (n->kind == kVisFormEnd && --open == 0) return n;
  }
  return nullptr;
}

int fpFormCreateContentStream(FPPage* page, FPStream* stream, VisObj* first, VisObj* end) {
  std::string path;
  if (int rc = makeContentFile(page, "fpFormCreateContentStream", &path)) return rc;
  // The run stops before `end`. No box is asked for, as the one caller here has already put /BBox
  // in the stream's dictionary.
  if (int rc = writeMembers(page, first, end, path, nullptr, stream->dict)) return rc;
  return fpStreamFileCompress(page->doc, path.c_str(), stream) ? 0 : trvGetError();
}

int fpFormModifyStream(FPPage* page, VisObj* formStart) {
  // A null page or a node that is not a FormStart counts as nothing to do, not as an error.
  if (!page || !isForm(formStart)) return 0;
  std::string path;
  if (int rc = makeContentFile(page, "fpFormModifyStream", &path)) return rc;
  VisObj* formEnd = fpFormFindEnd(formStart);
  if (!formEnd) return trvSetError(kErrOutOfRange, "unable to locate end of form");
  return rewriteForm(page, formStart, formEnd, path);
}

// Wraps the nodes from `first` to `last`, both included, in a new form and returns its FormStart,
// or null on failure. Without a page, the one holding `first` is searched for.
VisObj* fpFormCreateFromRun(FPDoc* doc, FPPage* page, FPDict* resources, VisObj* first, VisObj* last,
                            const FPMatrix* matrix) {
  if (!page) page = fpDocFindPageByAddress(doc, first);
  if (!page || !first || !last) {
    trvSetError(kErrInvalidArgument, "No page holds the run");
    return nullptr;
  }
  // Each allocation is tried only when the one before it succeeded, so the single test of dict
  // covers all four.
  VisObj* start = fpVisAlloc(doc->mainChain, kVisFormStart);
  VisObj* end = start ? fpVisAlloc(page->chain, kVisFormEnd) : nullptr;
  auto* stream = end ? static_cast<FPStream*>(trvChainAllocr(doc->mainChain, sizeof(FPStream))) : nullptr;
  FPDict* dict = stream ? fpDictCreate(doc) : nullptr;
  if (!dict) return nullptr;
  *stream = FPStream{};
  stream->owner = doc;
  stream->dict = dict;
  FPObj object = fpObjMakeFile(stream);
  // The stream joins the document's objects before a reference to it is built from ownKey below.
  if (!fpDocAddObj(doc, &object, nullptr)) return nullptr;
  VisForm* form = fpVisForm(start);
  form->formStream = stream;
  if (matrix) form->invokeMatrix = *matrix;
  else fpMatrixIdentity(&form->invokeMatrix);
  // The box function takes an exclusive end, so last->next is passed to have `last` counted.
  fpVisRunBBox(&start->bbox, first, last->next);
  FPObj ref = fpObjMakeRef(dict->ownKey);
  form->resourceName = fpResNewName(resources, doc, &ref, "XObject");
  if (!form->resourceName) return nullptr;
  if (fpDictPutRect(dict, "BBox", &start->bbox) || fpDictPutName(dict, "Type", "XObject") ||
      fpDictPutName(dict, "Subtype", "Form") || fpDictPutKey(dict, "FormType", fpObjInt(1))) {
    return nullptr;
  }
  const FPObj name = fpObjMakeName(form->resourceName);
  if (fpDictPutKey(dict, "Name", &name)) return nullptr;
  // The new form stands where the run stood, so it takes the parent of the run's first node.
  start->formParent = first->formParent;
  end->formParent = start;
  fpPageInsertVisBefore(page, nullptr, start, first);
  // Once linked after `last`, the end node also serves as the exclusive bound of the run when the
  // content is written.
  fpPageInsertVisAfter(page, last, end);
  if (fpFormCreateContentStream(page, stream, first, end) != 0) {
    // Taking out both markers leaves the run in the page's list without a half-made form around
    // it.
    fpPageUnlinkVis(page, start);
    fpPageUnlinkVis(page, end);
    return nullptr;
  }
  return start;
}

int fpFormHasAttribs(const VisObj* formStart) {
  // isForm has to come first here and in the two tests below, as the node's form part is read
  // right after it.
  return isForm(formStart) && fpDictFindDict(formDict(formStart), "TarvelAttribs") ? 1 : 0;
}

int fpFormIsWidgetAppearance(const VisObj* formStart) {
  return isForm(formStart) && fpVisForm(formStart)->appearanceDict ? 1 : 0;
}

int fpFormIsGroup(const VisObj* formStart) {
  // The presence of the entry is enough, so it is looked up as stored and its type is not
  // examined.
  return isForm(formStart) && fpDictFindStored(formDict(formStart), "Group") ? 1 : 0;
}

int fpFormCopyDictEntries(FPStream* newStream, FPStream* oldStream) {
  if (!newStream || !oldStream) return 0;
  return fpDictForEach(
      oldStream->dict,
      [](const char* key, FPObj* value, void* user) {
        // These keys describe how the old stream's bytes were encoded and how long they were,
        // which does not hold for the newly compressed data.
        for (std::string_view encoding : {"Filter", "DecodeParms", "Length", "DL"}) {
          if (encoding == key) return 0;
        }
        FPDict* target = static_cast<FPDict*>(user);
        FPName* name = fpNameFind(key);
        return name && fpDictPut(target, name, value) == 0 ? 0 : 1;
      },
      newStream->dict);
}

int fpFormOnResourceStack(FPDict* dict, FPPage* page) {
  if (!dict || !page) return 0;
  for (int32_t i = 0; i <= page->formResourcesTop; ++i) {
    FPDict* entry = page->formResources[i];
    // An entry may be the resource dictionary itself or a form dictionary that holds it under
    // /Resources, so both are compared.
    if (entry == dict || fpDictFindDict(entry, "Resources") == dict) return 1;
  }
  return 0;
}
