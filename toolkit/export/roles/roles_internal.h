#pragma once
// What the role and scheme files share: the toolkit record they keep their
// tables in.
#include "core/ravlin/ravlin.h"

// The started toolkit record, or null with error 27 "The toolkit is not
// started".
Ravlin* rolesRecord();

struct Entity;

// The role `id`, or null (out of range, or the empty id 255) without
// touching the error status.
Entity* entityLookup(int id);
