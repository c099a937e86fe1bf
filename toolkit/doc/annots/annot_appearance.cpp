/*
 * Writes a note's icon into its appearance streams and runs such streams back into display lists.
 * fpAnnotSetIconAppearance recolours the list, then either drops /AP for a standard icon or has
 * writeAppearance find or make the stream, set its box and write the content, and last updates /C.
 * The reading side picks a stream from /AP and hands it to the Type 3 glyph runner. Helpers return
 * 0 or an error code, and the first failure ends the work without undoing earlier steps.
 */
#include "core/base/chain.h"
#include "core/base/error_status.h"
#include "core/objects/array.h"
#include "core/objects/dict.h"
#include "core/objects/document_record.h"
#include "core/objects/name.h"
#include "core/objects/object_access.h"
#include "core/objects/object_make.h"
#include "core/objects/object_table.h"
#include "doc/annots/annot.h"
#include "doc/annots/annot_icon.h"
#include "doc/annots/annot_internal.h"
#include "doc/annots/vis_recolour.h"
#include "doc/content/form_resources_internal.h"
#include "doc/content/form_xobject.h"
#include "doc/content/text_type3.h"
#include "doc/model/dict_link.h"
#include "core/objects/dict_find.h"
#include "doc/page/rect_array.h"

namespace {

// Components are compared exactly, without tolerance, and the loop is also bounded by
// kColourMaxComponents so that a larger count cannot run past the array.
bool sameColour(const FPColour& a, const FPColour& b) {
  if (a.space != b.space || a.count != b.count) return false;
  for (int i = 0; i < a.count && i < kColourMaxComponents; ++i) {
    if (a.comps[i] != b.comps[i]) return false;
  }
  return true;
}

// The initialiser starts with the top and ends with the right side, so the height comes first:
// width 20 and height 30 give {30, 0, 0, 20}, stored as /BBox [0 0 20 30].
FPRect iconBox(int width, int height) {
  return FPRect{static_cast<float>(height), 0, 0, static_cast<float>(width)};
}

// Takes the result of a create call directly: a null array means that call failed, and its
// recorded error is returned.
int putArray(FPDict* dict, const char* key, FPArray* array) {
  if (!array) return trvGetError();
  const FPObj value = fpObjMakeArray(array);
  return fpDictPutKey(dict, key, &value);
}

// [1 0 0 1 0 0] as integers.
int putIdentity(FPDoc* doc, FPDict* dict) {
  FPArray* matrix = fpArrayCreate(doc, 0);
  const int32_t values[] = {1, 0, 0, 1, 0, 0};
  for (int32_t value : values) {
    if (!matrix || fpArrayAppend(matrix, fpObjInt(value))) return trvGetError();
  }
  return putArray(dict, "Matrix", matrix);
}

// A new resources object holding /ProcSet [/PDF], linked under /Resources.
int putProcSetResources(FPDoc* doc, FPDict* dict) {
  FPDict* resources = fpDocNewDictObj(doc);
  FPArray* procSet = resources ? fpArrayCreate(doc, 0) : nullptr;
  const FPObj* pdf = fpObjName("PDF");
  if (!procSet || !pdf || fpArrayAppend(procSet, pdf) || putArray(resources, "ProcSet", procSet)) {
    return trvGetError();
  }
  const FPObj value = fpObjMakeDict(resources);
  return fpDictPutLink(dict, "Resources", &value);
}

// /BBox [0 0 width height], in the existing array when it has four elements.
int setBBox(FPDict* dict, int width, int height) {
  const FPRect box = iconBox(width, height);
  FPArray* bbox = fpDictFindArray(dict, "BBox");
  if (fpArrayCount(bbox) == 4) return fpRectToArray(&box, bbox);
  return fpDictPutRect(dict, "BBox", &box);
}

// The appearance stream under `key` of /AP, made (with /AP) when missing.
FPStream* appearanceStream(FPDoc* doc, FPDict* dict, const char* key, int width, int height) {
  // A new /AP is linked into the annotation while still empty, so a later failure to make the
  // stream leaves an empty /AP behind.
  FPDict* appearances = fpDictFindDict(dict, "AP");
  if (!appearances) {
    appearances = fpDocNewDictObj(doc);
    const FPObj value = fpObjMakeDict(appearances);
    if (!appearances || fpDictPutLink(dict, "AP", &value)) return nullptr;
  }
  const FPObj* existing = fpDictFind(appearances, key);
  // An entry of another kind, such as a dictionary of appearance states, is not reused: a new form
  // takes its key.
  if (existing && existing->type == kObjFile && existing->v.stream) return existing->v.stream;
  FPObj* made = fpAnnotCreateFormXObject(doc, width, height);
  return made && fpDictPutLink(appearances, key, made) == 0 ? made->v.stream : nullptr;
}

int writeAppearance(FPPage* page, FPDict* dict, VisObj* list, int down, int width, int height) {
  FPStream* stream = appearanceStream(page->doc, dict, down ? "D" : "N", width, height);
  if (!stream) return trvGetError();
  if (int rc = setBBox(stream->dict, width, height)) return rc;
  // The form's own resources must be on the page's stack before the content is written, and the
  // local object keeps its scope until that call has returned.
  StackedResources stacked;
  if (int rc = stacked.push(page, stream->dict)) return rc;
  return fpFormCreateContentStream(page, stream, list, nullptr);
}

int setNoteColour(const FPObj* annotation, const FPColour* colour, int down) {
  // An existing /C takes the first three components of the new colour, so the caller should pass
  // an RGB colour. Without /C the new colour is not used: the entry becomes yellow, or black for
  // the down look.
  if (fpDictFind(annotDict(annotation), "C")) {
    return fpAnnotSetColour(annotation, colour->comps[0], colour->comps[1], colour->comps[2]);
  }
  return down ? fpAnnotSetColour(annotation, 0, 0, 0) : fpAnnotSetColour(annotation, 1, 1, 0);
}

}  // namespace

FPObj* fpAnnotCreateFormXObject(FPDoc* doc, int width, int height) {
  // The chain hands out plain memory, so the whole record is assigned before its fields are
  // filled. The form is added to the document last, so a failed entry leaves no half-made form
  // object there.
  auto* stream = static_cast<FPStream*>(trvChainAllocr(doc->mainChain, sizeof(FPStream)));
  FPDict* dict = stream ? fpDictCreate(doc) : nullptr;
  if (!dict) return nullptr;
  *stream = FPStream{};
  stream->owner = doc;
  stream->dict = dict;
  const FPRect box = iconBox(width, height);
  if (fpDictPutRect(dict, "BBox", &box) || fpDictPutName(dict, "Type", "XObject") ||
      fpDictPutName(dict, "Subtype", "Form") || putIdentity(doc, dict) || putProcSetResources(doc, dict)) {
    return nullptr;
  }
  const FPObj value = fpObjMakeFile(stream);
  return fpDocAddObj(doc, &value, nullptr);
}

int fpAnnotSetIconAppearance(FPPage* page, const FPObj* annotation, const FPColour* newColour,
                             const FPColour* oldColour, VisObj* list, int down, int force, int width, int height) {
  // Both colours are read before the annotation is checked, so neither pointer may be null.
  const bool recolour = !sameColour(*newColour, *oldColour);
  FPDict* dict = annotDict(annotation);
  if ((!recolour && !force) || !dict) return 0;
  // The list is changed in place and before it is written, so the stream gets the new colour and
  // the caller's list keeps it too. With `force` and equal colours the list is written as it
  // stands.
  if (recolour) fpVisRecolourList(list, newColour, oldColour);
  if (fpAnnotHasStandardIcon(annotation)) {
    // Viewers draw the standard icons themselves, so the whole /AP goes, the normal and the down
    // look together, whichever one `down` asked for.
    fpDictRemoveEntry(dict, "AP");
  } else if (int rc = writeAppearance(page, dict, list, down, width, height)) {
    return rc;
  }
  return setNoteColour(annotation, newColour, down);
}

// `normal` has the opposite sense to the `down` of fpAnnotSetIconAppearance: non-zero picks /N. An
// entry that is a dictionary of states gives null without an error set here.
VisObj* fpAnnotGetAppearance(FPPage* page, const FPObj* annotation, int normal, TRVChain* chain) {
  FPDict* appearances = fpDictFindDict(annotDict(annotation), "AP");
  const FPObj* stream = fpDictFind(appearances, normal ? "N" : "D");
  if (!stream || stream->type != kObjFile) return nullptr;
  return fpAnnotParseAppearance(page, stream, chain);
}

VisObj* fpAnnotParseAppearance(FPPage* page, const FPObj* stream, TRVChain* chain) {
  // Red is the starting fill, so shapes whose stream sets no colour of its own come out red in the
  // list.
  const FPColour red = fpColourMakeRGB(1, 0, 0);
  const FPMatrix identity = {1, 0, 0, 1, 0, 0};
  return fpFontParseType3Charstring(page, stream, chain, &red, &identity);
}
