// Do: a form XObject's content runs into the page's list between a FormStart
// and a FormEnd node; an image XObject becomes an image node.
#include <cstring>

#include "core/objects/array.h"
#include "core/base/chain.h"
#include "core/objects/dict.h"
#include "core/base/error_status.h"
#include "core/parser/interp_stacks.h"
#include "core/geometry/matrix.h"
#include "core/objects/object_access.h"
#include "doc/content/content_operators.h"
#include "core/base/trace.h"
#include "doc/content/form_run.h"  // declares the form runner defined here
#include "doc/content/content_page.h"
#include "doc/content/content_run.h"
#include "core/objects/dict_find.h"
#include "doc/content/extgstate.h"
#include "doc/content/path_build.h"
#include "doc/content/image.h"
#include "doc/content/parse_state_internal.h"
#include "doc/page/page_list.h"
#include "doc/page/page_resources.h"

namespace {

// The form's /Matrix; the identity when it is absent or not six numbers.
void formMatrix(FPDict* dict, FPMatrix* m) {
  fpMatrixIdentity(m);
  FPObj* value = fpDictFind(dict, "Matrix");
  if (!value) return;
  float v[6];
  if (value->type != kObjArray || fpArrayCount(value->v.array) != 6) {
    trvTrace("Form /Matrix ignored: not six numbers\n");
    return;
  }
  for (int i = 0; i < 6; ++i) {
    if (fpObjToReal(fpArrayGetObj(value->v.array, i), &v[i]) != 0) {
      trvTrace("Form /Matrix ignored: not six numbers\n");
      return;
    }
  }
  *m = {v[0], v[1], v[2], v[3], v[4], v[5]};
}

VisFormState inheritedState(const GState& gs) {
  VisFormState state = {};
  state.fill = gs.fill;
  state.stroke = gs.stroke;
  state.lineWidth = gs.lineWidth;
  state.lineJoin = gs.lineJoin;
  state.lineCap = gs.lineCap;
  state.miterLimit = gs.miterLimit;
  state.flatness = gs.flatness;
  state.dashArray = gs.dashArray;
  state.dashPhase = gs.dashPhase;
  state.font = gs.font;
  state.fontSize = gs.fontSize;
  state.charSpacing = gs.charSpacing;
  state.wordSpacing = gs.wordSpacing;
  state.horizScale = gs.horizScale;
  state.leading = -gs.leading;
  state.rise = gs.rise;
  state.renderMode = gs.renderMode;
  return state;
}

VisObj* newFormNode(FPPage* page, int kind) {
  VisObj* node = fpVisAlloc(page->doc->mainChain, kind);
  if (node) fpPageAppendVisObject(page, node);
  return node;
}

// The form's content between its FormStart and FormEnd. Nodes of nested
// forms already name their own form.
int runForm(FPPage* page, FPName* name, FPStream* stream, FPDict* widget, FPDict* appearance) {
  GState* gs = &page->gstate;
  FPMatrix matrix;
  formMatrix(stream->dict, &matrix);
  fpMatrixConcat(&gs->ctm, &matrix, &gs->ctm);
  VisObj* start = fpVisAlloc(page->doc->mainChain, kVisFormStart);
  if (!start) return trvGetError();
  VisForm* form = fpVisForm(start);
  form->invokeMatrix = gs->ctm;
  form->resourceName = name;
  form->formStream = stream;
  form->widgetDict = widget;
  form->appearanceDict = appearance;
  form->inherited = inheritedState(*gs);
  if (int rc = fpVisSetExtGState(page, start)) return rc;
  fpPageAppendVisObject(page, start);
  page->formResources[++page->formResourcesTop] = stream->dict;
  int result = fpInterpRunStream(page, stream);
  page->formResourcesTop--;
  VisObj* end = newFormNode(page, kVisFormEnd);
  if (!end) return trvGetError();
  end->extGState = start->extGState;
  end->extGStack = start->extGStack;
  end->extGDepth = start->extGDepth;
  end->formParent = start;
  for (VisObj* node = start->next; node && node != end; node = node->next) {
    if (!node->formParent) node->formParent = start;
  }
  return result;
}

int doForm(FPDoc* doc, FPPage* page, FPName* name, FPStream* stream, FPDict* widget = nullptr,
           FPDict* appearance = nullptr) {
  if (page->formResourcesTop + 1 >= kFormResourcesDepth) return trvSetError(kErrStackOverflow, "Too many nested forms");
  if (int rc = fpContentCountForm(page)) return rc;
  if (int rc = fpfGSave(doc)) return rc;
  // The form's content cannot restore the states saved around it (a stray Q
  // in it changes nothing), and what it leaves open or pending ends with it.
  ParseState outer;
  fpParseStateEnter(page, &outer);
  // The form's content starts with no path under construction, as content
  // that draws the form whole (written back with Do) would have it; the
  // path where it is drawn waits for it to end.
  fpPageClearPath(page);
  page->clipNext = 0;
  int result = runForm(page, name, stream, widget, appearance);
  // Any q the form left open is closed here, then the form's own.
  int rc = 0;
  while (rc == 0 && page->gstateDepth > outer.gstateDepth) rc = fpfGRestore(doc);
  fpParseStateLeave(page, &outer, kRestoreAllButList);
  if (rc == 0) rc = fpfGRestore(doc);
  return result ? result : rc;
}

// The "1.3" entry, else the "2.0" entry, of an /OPI dictionary; null when
// there is none.
FPObj* opiVersion(FPDict* dict) {
  FPDict* opi = fpDictFindDict(dict, "OPI");
  if (!opi) return nullptr;
  FPObj* version = fpDictFind(opi, "1.3");
  return version ? version : fpDictFind(opi, "2.0");
}

// The image's own OPI, else that of the nearest enclosing form with one.
FPObj* findOPI(FPPage* page, FPDict* imageDict) {
  if (fpDictFindDict(imageDict, "OPI")) return opiVersion(imageDict);
  for (int32_t i = page->formResourcesTop; i >= 0; --i) {
    if (fpDictFindDict(page->formResources[i], "OPI")) return opiVersion(page->formResources[i]);
  }
  return nullptr;
}

int doImage(FPDoc* doc, FPPage* page, FPName* name, FPStream* stream) {
  VisObj* node = fpVisAlloc(doc->mainChain, kVisImage);
  if (!node) return trvSetError(kErrOutOfMemory, "Xobject: Image");
  VisImage* image = fpVisImage(node);
  image->xobjectStream = stream;
  if (int rc = fpImageReadDict(page, node, stream, name)) return rc;
  image->opi = findOPI(page, stream->dict);
  fpPageAppendVisObject(page, node);
  return 0;
}

}  // namespace

int fpfDo(FPDoc* doc) {
  FPPage* page = fpContentPage(doc, "Do");
  if (!page) return trvGetError();
  FPObj* operand = fpOpStackPop(doc);
  if (!operand) return trvGetError();
  if (operand->type != kObjName) return trvSetError(kErrTypeCheck, "Do requires a name");
  FPName* name = operand->v.name;
  FPObj* xobject = fpPageGetXObject(page, name->text);
  if (!xobject || !xobject->v.stream) {
    trvTrace("Do: XObject '%s' missing, ignored\n", name->text);
    return 0;
  }
  FPStream* stream = xobject->v.stream;
  FPObj* subtype = fpDictGetObj(stream->dict, "Subtype", kObjName);
  if (!subtype) return trvGetError();
  const char* kind = subtype->v.name->text;
  if (std::strcmp(kind, "Form") == 0) return doForm(doc, page, name, stream);
  if (std::strcmp(kind, "Image") == 0) return doImage(doc, page, name, stream);
  trvTrace("Do: XObject '%s' of subtype '%s' ignored\n", name->text, kind);
  return 0;
}

int fpFormRun(FPPage* page, FPName* name, FPStream* stream, FPDict* widget, FPDict* appearance) {
  return doForm(page->doc, page, name, stream, widget, appearance);
}
