#include "edit/layout/para_style.h"

#include <string_view>
#include <vector>

#include "core/base/error_status.h"
#include "core/objects/dict_find.h"
#include "core/objects/name.h"
#include "core/objects/object_make.h"
#include "doc/content/vis_props.h"
#include "doc/model/document_styles.h"
#include "doc/page/page_record.h"
#include "edit/layout/line_edit.h"
#include "edit/layout/lines.h"
#include "edit/layout/paragraphs.h"
#include "edit/styles/styles.h"

namespace {

// The story's paragraph end for `line`: its own paragraph's, else one
// added at the story's last line.
VisObj* paraEndOrNew(TLine* line) {
  VisObj* end = nullptr;
  fpTLGetParaDict(line, &end);
  if (end) return end;
  TLine* last = fpTLLastLine(line);
  if (!last || last->count == 0) {
    trvSetError(kErrOutOfRange, "No paragraph");
    return nullptr;
  }
  if (fpTLSetLineEnd(last, kTLParaEnd) != 0) return nullptr;
  fpTLGetParaDict(last, &end);
  return end;
}

int setDetectedLeading(TLine* line) {
  // Empty filler lines after the text show no leading.
  TLine* last = fpTLLastLine(line);
  TLine* before = last->prev;
  if (!before || before->galley != last->galley) return 0;
  const char* mode = nullptr;
  const float leading = fpTLDetectLeading(before, last, &mode);
  if (leading <= 0 || !mode) return 0;
  FPName* name = fpNameIntern(mode);
  if (!name) return trvGetError();
  const FPObj modeObj = fpObjMakeName(name);
  if (int rc = fpTLSetParaProperty(line, "LeadingMode", &modeObj)) return rc;
  return fpTLSetParaReal(line, "Leading", leading);
}

}  // namespace

int fpTLSetParaStyle(TLine* line, FPDict* style) {
  if (!line || !style) return trvSetError(kErrInvalidArgument, "fpTLSetParaStyle");
  VisObj* end = paraEndOrNew(line);
  if (!end) return trvGetError();
  end->tag = fpObjMakeDict(style);
  return setDetectedLeading(line);
}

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
// dictionary or a child of the style holds the style (or its child) and is
// laid out again.
void switchParagraphs(TLine* line, FPDict* style, FPDict* para) {
  for (TLine* l = fpTLFirstLine(line); l; l = l->next) {
    if (!fpTLLineEndsParaMark(l)) continue;
    VisObj* end = l->nodes[l->count - 1];
    FPDict* dict = dictOf(end);
    if (!dict || (dict != style && dict != para && styleGetParent(dict) != style)) continue;
    if (dict == para) end->tag = fpObjMakeDict(style);
    fpTLLineMarkChanged(fpTLParaFirstLine(l));
  }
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
  if (int rc = fpDictForEach(style, addMissing, para)) return rc;
  if (FPName* parent = fpNameFind("Parent")) fpDictRemoveKey(para, parent);
  fpDocTidyStyles(doc);
  switchParagraphs(line, style, para);
  if (int rc = takeContent(style, para)) return rc;
  fpDocTidyStyles(doc);
  return 0;
}
