#pragma once
// Short printable renderings of 16-bit texts and character codes for error
// messages: printable ASCII as is, units of 256 and above as "<20ac>", other
// units as a backslash and three octal digits. Each function returns its own
// static buffer, overwritten by its next call; a rendering stops before it
// would pass 499 characters, dropping the unit that does not fit and the rest.
#include "core/objects/char_string.h"

// `s` rendered; a null text gives the empty text.
const char* istrtocStatic(const char16_t* s);

// The codes of `charString` rendered; a null record gives the empty text.
const char* fpCharStringtocStatic(const FPCharString* charString);
