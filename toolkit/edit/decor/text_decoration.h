#pragma once
// Underline and strike-through are attributes of characters: a text node
// may carry a decoration record (its `editRecord`) with two slots, slot 0
// the underline and slot 1 the strike-through. The lines themselves exist
// only while a modified page is drawn or written (fpTDInstallDecorations).
// The accessors take slot 0 or 1; any other slot, or a null record, gives
// 0 or has no effect.
#include <cstddef>
#include <cstdint>

#include "doc/colour/colour_record.h"
#include "doc/page/page_record.h"

constexpr int kTDUnderline = 0;
constexpr int kTDStrikeThrough = 1;
constexpr int kTDSlotCount = 2;

// Bits of TDSlot::mixed: the characters of a selection differ in the field.
constexpr uint8_t kTDMixedColour = 1;
constexpr uint8_t kTDMixedOffset = 2;
constexpr uint8_t kTDMixedWeight = 4;
constexpr uint8_t kTDMixedOn = 8;
constexpr uint8_t kTDMixedAutoOffset = 16;
constexpr uint8_t kTDMixedAutoWeight = 32;
constexpr uint8_t kTDMixedColourMode = 64;

// Automatic values for a font size s: the weight s x kTDAutoWeight; the
// offset s x kTDUnderlineOffset (underline) or s x kTDStrikeOffset.
constexpr float kTDAutoWeight = 0.0493f;
constexpr float kTDUnderlineOffset = -0.0757f;
constexpr float kTDStrikeOffset = 0.33333334f;

struct TDSlot {
  uint8_t on;          // the decoration is shown
  uint8_t autoOffset;  // 1: the offset follows the font size
  uint8_t autoWeight;  // 1: the line width follows the font size
  uint8_t colourMode;  // 1: drawn in the text's fill colour; 0: in `colour`
  uint8_t mixed;       // kTDMixed* bits, in a selection's accumulated record
  float offset;        // from the baseline (plus rise), upwards positive
  float weight;        // line width
  FPColour colour;
};

// A character's decoration record, from its page's chain.
struct TextEditRecord {
  TDSlot slots[kTDSlotCount];
};

int fpTDGetFlag(const TextEditRecord* record, int slot);
// Both set the on flag, leaving its mixed bit as it is.
void fpTDSetFlag(TextEditRecord* record, int slot, int value);
void fpTDSetEnabled(TextEditRecord* record, int slot, int value);
// The line width (offset) for font size `size`: the automatic value when the
// slot follows the size (`*isAuto` 1), else the slot's own (`*isAuto` 0).
float fpTDGetWeight(const TextEditRecord* record, int slot, float size, int* isAuto);
float fpTDGetOffset(const TextEditRecord* record, int slot, float size, int* isAuto);
int fpTDGetColourMode(const TextEditRecord* record, int slot);
// The slot's colour; DeviceGray black for a null record.
void fpTDGetColour(const TextEditRecord* record, int slot, FPColour* out);

// 1 when the mixed `bit` of the slot is clear.
int fpTDFlagIsClear(const TextEditRecord* record, int slot, int bit);
// Sets (`clear` 0) or clears the mixed `bits`.
void fpTDSetMixed(TextEditRecord* record, int slot, int bits, int clear);

// Each sets its field and clears the field's mixed bit.
void fpTDSetAutoOffset(TextEditRecord* record, int slot, int value);
void fpTDSetAutoWeight(TextEditRecord* record, int slot, int value);
void fpTDSetColourMode(TextEditRecord* record, int slot, int value);
// The decoration takes the text's colour (1) or its own: fpTDSetColourMode.
void fpTDSetSameColour(TextEditRecord* record, int slot, int value);
void fpTDSetColour(TextEditRecord* record, int slot, const FPColour* colour);
void fpTDSetWeight(TextEditRecord* record, int slot, float value);
void fpTDSetOffset(TextEditRecord* record, int slot, float value);

// Both slots off.
void fpTDClearFlags(TextEditRecord* record);
// The defaults of a record made when a decoration is first switched on:
// automatic offset and weight, the text's colour, off, black.
void fpTDSetDefaults(TextEditRecord* record);
// A copy from `chain` (a null chain: the heap); null for a null record, or
// with the chain's error 4.
TextEditRecord* fpTDCopy(TRVChain* chain, const TextEditRecord* record);
// The record's size: undo records copy it whole.
std::size_t fpTDSize();

// 1 when the slots are equal: the same record, or both on or both off and,
// when on, offsets and weights within 0.0001, equal colour modes and, unless
// both draw in the text's colour, equal colours. A null record against
// another is unequal.
int fpTDSlotEqual(int slot, const TextEditRecord* a, const TextEditRecord* b);
int fpTDEqual(const TextEditRecord* a, const TextEditRecord* b);
// 1 when either slot is on.
int fpTDHasAny(const TextEditRecord* record);

// The decoration record of a text node, null for other nodes.
TextEditRecord* fpTDOfNode(VisObj* node);

// Switches the slot of a character on or off. Switching on a character
// without a record first gives it one (fpTDSetDefaults) from the page's
// chain; switching off without one does nothing. When the document records
// text edits the character is stamped as changed (fpVisMarkChanged).
// 0, or error 4.
int fpTDSetCharFlag(FPPage* page, VisObj* node, int slot, int on);
