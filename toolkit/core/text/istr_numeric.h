#pragma once
// The number-like test of number fields.

// 1 when `s` (under 100 units, not blank) holds no letter, or begins with a
// Roman numeral from "ii" to "l" not followed by a letter; a text in matching
// (), [] or {} is tested inside the brackets, which must not be empty. Else 0.
int istrIsNumeric(const char16_t* s);
