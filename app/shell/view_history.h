#pragma once
// The views the user has visited in the open document (page, zoom and
// visible area), for Back and Forward, like a web browser's history. One
// list a process: a head node made with the list, then the positions
// visited in order. A new position drops the ones ahead of it; the list
// keeps at most kHistoryLimit nodes added, dropping the oldest.
#include "doc/navigate/dest.h"

struct History;

constexpr int kHistoryLimit = 100;

// The head of a new list, or null: error 16 "There is already an active
// history" when a list exists, 4 when memory runs out.
History* historyCreate();
// A new position after `position` holding a copy of `data` (its name part
// left empty); every position after `position` goes first. Null: error 16
// without a position, 4 when memory runs out.
History* historyInsert(History* position, const FPDestInfo* data);
// The position before (after) `position` when it is a stored one, which
// becomes the most recently visited; else null.
History* historyBack(History* position);
History* historyForward(History* position);
bool historyHasBack(const History* position);
bool historyHasForward(const History* position);
// The view data of a stored position; null for the head node or null.
const FPDestInfo* historyPosGetData(const History* position);
// Unlinks `position` from the one before it and frees it and every one after.
void historyFreeFrom(History* position);
// Frees the whole list.
void historyDestroy();
// The most recently visited position, or null.
History* historyCurrent();
