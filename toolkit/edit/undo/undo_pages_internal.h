#pragma once
// The payload of page rotations (kind 40) and resizes (kind 47): the page
// list is a heap array the record owns until an undo hands it over.
#include <cstdint>

#include "core/geometry/geometry_types.h"

struct UndoPages {
  int32_t* pages;       // heap copy of the page indices
  int32_t count;
  uint8_t* rotations;   // kind 40: each page's rotation code
  uint8_t* saved;       // kind 47: 1 where the page's boxes were read
  FPRect* cropBoxes;    // kind 47
  FPRect* mediaBoxes;
};
