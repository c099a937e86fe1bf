#include "doc/page/widget_place.h"

#include <cstring>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/objects/object_make.h"
#include "core/objects/array.h"
#include "core/objects/dict.h"
#include "core/base/error_status.h"
#include "core/geometry/matrix.h"
#include "core/objects/name.h"
#include "core/objects/object_table.h"
#include "core/geometry/rect.h"
#include "core/base/trace.h"
#include "core/base/work_counter.h"
#include "core/objects/dict_find.h"
#include "doc/content/form_run.h"
#include "doc/content/gstate_ops.h"
#include "doc/content/vis_obj.h"
#include "doc/model/form_fields.h"
#include "doc/page/page.h"
#include "doc/page/page_list.h"
#include "doc/page/rect_array.h"

namespace {

// One page's placing of widgets: each dictionary is placed once, and the
// kids of a list that some widgets share (a form may give a hundred widgets
// one list of thousands) are walked once.
struct WidgetWalk {
  FPPage* page;
  std::unordered_set<const FPDict*> seen;
  int depth;
  std::unordered_set<const FPArray*> kidLists;
};

bool seenBefore(WidgetWalk& walk, FPDict* dict) {
  trvWorkAdd(1);
  return !walk.seen.insert(dict).second;
}

// A kid or /P entry as a dictionary; null with the error set otherwise.
FPDict* entryDict(FPDoc* doc, FPObj* entry) {
  FPObj* object = entry && entry->type == kObjRef ? fpDocGetObj(doc, entry->v.key) : entry;
  if (object && object->type == kObjDict) return object->v.dict;
  if (object || trvGetError() == 0) trvSetError(kErrTypeCheck, "Widget entry is not a dictionary");
  return nullptr;
}

FPArray* kidsOf(FPDict* dict) { return fpDictFindArray(dict, "Kids"); }

// The appearance matrix of a turn by `rotation` degrees into `box`.
FPMatrix appearanceMatrix(int rotation, const FPRect& box) {
  switch (rotation) {
    case 90: return {0, 1, -1, 0, box.right, box.bottom};
    case 180: return {-1, 0, 0, -1, box.right, box.top};
    case 270: return {0, -1, 1, 0, box.left, box.top};
    default: return {1, 0, 0, 1, box.left, box.bottom};
  }
}

int turnOf(FPDict* annotation) {
  int32_t r = fpDictIntOr(fpDictFindDict(annotation, "MK"), "R", 0) % 360;
  if (r < 0) r += 360;
  if (r % 90 != 0) {
    trvTrace("Widget /MK /R %d is no quarter turn: placed upright\n", r);
    return 0;
  }
  return r;
}

FPDict* appearanceDictOf(FPDict* annotation) {
  if (FPDict* ap = fpDictFindDict(annotation, "AP")) return ap;
  trvSetError(kErrUnexpectedFormat, "AcroForm Text Field apperance dict");
  return nullptr;
}

// The normal appearance: /N itself, or its state under /AS; null when there
// is none (no error then).
FPObj* normalAppearance(FPDict* annotation, FPDict* ap) {
  FPObj* normal = fpDictFind(ap, "N");
  if (!normal || normal->type != kObjDict) return normal;
  FPObj* state = fpDictFind(annotation, "AS", kObjName);
  if (!state) return nullptr;
  return fpDictFind(normal->v.dict, state->v.name->text);
}

int placeWidget(WidgetWalk& walk, FPDict* annotation);

int placeKids(WidgetWalk& walk, FPDict* annotation, FPArray* kids) {
  if (int rc = fpWidgetStart(annotation, walk.page)) return rc;
  int result = 0;
  const bool walked = !walk.kidLists.insert(kids).second;
  for (int32_t i = 0; i < fpArrayCount(kids) && result == 0 && !walked; ++i) {
    FPDict* kid = entryDict(walk.page->doc, &kids->elements[i]);
    result = kid ? placeWidget(walk, kid) : trvGetError();
  }
  int closed = fpWidgetEnd(walk.page);
  return result ? result : closed;
}

int runAppearance(FPPage* page, FPDict* annotation, FPDict* ap, FPStream* stream, const FPRect& box) {
  FPDoc* doc = page->doc;
  FPName* name = fpNameIntern("N");
  if (!name) return trvGetError();
  fpPageMakeCurrent(page);
  if (int rc = fpvGStatePush(doc)) return rc;
  // Widgets are drawn in default user space, whatever state the page's own
  // content left behind.
  fpvGStateInit(&page->gstate, &page->baseMatrix);
  FPMatrix m = appearanceMatrix(turnOf(annotation), box);
  fpMatrixConcat(&page->gstate.ctm, &m, &page->gstate.ctm);
  if (int rc = fpFormRun(page, name, stream, annotation, ap)) trvTrace("Widget appearance failed: %d\n", rc);
  fpvGStatePop(doc);
  return 0;
}

// A text or choice field whose appearance drew no text (an empty or stale
// one, as in a form that asks viewers to make its appearances): its value is
// in the field alone, so it stands in the list as well, empty, as a field
// drawn by no appearance does.
bool valueWithoutDrawing(FPPage* page, FPDict* annotation, const VisObj* before) {
  for (const VisObj* node = before ? before->next : nullptr; node; node = node->next)
    if (node->kind == kVisText) return false;
  PageWidget field{annotation, nullptr, FPObj{}};
  const FPName* type = fpFieldGetType(page, &field);
  trvClearError();
  return type && (std::strcmp(type->text, "Tx") == 0 || std::strcmp(type->text, "Ch") == 0);
}

int placeWidget(WidgetWalk& walk, FPDict* annotation) {
  if (seenBefore(walk, annotation)) return 0;
  if (walk.depth >= kWidgetMaxDepth) return trvSetError(kErrLimitCheck, "Widget kids nested too deeply");
  if (!fpDictFindStored(annotation, "AP")) {
    FPArray* kids = kidsOf(annotation);
    // A field drawn by no appearance still stands in the list, empty, so
    // that what reads the page's fields (its value in an export) finds it.
    if (!kids) {
      if (int rc = fpWidgetStart(annotation, walk.page)) return rc;
      return fpWidgetEnd(walk.page);
    }
    ++walk.depth;
    int rc = placeKids(walk, annotation, kids);
    --walk.depth;
    return rc;
  }
  FPDict* ap = appearanceDictOf(annotation);
  if (!ap) return trvGetError();
  FPObj* appearance = normalAppearance(annotation, ap);
  if (!appearance) return 0;
  if (appearance->type != kObjFile || !appearance->v.stream) {
    return trvSetError(kErrUnexpectedFormat, "Bad format for AcroForm Text Field apperance stream");
  }
  FPObj* rect = fpDictGetObj(annotation, "Rect", kObjArray);
  if (!rect) return trvGetError();
  FPRect box;
  if (int rc = fpRectFromArrayObj(&box, rect)) return rc;
  fpRectNormalise(&box);
  VisObj* before = fpPageGetLastVisObject(walk.page);
  if (int rc = runAppearance(walk.page, annotation, ap, appearance->v.stream, box)) return rc;
  if (!valueWithoutDrawing(walk.page, annotation, before)) return 0;
  if (int rc = fpWidgetStart(annotation, walk.page)) return rc;
  return fpWidgetEnd(walk.page);
}

struct KidFrame {
  FPArray* kids;
  int32_t next;
};

// The /P answer of one dictionary: 1 or 0, -1 without a /P reference, or
// the error code.
int answerOfP(FPPage* page, FPDict* dict) {
  FPObj* p = fpDictFindStored(dict, "P");
  if (!p || p->type != kObjRef) return -1;
  FPDict* target = entryDict(page->doc, p);
  if (!target) return trvGetError();
  return target == page->dict ? 1 : 0;
}

// The answers of kid lists walked for one page, -1 for a list of which
// nothing decides: a list that many widgets share is walked once.
using KidListAnswers = std::unordered_map<const FPArray*, int>;

// Notes `answer` for every list being walked: each one's first answer,
// since what came before in it decided nothing.
int answerLists(const std::vector<KidFrame>& frames, KidListAnswers* answers, int answer) {
  for (const KidFrame& frame : frames) (*answers)[frame.kids] = answer;
  return answer;
}

// fpWidgetOnPage, with the answers of the lists walked before on the page.
int onPage(FPPage* page, FPDict* annotation, KidListAnswers* answers) {
  std::unordered_set<const FPDict*> seen{annotation};
  int answer = answerOfP(page, annotation);
  if (answer != -1) return answer;
  std::vector<KidFrame> frames;
  // Whether to walk the list: -1 when it is new, else its answer.
  auto known = [answers](FPArray* kids) {
    auto found = answers->find(kids);
    return found == answers->end() ? -2 : found->second;
  };
  if (FPArray* kids = kidsOf(annotation)) {
    if (int before = known(kids); before != -2) return before;
    frames.push_back({kids, 0});
  }
  while (!frames.empty()) {
    KidFrame& frame = frames.back();
    if (frame.next >= fpArrayCount(frame.kids)) {
      (*answers)[frame.kids] = -1;
      frames.pop_back();
      continue;
    }
    FPDict* kid = entryDict(page->doc, &frame.kids->elements[frame.next++]);
    if (!kid) return answerLists(frames, answers, trvGetError());
    trvWorkAdd(1);
    if (!seen.insert(kid).second) continue;
    answer = answerOfP(page, kid);
    if (answer != -1) return answerLists(frames, answers, answer);
    FPArray* kids = kidsOf(kid);
    if (!kids || frames.size() >= static_cast<std::size_t>(kWidgetMaxDepth)) continue;
    const int before = known(kids);
    if (before == -2) frames.push_back({kids, 0});
    if (before != -2 && before != -1) return answerLists(frames, answers, before);
  }
  return -1;
}

}  // namespace

int fpPageAddWidgets(FPPage* page) {
  if (!page) return 0;
  FPObj* annots = fpDictFind(page->dict, "Annots", kObjArray);
  if (!annots) return 0;
  FPArray* list = annots->v.array;
  KidListAnswers answers;
  WidgetWalk walk{page, {}, 0, {}};
  for (int32_t i = 0; i < fpArrayCount(list); ++i) {
    // An entry that is no dictionary, or that cannot be read, is no widget
    // to place: it is passed over and the page keeps the rest.
    FPObj* entry = fpArrayGetObj(list, i);
    if (!entry || entry->type != kObjDict) {
      trvClearError();
      continue;
    }
    FPDict* annotation = entry->v.dict;
    FPObj* subtype = fpDictFind(annotation, "Subtype", kObjName);
    if (!subtype || std::strcmp(subtype->v.name->text, "Widget") != 0) continue;
    if (onPage(page, annotation, &answers) == 0) continue;
    if (int rc = placeWidget(walk, annotation)) return rc;
  }
  return 0;
}

// The kids are asked in order, depth first, each dictionary once.
int fpWidgetOnPage(FPPage* page, FPDict* annotation) {
  if (!page || !annotation) return -1;
  KidListAnswers answers;
  return onPage(page, annotation, &answers);
}

int fpWidgetPlace(FPDict* annotation, FPPage* page) {
  if (!annotation || !page) return 0;
  WidgetWalk walk{page, {}, 0, {}};
  return placeWidget(walk, annotation);
}

int fpWidgetPlaceKids(FPPage* page, FPDict* annotation, FPArray* kids) {
  if (!page) return 0;
  WidgetWalk walk{page, {annotation}, 1, {}};
  return placeKids(walk, annotation, kids);
}

int fpWidgetStart(FPDict* annotation, FPPage* page) {
  FPRect box{};
  if (FPObj* rect = fpDictFind(annotation, "Rect")) {
    if (int rc = fpRectFromArrayObj(&box, rect)) return rc;
  }
  VisObj* node = fpVisAlloc(page->doc->mainChain, kVisWidgetStart);
  if (!node) return trvGetError();
  node->bbox = box;
  fpVisWidget(node)->widget = fpObjMakeDict(annotation);
  fpPageAppendVisObject(page, node);
  return 0;
}

int fpWidgetEnd(FPPage* page) {
  VisObj* node = fpVisAlloc(page->doc->mainChain, kVisWidgetEnd);
  if (!node) return trvGetError();
  fpPageAppendVisObject(page, node);
  return 0;
}

FPDict* fpWidgetAppearanceDict(FPDict* annotation, FPPage*) {
  if (!annotation || !fpDictFindStored(annotation, "AP")) return nullptr;
  FPDict* ap = appearanceDictOf(annotation);
  FPObj* appearance = ap ? normalAppearance(annotation, ap) : nullptr;
  if (!appearance || appearance->type != kObjFile || !appearance->v.stream) return nullptr;
  return appearance->v.stream->dict;
}
