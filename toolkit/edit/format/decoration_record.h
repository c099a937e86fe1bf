#pragma once
// The decoration record a character carries (underline in slot 0,
// strike-through in slot 1), as far as formatting a selection switches
// slots on and off. Kept in one place so that the full decorations of the
// editing engine take its place.
#include <cstddef>
#include <cstdint>

#include "doc/colour/colour_record.h"

struct FPPage;
struct VisObj;

struct TDSlot {
  uint8_t on;
  uint8_t autoOffset;
  uint8_t autoWeight;
  uint8_t colourMode;
  uint8_t mixed;
  float offset;
  float weight;
  FPColour colour;
};

struct TextEditRecord {
  TDSlot slots[2];
};

// `on` of the slot; 0 for a null record or another slot.
int fpTDGetFlag(const TextEditRecord* record, int slot);
// The record's size (undo copies whole records).
std::size_t fpTDSize();
// Switches the slot of a text node: on makes a record (automatic offset
// and weight, the text's colour) when it has none; off without one does
// nothing. 0 or error 4.
int fpTDSetCharFlag(FPPage* page, VisObj* node, int slot, int on);
