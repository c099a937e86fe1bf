#pragma once
// Writing into a macro expansion's output, for the targets.

// 1 with error 1 and an empty message: the text did not fit.
int macroRoomRanOut();
// Writes the text at `*cur` (never at or past `end`) and advances: 0 or 1.
int macroPutAscii(char16_t** cur, char16_t* end, const char* text);
int macroPut(char16_t** cur, char16_t* end, const char16_t* text);
