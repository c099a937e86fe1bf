// gs: applies an ExtGState dictionary and keeps the stack of dictionaries in
// force as small as the merged state allows.
#include <vector>

#include "core/objects/array.h"
#include "core/objects/dict.h"
#include "core/base/error_status.h"
#include "core/parser/interp_stacks.h"
#include "core/objects/object_access.h"
#include "core/objects/object_compare.h"
#include "core/objects/object_text.h"
#include "doc/content/content_operators.h"
#include "doc/content/content_page.h"
#include "doc/content/extgstate.h"
#include "core/objects/dict_find.h"
#include "doc/page/page_resources.h"
#include "doc/content/text_state.h"
#include "fonts/font/font.h"

namespace {

using Entries = ExtGStateEntries;

struct CoverWalk {
  FPDict* merged;
  bool covered = true;
};

int checkCovered(const char* key, FPObj* value, void* user) {
  auto* walk = static_cast<CoverWalk*>(user);
  if (!fpObjEqualAsEq(value, fpDictFindStored(walk->merged, key))) walk->covered = false;
  return 0;
}

// 1 when every entry of `dict` already stands, equal, in `merged`.
bool mergedCovers(FPDict* merged, FPDict* dict) {
  CoverWalk walk{merged};
  fpDictForEach(dict, checkCovered, &walk);
  return walk.covered;
}

// A new merged dictionary: the old entries with those of `dict` over them.
// The old one stays as it is, since saved states still hold it.
FPDict* mergeInto(FPDoc* doc, FPDict* old, FPDict* dict) {
  FPDict* merged = fpDictCreate(doc);
  if (!merged) return nullptr;
  if (old && fpDictMerge(merged, old) != 0) return nullptr;
  if (fpDictMerge(merged, dict) != 0) return nullptr;
  return merged;
}

void stackOnly(GState* gs, FPDict* dict) {
  gs->extGStack[0] = dict;
  gs->extGTop = 0;
}

// Places the new top dictionary on the stack, reusing what the stack holds
// when the merged state allows.
void placeOnStack(GState* gs) {
  Entries merged = fpExtGStateEntries(gs->extGMerged);
  std::vector<Entries> stack;
  for (int32_t i = 0; i <= gs->extGTop; ++i) stack.push_back(fpExtGStateEntries(gs->extGStack[i]));
  for (int32_t i = 0; i <= gs->extGTop; ++i) {
    if (fpExtGStateEntriesMatch(stack[i], merged)) return stackOnly(gs, gs->extGStack[i]);
  }
  Entries applied = fpExtGStateEntries(gs->extGState);
  if (fpExtGStateEntriesMatch(applied, merged)) return stackOnly(gs, gs->extGState);
  for (int32_t i = gs->extGTop; i >= 0; --i) {
    if (!fpExtGStateEntriesMatch(stack[i], applied)) continue;
    // The entries from i down to 0, the lower ones prevailing.
    Entries total;
    for (int32_t j = i; j >= 0; --j) {
      for (const auto& [key, value] : stack[j]) total[key] = value;
    }
    if (fpExtGStateEntriesMatch(merged, total)) {
      gs->extGTop = i;
      return;
    }
  }
  if (gs->extGTop + 1 < kExtGStackSize) gs->extGStack[++gs->extGTop] = gs->extGState;
}

}  // namespace

int fpfExtGState(FPDoc* doc) {
  FPPage* page = fpContentPage(doc, "gs");
  if (!page) return trvGetError();
  FPObj* operand = fpOpStackPop(doc);
  if (!operand) return trvGetError();
  if (operand->type != kObjName) return trvSetError(kErrSyntax, "Extended GState should be a name");
  FPName* name = operand->v.name;
  FPObj* value = fpPageLookupResource(page, "ExtGState", name->text, nullptr);
  if (!value || value->type != kObjDict)
    return trvSetError(kErrSyntax, "Invalid Extended GState (%s)", fpObjShortText(value));
  FPDict* dict = value->v.dict;
  GState* gs = &page->gstate;
  // Plain parameters apply every time: an operator may have changed them
  // since the same dictionary was applied.
  fpExtGStateApplyParams(doc, gs, dict);
  // A soft mask is placed in the space of the gs that sets it, whatever
  // cm follows; the same dictionary applied again places it anew.
  if (fpDictFindStored(dict, "SMask")) gs->extGMaskCtm = gs->ctm;
  if (dict == gs->extGState || mergedCovers(gs->extGMerged, dict)) return 0;
  FPDict* merged = mergeInto(doc, gs->extGMerged, dict);
  if (!merged) return trvGetError();
  gs->extGState = dict;
  gs->extGMerged = merged;
  placeOnStack(gs);
  return 0;
}
