#pragma once
// The savers the selection's own edits call before they change anything.
#include "edit/select/select_record.h"

// Kind 6 "group": the first node of the first selected item of the page;
// error 3 "No visual object in selection" when it has none.
int undoSaveGroup(FPSelect* select, FPPage* page);

// Kind 7 "ungroup": copies of the page's selected groups with their
// members.
int undoSaveUngroup(FPSelect* select, FPPage* page);
