/*
 * Reads, changes and compares the two-slot decoration record a text node may carry. Access to a
 * slot goes through slotOf, which answers null for a null record or a bad slot, and callers turn
 * that into 0 or no effect. Setters of the other fields share setField and so clear the field's
 * mixed bit, while the on flag is written separately and keeps its bit. A character first gets a
 * record in fpTDSetCharFlag, from the page's chain, when a slot is switched on.
 */
#include "edit/decor/text_decoration.h"

#include <cmath>

#include "core/base/chain.h"
#include "core/base/error_status.h"
#include "doc/colour/colour_families.h"
#include "doc/content/vis_changes.h"

namespace {

// Tolerance for comparing stored offsets and weights; a difference of exactly this much or more
// counts as unequal.
constexpr float kTDEpsilon = 0.0001f;

bool validSlot(int slot) { return slot == kTDUnderline || slot == kTDStrikeThrough; }

TDSlot* slotOf(TextEditRecord* record, int slot) {
  return record && validSlot(slot) ? &record->slots[slot] : nullptr;
}

const TDSlot* slotOf(const TextEditRecord* record, int slot) {
  return record && validSlot(slot) ? &record->slots[slot] : nullptr;
}

// Stores `value` in the field and clears its mixed bit.
template <typename T>
void setField(TextEditRecord* record, int slot, T TDSlot::*field, T value, uint8_t bit) {
  if (TDSlot* s = slotOf(record, slot)) {
    s->*field = value;
    // The complement is computed as an int and narrowed back to a byte: for bit 4 the mask is 251,
    // so only that bit is dropped.
    s->mixed &= static_cast<uint8_t>(~bit);
  }
}

// At size 12 an underline lies at -0.9084, below the baseline, and a strike-through at 4, above
// it.
float autoOffset(int slot, float size) { return size * (slot == kTDUnderline ? kTDUnderlineOffset : kTDStrikeOffset); }

FPColour black() {
  // Zeroing leaves the single gray component at 0, which is black in DeviceGray.
  FPColour colour = {};
  colour.space = kSpaceDeviceGray;
  colour.count = 1;
  return colour;
}

}  // namespace

int fpTDGetFlag(const TextEditRecord* record, int slot) {
  const TDSlot* s = slotOf(record, slot);
  return s ? s->on : 0;
}

void fpTDSetFlag(TextEditRecord* record, int slot, int value) {
  if (TDSlot* s = slotOf(record, slot)) s->on = value ? 1 : 0;
}

void fpTDSetEnabled(TextEditRecord* record, int slot, int value) { fpTDSetFlag(record, slot, value); }

float fpTDGetWeight(const TextEditRecord* record, int slot, float size, int* isAuto) {
  const TDSlot* s = slotOf(record, slot);
  // Written before the null test, so the caller's variable is set to 0 even for a null record or
  // bad slot.
  if (isAuto) *isAuto = s ? s->autoWeight : 0;
  if (!s) return 0;
  // At size 12 the automatic width is 0.5916. The slot's own weight stays stored meanwhile and
  // applies again once autoWeight is cleared.
  return s->autoWeight ? size * kTDAutoWeight : s->weight;
}

float fpTDGetOffset(const TextEditRecord* record, int slot, float size, int* isAuto) {
  const TDSlot* s = slotOf(record, slot);
  if (isAuto) *isAuto = s ? s->autoOffset : 0;
  if (!s) return 0;
  return s->autoOffset ? autoOffset(slot, size) : s->offset;
}

int fpTDGetColourMode(const TextEditRecord* record, int slot) {
  const TDSlot* s = slotOf(record, slot);
  return s ? s->colourMode : 0;
}

void fpTDGetColour(const TextEditRecord* record, int slot, FPColour* out) {
  // `out` is written in every case and must not be null.
  const TDSlot* s = slotOf(record, slot);
  *out = s ? s->colour : black();
}

int fpTDFlagIsClear(const TextEditRecord* record, int slot, int bit) {
  const TDSlot* s = slotOf(record, slot);
  // A null record or bad slot answers 0, the same as a mixed field, so a caller that copies only
  // clear fields copies nothing.
  return s && !(s->mixed & bit) ? 1 : 0;
}

void fpTDSetMixed(TextEditRecord* record, int slot, int bits, int clear) {
  TDSlot* s = slotOf(record, slot);
  if (!s) return;
  if (clear)
    s->mixed &= static_cast<uint8_t>(~bits);
  else
    s->mixed |= static_cast<uint8_t>(bits);
}

void fpTDSetAutoOffset(TextEditRecord* record, int slot, int value) {
  setField<uint8_t>(record, slot, &TDSlot::autoOffset, value ? 1 : 0, kTDMixedAutoOffset);
}

void fpTDSetAutoWeight(TextEditRecord* record, int slot, int value) {
  setField<uint8_t>(record, slot, &TDSlot::autoWeight, value ? 1 : 0, kTDMixedAutoWeight);
}

void fpTDSetColourMode(TextEditRecord* record, int slot, int value) {
  setField<uint8_t>(record, slot, &TDSlot::colourMode, value ? 1 : 0, kTDMixedColourMode);
}

void fpTDSetSameColour(TextEditRecord* record, int slot, int value) { fpTDSetColourMode(record, slot, value); }

void fpTDSetColour(TextEditRecord* record, int slot, const FPColour* colour) {
  if (colour) setField<FPColour>(record, slot, &TDSlot::colour, *colour, kTDMixedColour);
}

void fpTDSetWeight(TextEditRecord* record, int slot, float value) {
  setField<float>(record, slot, &TDSlot::weight, value, kTDMixedWeight);
}

void fpTDSetOffset(TextEditRecord* record, int slot, float value) {
  setField<float>(record, slot, &TDSlot::offset, value, kTDMixedOffset);
}

void fpTDClearFlags(TextEditRecord* record) {
  for (int slot = 0; slot < kTDSlotCount; ++slot) fpTDSetFlag(record, slot, 0);
}

void fpTDSetDefaults(TextEditRecord* record) {
  if (!record) return;
  // Every field is assigned, so the record may be uninitialised memory, such as a local variable
  // or a fresh chain block.
  for (TDSlot& s : record->slots) s = {.on = 0, .autoOffset = 1, .autoWeight = 1, .colourMode = 1, .mixed = 0,
                                       .offset = 0, .weight = 0, .colour = black()};
}

TextEditRecord* fpTDCopy(TRVChain* chain, const TextEditRecord* record) {
  if (!record) return nullptr;
  return static_cast<TextEditRecord*>(trvChainAllocCopy(chain, record, sizeof(TextEditRecord)));
}

std::size_t fpTDSize() { return sizeof(TextEditRecord); }

int fpTDSlotEqual(int slot, const TextEditRecord* a, const TextEditRecord* b) {
  // This also makes two null records equal, so neighbouring characters without decoration stay in
  // one run.
  if (a == b) return 1;
  const TDSlot* x = slotOf(a, slot);
  const TDSlot* y = slotOf(b, slot);
  // A null record differs even from one with both slots off, so the two do not share a run
  // although neither draws a line.
  if (!x || !y || x->on != y->on) return 0;
  // Slots that are both off draw nothing, so whatever offset, weight or colour they still hold is
  // ignored.
  if (!x->on) return 1;
  if (std::fabs(x->offset - y->offset) >= kTDEpsilon || std::fabs(x->weight - y->weight) >= kTDEpsilon) return 0;
  if (x->autoOffset != y->autoOffset || x->autoWeight != y->autoWeight) return 0;
  if (x->colourMode != y->colourMode) return 0;
  // With mode 1 the line takes the text's fill, so the slot's own colour matters only in mode 0.
  // The fills themselves are not compared here; continuesRun does that.
  return x->colourMode == 1 || !fpColourDiffers(&x->colour, &y->colour) ? 1 : 0;
}

int fpTDEqual(const TextEditRecord* a, const TextEditRecord* b) {
  return fpTDSlotEqual(kTDUnderline, a, b) && fpTDSlotEqual(kTDStrikeThrough, a, b) ? 1 : 0;
}

int fpTDHasAny(const TextEditRecord* record) {
  return fpTDGetFlag(record, kTDUnderline) || fpTDGetFlag(record, kTDStrikeThrough) ? 1 : 0;
}

TextEditRecord* fpTDOfNode(VisObj* node) { return node && node->kind == kVisText ? fpVisText(node)->editRecord : nullptr; }

int fpTDSetCharFlag(FPPage* page, VisObj* node, int slot, int on) {
  if (!node || node->kind != kVisText || !validSlot(slot)) return 0;
  VisText* text = fpVisText(node);
  if (!text->editRecord) {
    // No record already means off, so none is created and the character is not stamped as changed.
    if (!on) return 0;
    auto* record = static_cast<TextEditRecord*>(trvChainAllocr(page->chain, sizeof(TextEditRecord)));
    if (!record) return trvGetError();
    fpTDSetDefaults(record);
    // The record is attached only after its defaults are filled in, and a failed allocation leaves
    // the character as it was.
    text->editRecord = record;
  }
  fpTDSetFlag(text->editRecord, slot, on);
  // The stamp follows even when the flag already had this value.
  return fpVisMarkChanged(page->doc, node);
}
