#pragma once
// Transforming selected items, as moves and scales and their undo do: a
// plain item transforms its node; a group its members, a clipping mask with
// its whole gradient run, then takes new bounds.
#include "edit/select/select_record.h"

// 0, or the first transform's error.
int selectTransformItem(SelectItem* item, const FPMatrix* matrix, float lineScale);

// Moves the selection on `page` without recording it, so that the centre of
// its box lands on the centre of `target`; `*out` (when not null) receives
// the moved box. 0 when nothing on the page is selected.
int selectMoveCentred(FPSelect* select, FPPage* page, const FPRect* target, FPRect* out);
