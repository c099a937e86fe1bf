#pragma once
// The standard security handler at the document level: setting up decryption
// when an encrypted document opens, deciphering its strings and streams, and
// testing passwords against the file's /Encrypt dictionary. Revisions 2 to 6:
// RC4, AES-128 and AES-256, with the crypt filters of revision 4 and later.
#include <cstdint>

#include "core/objects/object.h"
#include "core/security/security_record.h"

struct FPStream;

// Sets up the opened settings from the trailer and /Encrypt dictionary and
// tries the engine's open passwords (the open password as user, then as
// owner, then the open owner password as owner); then copies the opened
// settings to the settings to save. 0 when a password fits; otherwise
// error 29 "Invalid user password" (the caller asks for another), 24 for an
// unsupported filter, revision, crypt filter or key length, 34 for a
// missing /R, /O, /U or /P (/OE and /UE of revisions 5 and 6), 35 for an
// /ID whose first element is no string, 26 when the cipher library
// (libcrypto) cannot be loaded. A trailer without /ID leaves error
// 34 "/ID missing from trailer. Cannot decrypt" as a note and the keys are
// made without it. Revisions 5 and 6 grant only what both /P and /Perms
// grant; a /Perms that does not decipher leaves /P as it stands.
int fpDocSecuritySetup(FPDoc* doc, FPDict* trailer, FPDict* encryptDict);

// Gives a stream of object `objectNumber` `generation`, read from the
// document's file, the cipher and key its data was enciphered with (the
// method of secStreamMethod), before its feeds are made. 0; nothing for a
// null stream or a document that is not encrypted; or error 24 when its
// /Crypt filter names no filter the /Encrypt dictionary has.
int secStreamDecrypt(FPDoc* doc, FPStream* stream, int32_t objectNumber, int32_t generation);

// Deciphers a string of object `objectNumber` `generation` in place with the
// opened settings' key and string method; AES leaves it shorter (the IV and
// padding go).
void secStringDecrypt(FPDoc* doc, FPSTRING* string, int32_t objectNumber, int32_t generation);

// The key of object `objectNumber` `generation` under `method` (SecMethod)
// of the settings: RC4 and AES-128 keys made from the file key, AES-256 the
// file key itself. Its length (0 for kSecIdentity).
int secObjectCipherKey(const FPSecurity* settings, int method, int32_t objectNumber, int32_t generation,
                       uint8_t key[kSecFileKeyMax]);

// The /P of the opened /Encrypt dictionary OR 0xC0, plus 0xF000 under
// revision 3 and later; -1 when there is no /Encrypt or no /P (the error status is left
// as it was); 0 for a null document.
int32_t fpDocGetOpenedPermissions(FPDoc* doc);

// 1 when `bytes` is the user (owner) password: while the settings to save
// still hold the opened password it is tested against the file's /Encrypt
// (a document without one passes), else it must equal the new password. A
// successful owner test through the file keeps the password in both
// settings. 0 otherwise and for a null document; the document's keys stay.
int fpDocCheckUserPassword(FPDoc* doc, const void* bytes, int length);
int fpDocCheckOwnerPassword(FPDoc* doc, const void* bytes, int length);

// Copies the user (owner) password of the settings to save and a terminator
// into `buffer` (kSecPasswordMaxBytes + 1 bytes) and returns its length; when
// the empty password passes its test, the empty text and 0. 0 for a null
// document or buffer.
int fpDocGetUserPassword(FPDoc* doc, char* buffer);
int fpDocGetOwnerPassword(FPDoc* doc, char* buffer);

// 1 when the owner password held for the document passes the owner test
// (owner rights: the security dialog, content locking); 0 otherwise.
int fpDocOwnerPasswordValid(FPDoc* doc);
