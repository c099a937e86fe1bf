#pragma once
// What a protected document's permissions allow of page operations. A
// document that is not encrypted, or whose owner password is held, allows
// everything; otherwise its /P bits decide, so that copying pages into a
// new file is no way round them.
#include "core/objects/object.h"

// 0 when pages of `doc` may be copied out (the copy permission); else error
// 40 "Copying pages of this document is not permitted".
int fpDocCheckCopyPermission(FPDoc* doc);

// 0 when the pages of `doc` may be inserted, deleted or moved (the modify
// permission, or under revision 3 the assembly permission); else error 40
// "Changing the pages of this document is not permitted".
int fpDocCheckAssemblePermission(FPDoc* doc);
