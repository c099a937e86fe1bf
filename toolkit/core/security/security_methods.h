#pragma once
// The crypt filters of the standard security handler (revision 4 and later):
// which method enciphers strings, streams and embedded files, and the one
// that a stream's own /Crypt filter names.
#include "core/objects/object.h"

struct FPSecurity;

// Sets the key length and the methods of `settings` (revision already set)
// from `encryptDict`: revisions 2 to 4 with /V below 4 take RC4 with the
// key of /Length; revision 4 with /V 4 the crypt filters that /StmF, /StrF and /EFF
// name in /CF, with a 128-bit key; revisions 5 and 6 the same with a 256-bit
// key (and /V 5). 0, or error 24 "Encryption key length of %d bits is not supported",
// "Crypt filter '%s' is not supported" (one /CF lacks, or whose /CFM this
// handler does not decrypt), or "Encryption method %s does not fit revision
// %d", "Encryption version %d does not fit revision %d".
int secReadMethods(FPDict* encryptDict, FPSecurity* settings);

// The method (SecMethod) that the stream with `streamDict` is enciphered
// with under `settings`: none for a cross-reference stream, the method of
// the crypt filter its /Crypt filter names (Identity when it names none),
// none for metadata when /EncryptMetadata is false, the method of embedded
// files for an embedded file, else the stream method. -1 with error 24
// "Crypt filter '%s' is not supported" when its /Crypt filter names none
// that the settings' /Encrypt defines.
int secStreamMethod(const FPSecurity* settings, FPDict* streamDict);

// The text of a method: "RC4", "AESV2", "AESV3" or "Identity".
const char* secMethodName(int method);
