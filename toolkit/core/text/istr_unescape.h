#pragma once
// Backslash escapes in 16-bit texts.

// Decodes backslash escapes of `s` in place and returns `s`: "\ddd" (up to three
// digits read as octal, modulo 256), "\x" with up to four hex digits, "\\",
// "\n" (CR LF), "\r", "\t"; a backslash before line ends joins the lines; before
// any other unit the backslash is dropped.
char16_t* istrUnescape(char16_t* s);
