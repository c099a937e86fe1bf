#pragma once
// Pieces of the save's /Encrypt dictionary shared by the writer of every
// revision and that of revisions 5 and 6; not for other callers.
#include <cstdint>

#include "core/objects/object.h"

struct FPSecurity;

// The /P a save writes: the permissions with 0xC0, and 0xF000 from revision 3 on.
uint32_t secPermissionWord(const FPSecurity* settings);

// Puts `length` bytes as a hexadecimal string under `key`: 0 or the error.
int secPutBytes(FPDoc* doc, FPDict* dict, const char* key, const uint8_t* bytes, uint32_t length);

// Revisions 5 and 6: the file key (the opened one when `keptKey`, else new
// random bytes), /U and /UE when the user password or revision changed, /O
// and /OE when either password did, /Perms, and the catalog's extension
// level that the revision needs under PDF 1.7. 0, or error 32 when no random
// bytes or no cipher can be had, or the dictionary layer's errors.
int secPutAesValues(FPDoc* doc, FPDict* dict, FPSecurity* settings, const FPSecurity* opened, bool keptKey);
