#pragma once
// Macro targets whose behaviour is not part of this program yet: each answers
// its names in its place of the registration order, so lookups resolve as
// they will, and fails with error 26 naming the macro when it is expanded.
#include <initializer_list>

#include "export/macro/srep.h"

// A target answering the names of `names` ("NAME" or "NAME|OTHER|..."; a
// static text). Null with error 4 "CreatTarget".
SrepTarget* pendingTargetCreate(const char* names, int outputMapFlag);

// One pending target per entry of `targets`, added in order; a target that
// cannot be made or added is left out.
void addPendingTargets(Srep* srep, std::initializer_list<const char*> targets, int outputMapFlag = 0);
