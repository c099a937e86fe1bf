#pragma once
// Marking a text selection's characters as changed after a format edit.
#include "edit/layout/text_select.h"

// Stamps every character with the document's change id (fpVisMarkChanged)
// and marks its line changed and its page modified. 0, or the first error.
int fpTLSelectMarkChanged(TLSelect* selection);
