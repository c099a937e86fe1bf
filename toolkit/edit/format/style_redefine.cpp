#include "edit/format/style_redefine.h"

#include <string_view>
#include <vector>

#include "core/base/error_status.h"
#include "core/objects/dict_find.h"
#include "core/objects/name.h"
#include "core/objects/object_make.h"
#include "doc/content/vis_props.h"
#include "doc/model/document_styles.h"
#include "doc/page/page_record.h"
#include "edit/format/format_internal.h"
#include "edit/layout/lines.h"
#include "edit/layout/paragraphs.h"
#include "edit/styles/styles.h"
#include "edit/undo/text_undo_switch.h"

namespace {

struct KeyOf {
  FPDict* style;
  FPName* key;
};

int matchValue(const char* key, FPObj* value, void* user) {
  auto* find = static_cast<KeyOf*>(user);
  if (!find->key && value->type == kObjDict && value->v.dict == find->style) find->key = fpNameFind(key);
  return 0;
}

struct KeyList {
  std::vector<FPName*> keys;
};

int collectKey(const char* key, FPObj*, void* user) {
  static_cast<KeyList*>(user)->keys.push_back(fpNameFind(key));
  return 0;
}

int addMissing(const char* key, FPObj* value, void* user) {
  auto* para = static_cast<FPDict*>(user);
  if (std::string_view(key) == "Parent" || fpDictFindStored(para, key)) return 0;
  return fpDictPutKey(para, key, value);
}

FPDict* dictOf(VisObj* node) {
  FPObj* props = fpVisGetPropsObj(node);
  return props && props->type == kObjDict ? props->v.dict : nullptr;
}

// Every paragraph of the story that uses the style, the paragraph's own
// dictionary or a child of the style holds the style (or its child), its
// characters take the style's new font and size, and it is laid out again.
int switchParagraphs(TLine* line, FPDict* style, FPDict* para, const StyleChange& change) {
  bool leftOut = false;
  for (TLine* l = fpTLFirstLine(line); l; l = l->next) {
    if (!fpTLLineEndsParaMark(l)) continue;
    VisObj* end = l->nodes[l->count - 1];
    FPDict* dict = dictOf(end);
    if (!dict || (dict != style && dict != para && styleGetParent(dict) != style)) continue;
    if (dict == para) end->tag = fpObjMakeDict(style);
    if (int rc = formatRestylePara(l, change, &leftOut)) return rc;
    fpTLLineMarkChanged(fpTLParaFirstLine(l));
  }
  // A letter the new font lacks keeps its font, as a style applied keeps it.
  trvClearError();
  return 0;
}

// The style's record takes the paragraph's entries in place of its own.
int takeContent(FPDict* style, FPDict* para) {
  KeyList old;
  fpDictForEach(style, collectKey, &old);
  for (FPName* key : old.keys) fpDictRemoveKey(style, key);
  return fpDictMerge(style, para);
}

}  // namespace

int fpTLRedefineStyle(TLine* line, FPDict* para) {
  FPDict* style = styleGetParent(para);
  if (!line || !style || !fpDictFindStored(style, "Name")) return trvSetError(kErrUnexpectedFormat, "Cannot redefine style");
  FPDoc* doc = line->page->doc;
  KeyOf find = {style, nullptr};
  if (doc->styles) fpDictForEach(doc->styles, matchValue, &find);
  if (!find.key) return trvSetError(kErrUnexpectedFormat, "Cannot locate style");
  StyleChange change = {styleGetFont(style), nullptr, styleGetReal(style, "FontSize"), 0};
  if (int rc = fpDictForEach(style, addMissing, para)) return rc;
  if (FPName* parent = fpNameFind("Parent")) fpDictRemoveKey(para, parent);
  fpDocTidyStyles(doc);
  change.newFont = styleGetFont(para);
  change.newSize = styleGetReal(para, "FontSize");
  {
    TextUndoOff unrecorded(doc);
    if (int rc = switchParagraphs(line, style, para, change)) return rc;
  }
  if (int rc = takeContent(style, para)) return rc;
  fpDocTidyStyles(doc);
  return 0;
}
