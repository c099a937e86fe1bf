// Before a list is written: fonts named in the page resources, and forms
// marked for grouping.
#include <vector>

#include "core/objects/object_make.h"
#include "core/objects/array.h"
#include "core/objects/dict.h"
#include "core/base/error_status.h"
#include "core/objects/name.h"
#include "core/objects/object_table.h"
#include "doc/write/content_writer.h"
#include "doc/model/select_hooks.h"
#include "core/objects/dict_find.h"
#include "doc/content/form_xobject.h"
#include "doc/page/page_imports.h"
#include "doc/page/page_resources.h"
#include "doc/content/vis_flags.h"
#include "doc/page/widget_place.h"
#include "fonts/font/font_record.h"

namespace {

// Compared with the count of forms open at once: the 512th nested start ends the regrouping walk
// with 0, and groupings already made stay.
constexpr int kMaxFormNesting = 511;

// Makes `dict` an indirect object when it is not one yet.
int makeIndirect(FPDoc* doc, FPDict* dict) {
  // A nonzero key means the dictionary is already indirect, so calling this again for a shared
  // dictionary adds nothing.
  if (dict->ownKey) return 0;
  FPObj value = fpObjMakeDict(dict);
  // The fallback code keeps a failed add from returning 0, which callers read as success.
  return fpDocAddObj(doc, &value, nullptr) ? 0 : (trvGetError() ? trvGetError() : kErrOutOfMemory);
}

// A required dictionary entry, made indirect.
int indirectEntry(FPDoc* doc, FPDict* dict, const char* key) {
  FPObj* value = fpDictGetObj(dict, key, kObjDict);
  if (!value) return trvGetError();
  return makeIndirect(doc, value->v.dict);
}

// Works from the inside out: each descendant's own entries become indirect, then the descendant
// itself, and last its array slot.
int registerDescendants(FPDoc* doc, FPDict* font) {
  FPObj* descendants = fpDictGetObj(font, "DescendantFonts", kObjArray);
  if (!descendants) return trvGetError();
  FPArray* array = descendants->v.array;
  for (int32_t i = 0; i < fpArrayCount(array); ++i) {
    FPObj& element = array->elements[i];
    // Only dictionaries held directly in the array need work; an element of another type, such as
    // a reference, stays as it is.
    if (element.type != kObjDict) continue;
    FPDict* cidFont = element.v.dict;
    if (int rc = indirectEntry(doc, cidFont, "FontDescriptor")) return rc;
    if (int rc = indirectEntry(doc, cidFont, "CIDSystemInfo")) return rc;
    if (int rc = makeIndirect(doc, cidFont)) return rc;
    // The reference is built from the key that makeIndirect has just ensured, so this cannot move
    // above that call.
    FPObj reference = fpObjMakeRef(cidFont->ownKey);
    element = reference;
  }
  return 0;
}

// Searches by the dictionary itself first, then by its key among the imported references; a font
// without a key has no second search.
bool standsInResources(FPPage* page, FPDict* fontDict) {
  FPObj value = fpObjMakeDict(fontDict);
  if (fpPageFindResource(page, "Font", &value)) return true;
  return fontDict->ownKey && fpPageFindImportedResourceRef(page, fontDict->ownKey, "Font");
}

int prepareText(FPPage* page, VisObj* node) {
  FPFont* font = fpVisText(node)->font;
  if (!font || !font->dict || fpVisIsControlText(node) || standsInResources(page, font->dict)) return 0;
  if (!page->doc->writing) {
    if (FPName* mark = fpNameFind("OffDisc")) fpDictRemoveKey(font->dict, mark);
  }
  return fpPageRegisterFont(page, font);
}

// Null means the form has nothing to stack: no widget appearance, no stream dictionary, or one
// without a Resources entry.
FPDict* stackedResources(FPPage* page, const VisForm* form) {
  if (form->widgetDict) return fpWidgetAppearanceDict(form->widgetDict, page);
  FPDict* dict = form->formStream ? form->formStream->dict : nullptr;
  return dict && fpDictFindStored(dict, "Resources") ? dict : nullptr;
}

}  // namespace

int fpPageRegisterFont(FPPage* page, FPFont* font) {
  if (!page || !font || !font->dict) return trvSetError(kErrInvalidArgument, "fpPageRegisterFont: no font");
  FPDoc* doc = font->dict->owner;
  FPDict* dict = font->dict;
  // A font that already has a key skips this whole block, and its nested dictionaries are not
  // visited.
  if (!dict->ownKey) {
    if (int rc = makeIndirect(doc, dict)) return rc;
    if (fpDictFindStored(dict, "FontDescriptor")) {
      if (int rc = indirectEntry(doc, dict, "FontDescriptor")) return rc;
    } else if (int rc = registerDescendants(doc, dict)) {
      return rc;
    }
  }
  if (fpPageImportResourceRef(page, doc, dict->ownKey, "Font")) return 0;
  return trvGetError() ? trvGetError() : trvSetError(kErrNoSuchObject, "No Name for Font Resource");
}

int fpPageWriterPrepare(FPPage* page, VisObj* first) {
  if (!page) return 0;
  std::vector<bool> pushed;  // per open form: whether it stacked resources
  int skip = 0;
  int rc = 0;
  for (VisObj* n = first; n && rc == 0; n = n->next) {
    // Counts open forms inside an unmodified one: its start sets 1, a nested start makes 2, and
    // the two ends bring it back to 0. The last end is consumed here, so it never pops an entry
    // that was not pushed.
    if (skip) {
      skip += n->kind == kVisFormStart ? 1 : n->kind == kVisFormEnd ? -1 : 0;
      continue;
    }
    if (n->kind == kVisFormStart) {
      const VisForm* form = fpVisForm(n);
      if (!form->modified) {
        skip = 1;
        continue;
      }
      FPDict* resources = fpFormIsWidgetAppearance(n) || fpFormIsGroup(n) ? stackedResources(page, form) : nullptr;
      bool stack = resources && page->formResourcesTop + 1 < kFormResourcesDepth;
      if (stack) page->formResources[++page->formResourcesTop] = resources;
      // Recorded even when false, whether for lack of resources or a full stack, so that each end
      // pops the entry of its own start.
      pushed.push_back(stack);
    } else if (n->kind == kVisFormEnd && !pushed.empty()) {
      if (pushed.back()) page->formResourcesTop--;
      pushed.pop_back();
    } else if (n->kind == kVisText && !n->excluded) {
      rc = prepareText(page, n);
    }
  }
  // An error, or a list that ends inside a form, leaves entries open; undoing them returns
  // formResourcesTop to its value on entry.
  for (bool stacked : pushed) {
    if (stacked) page->formResourcesTop--;
  }
  return rc;
}

int fpPageRegroupAttribForms(FPPage* page) {
  if (!page) return 0;
  int depth = 0;
  for (VisObj* n = page->listHead.next; n; n = n->next) {
    // The guard ignores an end without a start, which would otherwise make the depth negative and
    // loosen the nesting limit.
    if (n->kind == kVisFormEnd && depth > 0) --depth;
    if (n->kind != kVisFormStart) continue;
    if (++depth > kMaxFormNesting) return 0;
    if (!fpFormHasAttribs(n)) continue;
    if (int rc = docSelectGroupRun(page->doc->select, page, n, fpFormFindEnd(n))) return rc;
  }
  return 0;
}
