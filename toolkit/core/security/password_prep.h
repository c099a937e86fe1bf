#pragma once
// Passwords of revisions 5 and 6 as their hash takes them: the text run
// through SASLprep (RFC 4013, ICU's stringprep profile), as UTF-8, cut to
// 127 bytes (a cut may fall inside a character, as the standard cuts).
#include <cstdint>

#include "core/security/security_keys.h"

// Prepares `length` bytes of a UTF-8 password into `out` and returns the
// bytes written (at most kSecPasswordMaxBytes). Bytes that are no UTF-8, or
// text the profile refuses (unassigned or prohibited characters), are taken
// as they are, cut to the same length, so that a password typed in another
// encoding can still match what its writer hashed.
int secPreparePassword(const uint8_t* password, int length, uint8_t out[kSecPasswordMaxBytes]);
