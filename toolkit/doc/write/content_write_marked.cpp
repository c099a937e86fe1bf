// Marked content and forms as content.
#include <cstring>

#include "core/objects/array.h"
#include "core/objects/dict.h"
#include "core/objects/object_access.h"
#include "core/base/error_status.h"
#include "core/geometry/matrix.h"
#include "core/objects/matrix_object.h"
#include "doc/write/content_write.h"
#include "doc/write/writer.h"
#include "core/objects/dict_find.h"
#include "doc/page/page_imports.h"
#include "doc/page/page_resources.h"

namespace {

void tag(ContentWriter* w, const VisObj* node) {
  cwText(w, "\n");
  if (node->tag.type == kObjName) {
    cwName(w, node->tag.v.name->text);
  } else {
    cwValue(w, &node->tag);
  }
  cwText(w, "\n");
}

int writeEntry(const char* key, FPObj* value, void* user) {
  auto* w = static_cast<ContentWriter*>(user);
  if (std::strcmp(key, "TagName") == 0 || !fpObjHasPdfForm(value)) return 0;
  cwName(w, key);
  cwText(w, " ");
  if (int rc = cwValue(w, value)) return rc;
  cwText(w, " ");
  return 0;
}

// A named list from other resources is given a name in the page's.
FPName* importedList(ContentWriter* w, const VisMarked* marked) {
  FPObj* found = fpResLookup(marked->propertiesRes, "Properties", marked->operand.v.name->text);
  if (!found) {
    trvClearError();
    return nullptr;
  }
  if (found->type == kObjDict && found->v.dict->ownKey)
    return fpPageImportResourceRef(w->page, w->doc, found->v.dict->ownKey, "Properties");
  return fpPageImportResource(w->page, w->doc, found, "Properties");
}

int propertyList(ContentWriter* w, const VisMarked* marked) {
  const FPObj& list = marked->operand;
  if (list.type == kObjDict) {
    cwText(w, "<< ");
    if (fpDictForEach(list.v.dict, writeEntry, w) != 0) return trvGetError();
    cwText(w, ">>\n");
    return 0;
  }
  if (list.type != kObjName) return cwValue(w, &list);
  if (!marked->propertiesRes || marked->propertiesRes == w->page->resources) {
    cwName(w, list.v.name->text);
    return 0;
  }
  if (FPName* name = importedList(w, marked)) {
    cwName(w, name->text);
    return 0;
  }
  cwText(w, "<</Props /WhatProps >>");
  return 0;
}

bool isTag(const VisObj* node, const char* name) {
  return node->tag.type == kObjName && std::strcmp(node->tag.v.name->text, name) == 0;
}

// The CTM the form was drawn with: its invocation matrix without the
// form's own /Matrix, which Do applies again.
FPMatrix placement(const VisForm* form) {
  FPMatrix own, inverse, ctm = form->invokeMatrix;
  FPObj* matrix = form->formStream ? fpDictFind(form->formStream->dict, "Matrix") : nullptr;
  if (matrix && matrix->type == kObjArray && fpMatrixFromArray(&own, matrix->v.array) == 0 &&
      calcInverseMatrix(&inverse, &own) == 0) {
    fpMatrixConcat(&ctm, &inverse, &form->invokeMatrix);
  }
  trvClearError();
  return ctm;
}

void operand(ContentWriter* w, double value, const char* op) {
  cwText(w, "\n");
  cwNumber(w, value, 4);
  cwText(w, op);
}

// Writes the operand when it differs from the value in force, which it
// then becomes.
void operandIfOther(ContentWriter* w, float value, float* inForce, const char* op) {
  if (value == *inForce) return;
  *inForce = value;
  operand(w, value, op);
}

// The text state the form's content starts from: the font at its size and
// the spacings as Tf, Tc and Tw gave them, the rest as the writer leaves
// them in its own content (100 Tz, 0 TL, 0 Ts) unless they differ.
int inheritedTextState(ContentWriter* w, const VisFormState& s) {
  ContentWriterState& t = w->state;
  if (s.font) {
    FPName* name = cwFontName(w, s.font);
    if (!name) return trvGetError();
    t.font = nullptr;  // its size is not the 1 the writer's text uses
    cwText(w, "\n");
    cwName(w, name->text);
    operand(w, s.fontSize, " Tf");
  }
  operandIfOther(w, s.charSpacing, &t.charSpacing, " Tc");
  operandIfOther(w, s.wordSpacing, &t.wordSpacing, " Tw");
  if (s.horizScale != 100) operand(w, s.horizScale, " Tz");
  if (s.leading != 0) operand(w, s.leading, " TL");
  if (s.rise != 0) operand(w, s.rise, " Ts");
  const int mode = s.renderMode & 15;
  const int inForce = t.renderMode < 0 ? -1 : t.invisible ? 3 : t.renderMode;  // -1: not known
  if (mode != inForce) operand(w, mode, " Tr");
  t.renderMode = mode;
  t.invisible = 0;
  return 0;
}

// The state the form's content starts from, as it was where the form was
// drawn, written inside the form's own save level where it differs from
// the state in force: the content takes from it what it does not set.
int inheritedState(ContentWriter* w, const VisFormState& s) {
  if (int rc = cwFillColour(w, &s.fill)) return rc;
  if (int rc = cwStrokeColour(w, &s.stroke)) return rc;
  cwLineStyle(w, s.lineJoin, s.lineCap, s.lineWidth);
  cwMiterLimit(w, s.miterLimit);
  ContentWriterState& t = w->state;
  const std::string dash = cwDashText(s.dashArray, s.dashPhase, 1);
  if (dash != t.dash) {
    t.dash = dash;
    cwText(w, "\n" + dash + " d");
  }
  operandIfOther(w, s.flatness, &t.flatness, " i");
  return inheritedTextState(w, s);
}

}  // namespace

int fpWriterMarkedContent(ContentWriter* w, VisObj* node) {
  const VisMarked* marked = fpVisMarked(node);
  switch (node->kind) {
    case kVisBDC:
    case kVisDP:
      tag(w, node);
      if (int rc = propertyList(w, marked)) return rc;
      cwText(w, node->kind == kVisBDC ? "\nBDC" : "\nDP");
      return 0;
    case kVisBMC:
      tag(w, node);
      cwText(w, "\nBMC");
      return 0;
    case kVisMP:
      if (isTag(node, "Galley")) return 0;
      tag(w, node);
      cwText(w, "\nMP");
      return 0;
    default: return 0;
  }
}

int fpWriterForm(ContentWriter* w, VisObj* node, bool withSave) {
  const VisForm* form = fpVisForm(node);
  if (int rc = fpWriterExtGState(w, node)) return rc;
  FPName* name = cwXObjectName(w, node, form->formStream, form->resourceName);
  if (!name) return trvSetError(kErrNoSuchObject, "no resource name for form xobject");
  if (withSave) {
    cwSave(w);
    cwText(w, "\nq");
    if (int rc = inheritedState(w, form->inherited)) return rc;
    FPMatrix ctm = placement(form);
    cwMatrixExact(w, &ctm, "cm");
  } else {
    cwText(w, "\n1 0 0 1 0 0 cm");
  }
  cwText(w, "\n");
  cwName(w, name->text);
  cwText(w, " Do");
  if (withSave) {
    cwText(w, "\nQ");
    cwRestore(w);
  }
  return 0;
}
