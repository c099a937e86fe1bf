#pragma once
// The standard security handler at the document level: setting up decryption
// when an encrypted document opens, deciphering its strings and streams, and
// testing passwords against the file's /Encrypt dictionary. Only RC4 of
// revisions 2 and 3 is supported; AES and crypt filters are refused clearly.
#include <cstdint>

#include "core/objects/object.h"
#include "core/security/security_record.h"

struct FPFeed;

// Sets up the opened settings from the trailer and /Encrypt dictionary and
// tries the engine's open passwords (the open password as user, then as
// owner, then the open owner password as owner); then copies the opened
// settings to the settings to save. 0 when a password fits; otherwise
// error 29 "Invalid user password" (the caller asks for another), 24 for an
// unsupported filter, revision, AES or key length, 34 for a missing /R, /O
// or /P, 35 for an /ID whose first element is no string. A trailer without
// /ID leaves error 34 "/ID missing from trailer. Cannot decrypt" as a note
// and the keys are made without it.
int fpDocSecuritySetup(FPDoc* doc, FPDict* trailer, FPDict* encryptDict);

// Makes the file feed at the bottom of a stream's chain decipher the data of
// object `objectNumber` `generation` with its key, from the feed's next
// reset on. 0, or error 24 when `fileFeed` is not a file feed; nothing for a
// null feed or a document that is not encrypted.
int secStreamDecrypt(FPDoc* doc, FPFeed* fileFeed, int32_t objectNumber, int32_t generation);

// Deciphers a string of object `objectNumber` `generation` in place with the
// opened settings' key.
void secStringDecrypt(FPDoc* doc, FPSTRING* string, int32_t objectNumber, int32_t generation);

// The /P of the opened /Encrypt dictionary OR 0xC0, plus 0xF000 under
// revision 3; -1 when there is no /Encrypt or no /P (the error status is left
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
// into `buffer` (kSecPasswordLength + 1 bytes) and returns its length; when
// the empty password passes its test, the empty text and 0. 0 for a null
// document or buffer.
int fpDocGetUserPassword(FPDoc* doc, char* buffer);
int fpDocGetOwnerPassword(FPDoc* doc, char* buffer);

// 1 when the owner password held for the document passes the owner test
// (owner rights: the security dialog, content locking); 0 otherwise.
int fpDocOwnerPasswordValid(FPDoc* doc);
