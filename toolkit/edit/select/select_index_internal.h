#pragma once
// Where the selection finds things at once: the top-level item of the item
// list that stands for a node or holds it, the item before each top-level
// item, and the slot each selected item fills. It is made from the list and
// the array when first asked for and kept in step by the calls of
// select_items_internal.h; code that relinks the list or changes what an
// item stands for by hand forgets it, and it is made again on the next ask.
#include <cstdint>

#include "edit/select/select_record.h"

// Drops the index; the next lookup makes it again from the list and array.
void selectIndexForget(FPSelect* select);

// Frees the index (the selection record is going).
void selectIndexFree(FPSelect* select);

// The index's part of pushing `item` at the head of the list, of unlinking
// it (1 when the index did the unlinking, 0 when the caller must walk the
// list), of filling slot `index` with `item` and of emptying it.
void selectIndexPushed(FPSelect* select, SelectItem* item);
int selectIndexUnlink(FPSelect* select, SelectItem* item);
void selectIndexFilled(FPSelect* select, int32_t index, SelectItem* item);
void selectIndexEmptied(FPSelect* select, int32_t index, const SelectItem* item);
// Every slot is gone (the array was reset).
void selectIndexSlotsCleared(FPSelect* select);

// The top-level item for `node` (null when none), and the slot of `item`
// (-1 when it is not selected, -2 when the index was out of step and is
// dropped: the caller walks the array), by the index.
SelectItem* selectIndexTopOf(FPSelect* select, const VisObj* node);
int32_t selectIndexSlotOf(FPSelect* select, const SelectItem* item);
