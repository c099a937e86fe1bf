#pragma once
// Saving with security: the /Encrypt dictionary of the settings to save and
// the keys that encrypt the saved strings and streams.
#include <cstdint>

#include "core/objects/object.h"

struct FPSecurity;

// Before any object is written: nothing for revision 0; otherwise fills the
// document's /Encrypt dictionary (a new one, named to the cross-reference,
// when the document has none) with /P, /R, /V, /Length, /O when the passwords
// changed and /U, and leaves the file key in `settings`. A document without
// /ID gets 16 random bytes as its first /ID element (see fpDocGetSaveFileId).
// 0, or error 24 for a revision other than 0, 2 and 3, error 32 when no
// random bytes can be had, or the dictionary layer's errors.
int fpDocWriteEncrypt(FPDoc* doc, FPSecurity* settings);

// A new heap copy of the string's bytes (tag "encryptString", freed by the
// caller) encrypted for object `objectNumber` `generation` with the key of
// the settings to save. Null with error 4 when memory runs out.
uint8_t* encryptString(FPDoc* doc, const FPSTRING* string, int32_t objectNumber, int32_t generation);

// The first /ID element that the last fpDocWriteEncrypt made its keys with
// (the source's, or the one it generated), `*length` bytes owned by the
// document; null when the settings to save have none. A writer whose source
// trailer has no /ID writes [<id> <id>] from it, so other readers can decrypt.
const uint8_t* fpDocGetSaveFileId(FPDoc* doc, uint32_t* length);
