#pragma once
// Pieces of the toolkit record shared by its files.
#include "core/ravlin/ravlin.h"

// Sets error 27 "The toolkit is not started" and returns 27.
int ravlinNotStarted();

// Sets the limits to their defaults and clears their set marks.
void ravlinSetDefaultLimits(Ravlin* record);

// Frees the roles, templates and lookup lists of the record.
void ravlinFreeTables(Ravlin* record);

// Closes every sink on the stack, the top first.
void ravlinCloseNozzles(Ravlin* record);
