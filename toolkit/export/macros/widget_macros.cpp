// The widget macros: the current form field's export value, option index
// and texts, any key of its field dictionary, and ISEQUAL to compare two
// texts (a template marks the selected option with it).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "analysis/items/ditem.h"
#include "analysis/layout/layout_page.h"
#include "core/base/error_status.h"
#include "core/objects/dict_find.h"
#include "core/objects/object.h"
#include "core/objects/object_access.h"
#include "core/text/char_class.h"
#include "core/text/istr.h"
#include "core/text/istr_convert.h"
#include "doc/model/form_fields.h"
#include "export/base/free_deleter_internal.h"
#include "export/macros/macro_registrars.h"
#include "export/macros/macro_scope.h"
#include "export/macros/named_macro.h"

namespace {

constexpr std::size_t kKeyLength = 256;

// The page in scope and its current widget; the errors name `macro`.
int currentWidget(const char* macro, TRVPage** page, DItem** widget) {
  if (int rc = macroNeedsPage(macro)) return rc;
  *page = macroCurrentPage();
  *widget = (*page)->currentWidget;
  if (*widget) return 0;
  return trvSetError(kErrNotInScope, "%s macro out of Scope, no Active widget", macro);
}

// A string as its text (a text string's byte-order mark read: its bytes
// would be no text), a name as its text; nothing for other objects.
int putValue(char16_t** cur, char16_t* end, const FPObj* value) {
  if (!value) return 0;
  if (value->type == kObjName) return macroPutAscii(cur, end, value->v.name->text);
  if (value->type != kObjString) return 0;
  UnitsPtr text(fpObjGetIstr(value, nullptr));
  if (!text) return trvGetError();
  return macroPut(cur, end, text.get());
}

// The key's value: the field's own or inherited; "name.sub" looks in the
// dictionary found under name.
const FPObj* keyValue(TRVPage* page, DItem* widget, const char* key) {
  char first[kKeyLength];
  std::snprintf(first, sizeof first, "%s", key);
  char* dot = std::strchr(first, '.');
  if (dot) *dot = 0;
  const FPObj* value = fpFieldGetAttr(page->pdfPage, &widget->widget.field, first, 0);
  for (char* part = dot ? dot + 1 : nullptr; value && part;) {
    char* next = std::strchr(part, '.');
    if (next) *next = 0;
    value = value->type == kObjDict ? fpDictFind(value->v.dict, part) : nullptr;
    part = next ? next + 1 : nullptr;
  }
  trvClearError();
  return value;
}

int expandKey(const NamedMacro*, char16_t** cur, char16_t* end, int argc, char16_t** argv) {
  if (argc < 1) return trvSetError(kErrMissingArguments, "Missing key name for WIDGETINFO macro");
  TRVPage* page = nullptr;
  DItem* widget = nullptr;
  if (int rc = currentWidget("WIDGETKEY", &page, &widget)) return rc;
  char key[kKeyLength];
  istrtoc(key, sizeof key, argv[0]);
  return putValue(cur, end, keyValue(page, widget, key));
}

// The option text of the option being written, else the field's index.
int expandIndex(const NamedMacro*, char16_t** cur, char16_t* end, int, char16_t**) {
  TRVPage* page = nullptr;
  DItem* widget = nullptr;
  if (int rc = currentWidget("WIDGETINDEX", &page, &widget)) return rc;
  const int32_t option = widget->widget.optionIndex;
  const char* text = option >= 0 ? fpWidgetGetValueText(page->pdfPage, &widget->widget.field, option) : nullptr;
  trvClearError();
  if (text) return macroPutAscii(cur, end, text);
  char number[16];
  std::snprintf(number, sizeof number, "%d", fpFieldIndexInParent(&widget->widget.field, page->pdfPage));
  return macroPutAscii(cur, end, number);
}

int expandExportValue(const NamedMacro*, char16_t** cur, char16_t* end, int, char16_t**) {
  TRVPage* page = nullptr;
  DItem* widget = nullptr;
  if (int rc = currentWidget("WIDGETEXPORTVALUE", &page, &widget)) return rc;
  fpFieldLoadOptions(page->pdfPage, &widget->widget.field);
  const FPObj* value = fpWidgetGetOption(page->pdfPage, &widget->widget.field, -1, 0);
  trvClearError();
  return value ? putValue(cur, end, value) : macroPutAscii(cur, end, "Yes");
}

int expandOption(const NamedMacro*, char16_t** cur, char16_t* end, int, char16_t**) {
  TRVPage* page = nullptr;
  DItem* widget = nullptr;
  if (int rc = currentWidget("WIDGETOPTION", &page, &widget)) return rc;
  const FPObj* text = fpWidgetGetOption(page->pdfPage, &widget->widget.field, widget->widget.optionIndex, 1);
  trvClearError();
  return text && text->type == kObjString ? putValue(cur, end, text) : 0;
}

// ISEQUAL a b [equal [different]]: a and b compared without case.
int expandIsEqual(const NamedMacro*, char16_t** cur, char16_t* end, int argc, char16_t** argv) {
  if (argc < 2) return trvSetError(kErrMissingArguments, "ISEQUAL needs two texts");
  for (int i = 0; i < 2; ++i)
    for (char16_t* c = argv[i]; *c; ++c) *c = static_cast<char16_t>(toLowerChar(*c));
  const bool equal = istrcmp(argv[0], argv[1]) == 0;
  const int pick = equal ? 2 : 3;
  return pick < argc ? macroPut(cur, end, argv[pick]) : 0;
}

}  // namespace

void registerWidgetMacros(Srep* srep) {
  // Their texts pass through the output map.
  constexpr int kThroughMap = 1;
  addNamedTarget(srep, "WIDGETEXPORTVALUE", expandExportValue, kThroughMap);
  addNamedTarget(srep, "WIDGETINDEX", expandIndex, kThroughMap);
  addNamedTarget(srep, "ISEQUAL", expandIsEqual, kThroughMap);
  addNamedTarget(srep, "WIDGETKEY", expandKey, kThroughMap);
  addNamedTarget(srep, "WIDGETOPTION", expandOption, kThroughMap);
}
