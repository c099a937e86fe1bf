#pragma once
// What content analysis and export ask of form fields through their widget
// records: inherited attributes, the field type and flags, the options of
// choice fields and the value text to show. /Parent chains come from the
// file and are walked with a visited set. The page argument names the page
// the widget is on; a null record answers null, 0 or -1.
#include "core/objects/dict.h"
#include "doc/page/page_record.h"
#include "doc/page/page_widget.h"

// The value of `key` in the field dictionary or the nearest ancestor
// through /Parent that holds it (the first parent is cached in the record),
// a reference resolved. With `type` other than 0 (kObjNull) the value must
// have that type: else null with error 35 "/%s". Absent: null with error
// 34 "/%s Missing from dictionary".
FPObj* fpFieldGetAttr(FPPage* page, PageWidget* widget, const char* key, uint8_t type);

// The same search returning the dictionary entry itself (its value may be
// changed through it); null when no dictionary of the chain holds the key.
FPDictEntry* fpFieldGetAttrSlot(FPPage* page, PageWidget* widget, const FPName* key);

// 1 when the field dictionary has no /Kids.
int fpFieldIsTerminal(const PageWidget* widget);

// The inherited /FT name; null when absent or no name.
FPName* fpFieldGetType(FPPage* page, PageWidget* widget);

// The inherited /Ff integer; -1 when absent or no integer.
int32_t fpFieldGetFlags(FPPage* page, PageWidget* widget);

// Loads the inherited /Opt array into the record and returns its length;
// -1 when absent (the error status then cleared), or -1 with error 35 "Bad
// format for selection box widget options array" when it is no array.
int32_t fpFieldLoadOptions(FPPage* page, PageWidget* widget);

// The field's position among its parent's /Kids; the number of kids when
// it is not among them; 0 without a parent or kids.
int32_t fpFieldIndexInParent(PageWidget* widget, FPPage* page);

// 1 when the loaded options cannot tell their entries apart: two option
// texts (an element, or the display text of an [export display] pair) are
// equal, or one is no string. 0 otherwise or without loaded options.
int fpFieldOptionsAmbiguous(const PageWidget* widget);

// The last key, in key order, of /AP /N other than "Off" (the name of the
// widget's on state); null when there is none.
FPName* fpFieldOnStateName(FPDict* annotation);

// Option `index` of the field (-1: the field's own index among its parent's
// kids): the element, or for an [export display] pair its member `which`
// (0 the export value, 1 the display text). A field without options
// answers its on-state name (an object shared by fpObjName's callers). Null
// when the index is outside the options (with the array's error 19).
FPObj* fpWidgetGetOption(FPPage* page, PageWidget* widget, int32_t index, int which);

// The text of the field's value: option `index` (-1: the field's own index
// k) as text: a string's bytes or a name's text; k written as a number when
// the options are ambiguous or the option is of another type; null without
// an option. A static buffer, overwritten by the next call.
const char* fpWidgetGetValueText(FPPage* page, PageWidget* widget, int32_t index);
