// Writing one form field: the widget section of the style that fits the
// field's type, with the middle text once per option of a choice field.
#include <cstring>

#include "analysis/items/ditem.h"
#include "analysis/layout/layout_page.h"
#include "core/base/error_status.h"
#include "core/objects/object.h"
#include "doc/model/form_fields.h"
#include "export/emitter/emitter.h"
#include "export/style/trv_style.h"

namespace {

constexpr int32_t kPushButton = 0x10000;
constexpr int32_t kRadio = 0x8000;
constexpr int32_t kCombo = 0x20000;

// The section of the field's kind: text, push button, check box, radio,
// combo or list box; 0 for any other type (a signature field, none).
int fieldSection(TRVPage* page, PageWidget* field) {
  const FPName* type = fpFieldGetType(page->pdfPage, field);
  const int32_t flags = fpFieldGetFlags(page->pdfPage, field);
  trvClearError();
  if (!type) return 0;
  const char* name = type->text;
  const bool has = flags >= 0;
  if (std::strcmp(name, "Tx") == 0) return kSectionWidgetText;
  if (std::strcmp(name, "Btn") == 0) {
    if (has && (flags & kPushButton)) return kSectionWidgetButton;
    return has && (flags & kRadio) ? kSectionWidgetRadio : kSectionWidgetCheckBox;
  }
  if (std::strcmp(name, "Ch") == 0) return has && (flags & kCombo) ? kSectionWidgetCombo : kSectionWidgetList;
  return 0;
}

}  // namespace

int outputFormField(DItem* item, TRVStyle* style) {
  TRVPage* page = item->owner;
  TRVDoc* doc = page->doc;
  PageWidget* field = &item->widget.field;
  if (!field->field || !fpFieldIsTerminal(field)) return 0;
  page->currentWidget = item;
  const int section = fieldSection(page, field);
  if (section == 0) return 0;
  int rc = emitSection(doc, style, section, 1);
  if (section == kSectionWidgetCombo || section == kSectionWidgetList) {
    const int32_t count = fpFieldLoadOptions(page->pdfPage, field);
    int last = 0;
    for (int32_t i = 0; i < count; ++i) {
      item->widget.optionIndex = i;
      last = writeSectionMiddle(doc, style, section);
    }
    rc = last;
  }
  return rc == 0 ? emitSection(doc, style, section, 0) : rc;
}
