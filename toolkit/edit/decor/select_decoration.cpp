// A text selection's decorations: read as one accumulated record, changed
// field by field.
#include <cmath>

#include "doc/colour/colour_families.h"
#include "edit/decor/decorations.h"
#include "edit/format/select_format.h"
#include "edit/layout/lines.h"
#include "edit/undo/selection_undo.h"

namespace {

// Offsets and weights closer than this count as equal, so float rounding alone does not mark a
// field as mixed.
constexpr float kTDEpsilon = 0.0001f;

// What the selection's record is accumulated in: the record, whether the
// first character has been seen, and the slot asked for.
struct Accumulated {
  TextEditRecord record;
  int first;
  int slot;
};

Accumulated gAccumulated;

// The character's slot as drawn: its own, or a default for its size; the
// offset and weight in effect.
TDSlot effectiveSlot(VisObj* node, int slot) {
  const VisText* text = fpVisText(node);
  TextEditRecord fallback;
  fpTDSetDefaults(&fallback);
  const TextEditRecord* record = text->editRecord ? text->editRecord : &fallback;
  TDSlot s = record->slots[slot];
  // Automatic values become plain numbers at the character's own size. Two automatic underlines at
  // sizes 10 and 20 get offsets -0.757 and -1.514, so the selection is mixed in offset although
  // both automatic flags agree.
  s.offset = fpTDGetOffset(record, slot, text->textHeight, nullptr);
  s.weight = fpTDGetWeight(record, slot, text->textHeight, nullptr);
  // Mixed bits describe a selection, so any left in the character's own record must not leak into
  // the accumulated one.
  s.mixed = 0;
  return s;
}

uint8_t differences(const TDSlot& a, const TDSlot& b) {
  uint8_t bits = 0;
  if (fpColourDiffers(&a.colour, &b.colour)) bits |= kTDMixedColour;
  if (std::fabs(a.offset - b.offset) >= kTDEpsilon) bits |= kTDMixedOffset;
  if (std::fabs(a.weight - b.weight) >= kTDEpsilon) bits |= kTDMixedWeight;
  if (a.on != b.on) bits |= kTDMixedOn;
  if (a.autoOffset != b.autoOffset) bits |= kTDMixedAutoOffset;
  if (a.autoWeight != b.autoWeight) bits |= kTDMixedAutoWeight;
  if (a.colourMode != b.colourMode) bits |= kTDMixedColourMode;
  return bits;
}

int accumulate(VisObj* node, TLine*, void* user) {
  auto* acc = static_cast<Accumulated*>(user);
  if (fpTLIsControlChar(node)) return 0;
  const TDSlot s = effectiveSlot(node, acc->slot);
  TDSlot& into = acc->record.slots[acc->slot];
  if (!acc->first) {
    into = s;
    acc->first = 1;
  } else {
    // The first character's values stay as the reference and only bits are added. With switches
    // on, off, on, the second character sets kTDMixedOn and the third, equal to the first, does
    // not take it away.
    into.mixed |= differences(into, s);
  }
  return 0;
}

struct Applying {
  const TextEditRecord* record;
  int slot;
};

// Fields whose mixed bit is set keep the character's own value. With mixed at 5 (colour 1 + weight
// 4), the offset, the colour mode and both automatic flags are copied, while weight and colour
// stay as they were.
void copyClearFields(TextEditRecord* target, const TextEditRecord* source, int slot) {
  const TDSlot& s = source->slots[slot];
  if (fpTDFlagIsClear(source, slot, kTDMixedAutoOffset)) fpTDSetAutoOffset(target, slot, s.autoOffset);
  if (fpTDFlagIsClear(source, slot, kTDMixedAutoWeight)) fpTDSetAutoWeight(target, slot, s.autoWeight);
  if (fpTDFlagIsClear(source, slot, kTDMixedColourMode)) fpTDSetColourMode(target, slot, s.colourMode);
  if (fpTDFlagIsClear(source, slot, kTDMixedOffset)) fpTDSetOffset(target, slot, s.offset);
  if (fpTDFlagIsClear(source, slot, kTDMixedWeight)) fpTDSetWeight(target, slot, s.weight);
  if (fpTDFlagIsClear(source, slot, kTDMixedColour)) fpTDSetColour(target, slot, &s.colour);
}

int apply(VisObj* node, TLine* line, void* user) {
  const auto* applying = static_cast<const Applying*>(user);
  if (fpTLIsControlChar(node)) return 0;
  FPPage* page = line->page;
  // The save has to come before any change below, because it records the decoration as it stands
  // at this moment.
  if (int rc = fpTDSaveUndo(page, node)) return rc;
  const int slot = applying->slot;
  // fpTDSetFlag leaves this bit alone, so a new switch value for a mixed selection reaches the
  // characters only after the bit is cleared with fpTDSetMixed.
  if (fpTDFlagIsClear(applying->record, slot, kTDMixedOn)) {
    if (int rc = fpTDSetCharFlag(page, node, slot, fpTDGetFlag(applying->record, slot))) return rc;
  }
  // The record is read again here because the switch above may just have created it. A character
  // still without one was not switched on, and it gets no fields.
  if (TextEditRecord* own = fpVisText(node)->editRecord) copyClearFields(own, applying->record, slot);
  return 0;
}

bool validSlot(int slot) { return slot == kTDUnderline || slot == kTDStrikeThrough; }

}  // namespace

TextDecorationSettings* fpTDGatherSelection(TLSelect* selection, int kind) {
  if (!selection || !validSlot(kind)) return nullptr;
  // Clearing everything first drops the previous gathering's mixed bits and its `first` mark,
  // which would otherwise make the old values the reference.
  gAccumulated = {};
  gAccumulated.slot = kind;
  fpTLSelectForEachChar(selection, accumulate, &gAccumulated);
  // `first` is still 0 when the walk met nothing but control characters, so such a selection gives
  // null as well.
  return gAccumulated.first ? &gAccumulated.record : nullptr;
}

const TextEditRecord* fpTLSelectGetDecoration(TLSelect* selection, int slot) {
  return fpTDGatherSelection(selection, slot);
}

int fpTDApplyToSelection(TLSelect* selection, const TextDecorationSettings* settings, int kind) {
  if (!selection || !settings || !validSlot(kind)) return 0;
  // The selection is recorded before the walk changes its characters; marking them, their lines
  // and pages as changed comes last, once every character has been handled.
  if (int rc = fpTLRecordSelection(selection)) return rc;
  Applying applying = {settings, kind};
  if (int rc = fpTLSelectForEachChar(selection, apply, &applying)) return rc;
  return fpTLSelectMarkChanged(selection);
}

int fpTLSelectApplyDecoration(TLSelect* selection, const TextEditRecord* record, int slot) {
  return fpTDApplyToSelection(selection, record, slot);
}
