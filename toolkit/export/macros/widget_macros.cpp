// The form field being written (the page's current widget): its export
// value, the option being written and any key of its field dictionary, and
// ISEQUAL to compare two texts.
#include <cstdio>
#include <cstring>
#include <string>

#include "analysis/items/ditem.h"
#include "analysis/layout/layout_doc.h"
#include "analysis/layout/layout_page.h"
#include "core/base/error_status.h"
#include "core/objects/dict.h"
#include "core/objects/object.h"
#include "core/objects/object_access.h"
#include "core/ravlin/ravlin.h"
#include "core/text/istr.h"
#include "doc/content/vis_obj.h"
#include "doc/model/form_fields.h"
#include "core/base/scoped_free.h"
#include "export/macro/srep_write.h"
#include "export/macros/macro_registrars.h"
#include "export/macros/macro_scope.h"
#include "export/macros/macro_text.h"
#include "export/macros/named_macro.h"

namespace {

// Answers questions about the form field that the page is writing, and compares texts with
// ISEQUAL, which needs no field. The widget handlers first call needWidget, which turns the page's
// current widget into a PageWidget around its field dictionary. Those that deal with options then
// call fpFieldLoadOptions on it before asking for one. Values that come back as objects go out
// through putObjectText, so UTF-16 strings and names are handled in one place.
constexpr int kThroughMap = 1;
constexpr std::size_t kKeyBytes = 256;

struct WidgetScope {
  TRVPage* page;
  DItem* item;
  PageWidget widget;
};

// The current widget, or error 25 with the message of the missing part.
int needWidget(const char* noDocument, const char* noPage, const char* noWidget, WidgetScope* scope) {
  if (!trvGetActiveDoc()) return trvSetError(kErrNotInScope, "%s", noDocument);
  scope->page = macroCurrentPage();
  if (!scope->page) return trvSetError(kErrNotInScope, "%s", noPage);
  scope->item = scope->page->currentWidget;
  // The item, its node and the dictionary are looked up in a chain, and a null at any step ends in
  // the same no-widget error.
  VisObj* node = scope->item ? scope->item->widget.node : nullptr;
  FPDict* field = node ? fpObjGetDict(&fpVisWidget(node)->widget) : nullptr;
  if (!field) return trvSetError(kErrNotInScope, "%s", noWidget);
  // Only the field dictionary is filled in and the other members start empty, so a handler that
  // wants options has to run fpFieldLoadOptions itself.
  scope->widget = PageWidget{field, nullptr, FPObj{}};
  return 0;
}

// A text string marked UTF-16 by its byte-order mark, as its text: its
// bytes, one character each, would be no text (a field's value "abc" came
// out as a mark and a NUL that ended it).
int putUnicodeText(char16_t** cur, char16_t* end, const FPObj* value, const char* message) {
  ScopedFree<char16_t> text(fpObjGetIstr(value, nullptr));
  if (!text) return trvGetError();
  if (static_cast<std::ptrdiff_t>(istrlen(text.get())) > end - *cur) return trvSetError(kErrBufferTooSmall, "%s", message);
  return macroPut(cur, end, text.get());
}

bool markedUnicode(const uint8_t* bytes, uint32_t length) {
  // The marks are FE FF for big-endian and FF FE for little-endian UTF-16. The length is tested
  // first so that a string of one byte is not read past its end.
  return length >= 2 && ((bytes[0] == 0xFE && bytes[1] == 0xFF) || (bytes[0] == 0xFF && bytes[1] == 0xFE));
}

// A string's bytes (a UTF-16 one as its text) or a name's text, one
// character each; other objects write nothing.
int putObjectText(char16_t** cur, char16_t* end, const FPObj* value, const char* message) {
  std::string text;
  uint32_t length = 0;
  if (value && value->type == kObjString) {
    const uint8_t* bytes = fpObjGetString(value, &length);
    if (markedUnicode(bytes, length)) return putUnicodeText(cur, end, value, message);
    text.assign(reinterpret_cast<const char*>(bytes), length);
  } else if (value && value->type == kObjName) {
    text = fpObjGetName(value)->text;
  } else {
    return 0;
  }
  if (static_cast<std::ptrdiff_t>(text.size()) > end - *cur) return trvSetError(kErrBufferTooSmall, "%s", message);
  // The loop variable is unsigned so that byte E9 becomes character 00E9; a signed char would
  // widen it to FFE9. Nothing checks `end` in this loop, so the room test above must cover the
  // whole text.
  for (unsigned char c : text) *(*cur)++ = c;
  return 0;
}

int expandExportValue(const NamedMacro*, char16_t** cur, char16_t* end, int, char16_t**) {
  WidgetScope s{};
  if (int rc = needWidget("WIDGETEXPORTVALUE", "WIDGETEXPORTVALUE macro out of Scope, no Active page",
                          "WIDGETEXPORTVALUE macro out of Scope, no Active widget", &s))
    return rc;
  FPPage* page = s.page->pdfPage;
  // A field whose options don't load gets the value Yes, and the error is cleared so that this
  // fallback is not reported as a failure.
  if (fpFieldLoadOptions(page, &s.widget) < 0) {
    trvClearError();
    if (end - *cur < 3) return trvSetError(kErrBufferTooSmall, "WIDGETEXPORTVALUE buffer too small");
    return macroPutAscii(cur, end, "Yes");
  }
  const FPObj* value = fpWidgetGetOption(page, &s.widget, -1, 0);
  trvClearError();
  return putObjectText(cur, end, value, "KEY buffer too small");
}

int expandWidgetIndex(const NamedMacro*, char16_t** cur, char16_t* end, int, char16_t**) {
  WidgetScope s{};
  if (int rc = needWidget("WIDGETINDEX", "WIDGETINDEX macro out of Scope, no Active page",
                          "WIDGETINDEX macro out of Scope, no Active widget", &s))
    return rc;
  FPPage* page = s.page->pdfPage;
  const int32_t option = s.item->widget.optionIndex;
  fpFieldLoadOptions(page, &s.widget);
  trvClearError();
  // The text of the option being written comes first, if there is an option index and a text for
  // it; otherwise the macro falls back to the field's index in its parent. Because of that
  // fallback, the result of loading the options is not tested above.
  if (option >= 0)
    if (const char* text = fpWidgetGetValueText(page, &s.widget, option)) {
      trvClearError();
      if (static_cast<std::ptrdiff_t>(std::strlen(text)) > end - *cur) return trvSetError(kErrBufferTooSmall, "KEY buffer too small");
      return macroPutAscii(cur, end, markupSafe(std::string(text)).c_str());
    }
  trvClearError();
  char number[16];
  std::snprintf(number, sizeof number, "%d", fpFieldIndexInParent(&s.widget, page));
  if (end - *cur < static_cast<std::ptrdiff_t>(std::strlen(number))) return trvSetError(kErrBufferTooSmall, "WIDGETINFO buffer too small");
  return macroPutAscii(cur, end, number);
}

int expandWidgetKey(const NamedMacro*, char16_t** cur, char16_t* end, int argc, char16_t** argv) {
  if (argc < 1 || argc > 2) return trvSetError(kErrMissingArguments, "Missing key name for WIDGETINFO macro");
  WidgetScope s{};
  if (int rc = needWidget("WIDGETINFO macro , no Active document", "WIDGETINFO macro , no Active page",
                          "WIDGETINFO, no Active widget", &s))
    return rc;
  const std::string key = macroArgBytes(argv[0], kKeyBytes);
  const std::size_t dot = key.find('.');
  const FPObj* value = fpFieldGetAttr(s.page->pdfPage, &s.widget, key.substr(0, dot).c_str(), kObjNull);
  // Follows a dotted key one dictionary at a time. AA.BC.X takes AA from the field, then BC (dot
  // at 2, next dot at 5, so 5 - 2 - 1 = 2 characters), then X, where no further dot is found and
  // the loop ends. A key without a dot skips the loop. A step into something that isn't a
  // dictionary makes the value null, and nothing is written.
  for (std::size_t at = dot; value && at != std::string::npos;) {
    const std::size_t next = key.find('.', at + 1);
    value = value->type == kObjDict ? fpObjDictGetObj(value, key.substr(at + 1, next - at - 1).c_str(), kObjNull) : nullptr;
    at = next;
  }
  trvClearError();
  return putObjectText(cur, end, value, "WIDGETINFO buffer too small");
}

int expandWidgetOption(const NamedMacro*, char16_t** cur, char16_t* end, int, char16_t**) {
  WidgetScope s{};
  if (int rc = needWidget("WIDGETOPTION", "WIDGETOPTION macro, no Active page", "WIDGETOPTION macro, no Active widget", &s))
    return rc;
  FPPage* page = s.page->pdfPage;
  // Unlike WIDGETEXPORTVALUE, this macro has no default text: without loaded options or a current
  // option index it writes nothing and succeeds.
  if (fpFieldLoadOptions(page, &s.widget) < 0 || s.item->widget.optionIndex < 0) {
    trvClearError();
    return 0;
  }
  const FPObj* display = fpWidgetGetOption(page, &s.widget, s.item->widget.optionIndex, 1);
  trvClearError();
  // Only a string is written here; a name, which putObjectText would also accept, gives empty
  // output.
  return display && display->type == kObjString ? putObjectText(cur, end, display, "KEY buffer too small") : 0;
}

int expandIsEqual(const NamedMacro*, char16_t** cur, char16_t* end, int argc, char16_t** argv) {
  if (argc < 2 || argc > 4) return trvSetError(kErrSyntax, "ISEQUAL requires 2 to 4 arguments");
  // Both texts go through istrlwr first, so Yes and YES count as equal. The third argument is the
  // text for equal and the fourth the text for unequal; with just two arguments nothing is written
  // either way.
  const bool equal = istrcmp(istrlwr(argv[0]), istrlwr(argv[1])) == 0;
  const char16_t* text = equal ? (argc > 2 ? argv[2] : u"") : (argc > 3 ? argv[3] : u"");
  if (static_cast<std::ptrdiff_t>(istrlen(text)) > end - *cur) return trvSetError(kErrBufferTooSmall, "ISEQUAL buffer too small");
  return macroPut(cur, end, text);
}

}  // namespace

void registerWidgetMacros(Srep* srep) {
  addNamedTarget(srep, "WIDGETEXPORTVALUE", expandExportValue, kThroughMap);
  addNamedTarget(srep, "WIDGETINDEX", expandWidgetIndex, kThroughMap);
  addNamedTarget(srep, "ISEQUAL", expandIsEqual, kThroughMap);
  addNamedTarget(srep, "WIDGETKEY", expandWidgetKey, kThroughMap);
  addNamedTarget(srep, "WIDGETOPTION", expandWidgetOption, kThroughMap);
}
