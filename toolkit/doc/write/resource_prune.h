#pragma once
// Dropping, before a save, the fonts and XObjects that edited pages stopped
// using.
#include "core/objects/object.h"

// For each modified page whose display list is whole: the /Font and
// /XObject entries of its own /Resources that no node uses are removed
// when no other page (and nothing else) shares that dictionary, and each
// such font or XObject that nothing kept still reaches (other pages,
// loaded or not, annotation appearances, the form's /DR, patterns, forms
// and Type 3 fonts reached from them) is marked written, so the writer
// leaves it out, together with its font program. An object named by an
// entry that stays (a shared dictionary) stays too. Unmodified pages are
// never changed; a broken unused font is dropped without error. 0, or
// error 4.
int fpDocPruneResources(FPDoc* doc);
