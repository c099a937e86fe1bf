/*
 * Answers questions about a form field from its widget record. Attribute lookups go through
 * holderOf, which tries the field's own dictionary and then its Parent chain. Options must be
 * loaded before they are judged: fpFieldLoadOptions stores the array object in the record, and
 * fpFieldOptionsAmbiguous and fpWidgetGetOption read it from there. fpWidgetGetValueText joins
 * these steps and returns its text in one static buffer, which concurrent callers would overwrite
 * for each other.
 */
#include "doc/model/form_fields.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "core/objects/array.h"
#include "core/base/error_status.h"
#include "core/objects/name.h"
#include "core/objects/object_access.h"
#include "core/objects/dict_find.h"

namespace {

// Parent chains from the file can be long; this many steps are plenty for
// any real form and bound a hostile one.
constexpr std::size_t kMaxFieldDepth = 1000;

// A parent once found is kept in the record, so a later change of the field's Parent entry is not
// seen through this widget. A missing parent is not remembered and is looked up again.
FPDict* cachedParent(PageWidget* widget) {
  if (!widget->parent) widget->parent = fpDictFindDict(widget->field, "Parent");
  return widget->parent;
}

// The first dictionary of the field's chain that holds `key`.
FPDict* holderOf(PageWidget* widget, const char* key) {
  if (!widget || !widget->field) return nullptr;
  if (fpDictFindStored(widget->field, key)) return widget->field;
  // The set starts with the field itself, so a loop ends the search: when A has parent B and B has
  // parent A, the second meeting with A gives null. The set's size also limits the search to 1000
  // dictionaries, the field included.
  std::unordered_set<const FPDict*> seen{widget->field};
  for (FPDict* node = cachedParent(widget); node && seen.size() < kMaxFieldDepth;
       node = fpDictFindDict(node, "Parent")) {
    if (!seen.insert(node).second) return nullptr;
    if (fpDictFindStored(node, key)) return node;
  }
  return nullptr;
}

// The text an option shows: the option, or the display text of a pair; null
// when that is no string.
const FPObj* optionText(const FPObj* option) {
  // For a pair such as [(a) (Apple)] this takes element 1, Apple.
  if (option && option->type == kObjArray) option = fpObjArrayGet(option, 1);
  return option && option->type == kObjString ? option : nullptr;
}

std::string& valueBuffer() {
  static std::string buffer;
  return buffer;
}

const char* numberText(int32_t n) { return (valueBuffer() = std::to_string(n)).c_str(); }

}  // namespace

FPObj* fpFieldGetAttr(FPPage*, PageWidget* widget, const char* key, uint8_t type) {
  FPDict* holder = holderOf(widget, key);
  if (!holder) {
    trvSetError(kErrMissingKey, "/%s Missing from dictionary", key);
    return nullptr;
  }
  return type == kObjNull ? fpDictFind(holder, key) : fpDictGetObj(holder, key, type);
}

FPDictEntry* fpFieldGetAttrSlot(FPPage*, PageWidget* widget, const FPName* key) {
  FPDict* holder = key ? holderOf(widget, key->text) : nullptr;
  FPDictEntry** slot = holder ? fpDictFindSlot(holder, key) : nullptr;
  return slot ? *slot : nullptr;
}

int fpFieldIsTerminal(const PageWidget* widget) {
  return widget && widget->field && !fpDictFindStored(widget->field, "Kids") ? 1 : 0;
}

FPName* fpFieldGetType(FPPage* page, PageWidget* widget) {
  FPObj* type = fpFieldGetAttr(page, widget, "FT", kObjName);
  return type ? type->v.name : nullptr;
}

int32_t fpFieldGetFlags(FPPage* page, PageWidget* widget) {
  FPObj* flags = fpFieldGetAttr(page, widget, "Ff", kObjInt);
  // As a bit pattern -1 has every bit set, so callers must rule it out before testing single
  // flags.
  return flags ? flags->v.integer : -1;
}

int32_t fpFieldLoadOptions(FPPage* page, PageWidget* widget) {
  if (!widget) return -1;
  FPObj* options = fpFieldGetAttr(page, widget, "Opt", kObjNull);
  if (!options) {
    // Having no options is an ordinary case here, so the error left by the lookup must not reach
    // the caller.
    trvClearError();
    return -1;
  }
  if (options->type != kObjArray) {
    trvSetError(kErrTypeCheck, "Bad format for selection box widget options array");
    return -1;
  }
  // Only the object is copied; the record and the dictionary then share the same array.
  widget->options = *options;
  return fpArrayCount(options->v.array);
}

int32_t fpFieldIndexInParent(PageWidget* widget, FPPage*) {
  if (!widget || !widget->field) return 0;
  FPObj* kids = fpDictFind(cachedParent(widget), "Kids", kObjArray);
  if (!kids) return 0;
  FPArray* list = kids->v.array;
  for (int32_t i = 0; i < list->count; ++i) {
    const FPObj& kid = list->elements[i];
    // A kid given as a reference matches by key, one written directly in the array by address. A
    // field whose ownKey is 0 can match only by address.
    bool same = (kid.type == kObjRef && widget->field->ownKey != 0 && kid.v.key == widget->field->ownKey) ||
                (kid.type == kObjDict && kid.v.dict == widget->field);
    if (same) return i;
  }
  // With 3 kids and no match the result is 3, one past the last position.
  return list->count;
}

int fpFieldOptionsAmbiguous(const PageWidget* widget) {
  if (!widget || widget->options.type != kObjArray) return 0;
  FPArray* options = widget->options.v.array;
  std::vector<std::string> texts;
  for (int32_t i = 0; i < fpArrayCount(options); ++i) {
    const FPObj* text = optionText(fpObjArrayGet(&widget->options, i));
    if (!text) return 1;
    texts.emplace_back(reinterpret_cast<const char*>(text->v.string->bytes), text->v.string->length);
  }
  // Sorting puts equal texts side by side, so one pass over neighbours finds them: B, A, B becomes
  // A, B, B and gives 1.
  std::sort(texts.begin(), texts.end());
  return std::adjacent_find(texts.begin(), texts.end()) != texts.end() ? 1 : 0;
}

FPName* fpFieldOnStateName(FPDict* annotation) {
  FPDict* normal = fpDictFindDict(fpDictFindDict(annotation, "AP"), "N");
  FPName* last = nullptr;
  fpDictForEach(
      normal,
      [](const char* key, FPObj*, void* user) {
        // Each key other than Off overwrites the one before, which leaves the last one visited.
        if (std::string_view(key) != "Off") *static_cast<FPName**>(user) = fpNameFind(key);
        return 0;
      },
      &last);
  return last;
}

FPObj* fpWidgetGetOption(FPPage* page, PageWidget* widget, int32_t index, int which) {
  if (!widget) return nullptr;
  // An empty array (0) and one of the wrong type (-1) are answered with the on-state name too,
  // just like absent options.
  if (fpFieldLoadOptions(page, widget) <= 0) {
    FPName* on = fpFieldOnStateName(widget->field);
    return on ? fpObjName(on->text) : nullptr;
  }
  if (index == -1) index = fpFieldIndexInParent(widget, page);
  FPObj* option = fpArrayGetObj(widget->options.v.array, index);
  // With options [(a) (Apple)] and [(b) (Pear)], index 1 and `which` 0 give b.
  if (option && option->type == kObjArray) return fpArrayGetObj(option->v.array, which);
  return option;
}

const char* fpWidgetGetValueText(FPPage* page, PageWidget* widget, int32_t index) {
  if (!widget) return nullptr;
  int32_t k = fpFieldIndexInParent(widget, page);
  // This call also loads the options that the ambiguity test below reads, so it must come first.
  // With options A, B, A and a field third among the kids, k is 2 and the text is "2", even when
  // `index` asks for another option.
  FPObj* option = fpWidgetGetOption(page, widget, index == -1 ? k : index, 0);
  if (fpFieldOptionsAmbiguous(widget)) return numberText(k);
  if (!option) return nullptr;
  if (option->type == kObjString) {
    const FPSTRING* s = option->v.string;
    // The copy goes by the stored length, and the buffer adds the terminator that callers of a C
    // string need.
    return (valueBuffer() = std::string(reinterpret_cast<const char*>(s->bytes), s->length)).c_str();
  }
  if (option->type == kObjName) return (valueBuffer() = option->v.name->text).c_str();
  return numberText(k);
}
