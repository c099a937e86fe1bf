#pragma once
// Saving with security: the /Encrypt dictionary of the settings to save and
// the keys that encrypt the saved strings and streams.
#include <cstddef>
#include <cstdint>

#include "core/objects/object.h"

struct FPSecurity;

// Before any object is written: nothing for revision 0; otherwise fills the
// document's /Encrypt dictionary (a new one, named to the cross-reference,
// when the document has none) with /P, /R, /V, /Length and the values of its
// revision, and leaves the file key in `settings`. Revisions 2 to 4: /O when
// the passwords changed, and /U (a document without /ID gets 16 random bytes
// as its first /ID element, see fpDocGetSaveFileId); revision 4 keeps the
// crypt filters it has (or gets one, /StdCF, of AES-128). Revisions 5 and 6
// keep their file key and the values of unchanged passwords, make /Perms
// anew and give a PDF 1.7 catalog the extension level they need. The
// methods of strings and streams stay what the file had when they fit the
// revision, else become the revision's own (RC4, AES-128, AES-256). 0, or
// error 24 "Encryption revision %d is not supported" (a revision other
// than 0 and 2 to 6: such a save writes nothing), error 32 when no random
// bytes or no cipher can be had, error 26 when the cipher library
// (libcrypto) cannot be loaded, or the dictionary layer's errors.
int fpDocWriteEncrypt(FPDoc* doc, FPSecurity* settings);

// The lowest PDF version that the encryption of `settings` needs: 1.5 for
// revision 4 (crypt filters), 1.7 for revisions 5 and 6 (with their
// extension level), 0 for the others.
float fpDocSecurityVersion(const FPSecurity* settings);

// `length` bytes of object `objectNumber` `generation` enciphered with
// `method` (SecMethod) under the settings to save, into a new heap block
// (tag "encryptString", freed by the caller) of `*outLength` bytes: as many
// for RC4 and Identity (a copy), an IV and padding more for AES. Null with
// error 4 when memory runs out, or 32 when AES has no random IV.
uint8_t* secEncryptBytes(FPDoc* doc, int method, int32_t objectNumber, int32_t generation, const uint8_t* bytes,
                         std::size_t length, std::size_t* outLength);

// The string's bytes enciphered that way with the string method;
// `*length` gets their count.
uint8_t* encryptString(FPDoc* doc, const FPSTRING* string, int32_t objectNumber, int32_t generation,
                       uint32_t* length);

// The first /ID element that the last fpDocWriteEncrypt made its keys with
// (the source's, or the one it generated), `*length` bytes owned by the
// document; null when the settings to save have none. A writer whose source
// trailer has no /ID writes [<id> <id>] from it, so other readers can decrypt.
const uint8_t* fpDocGetSaveFileId(FPDoc* doc, uint32_t* length);
