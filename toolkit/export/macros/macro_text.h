#pragma once
// What the macro targets share beyond writing: their arguments read as
// 8-bit text or numbers, numbers written with the room they promise, and
// the choice of the test macros (first text when true, else the second).
#include <cstddef>
#include <string>

// The argument's first `maxBytes` units as 8-bit text (a unit above 255
// becomes '?').
std::string macroArgBytes(const char16_t* text, std::size_t maxBytes);

// Writes the printf-formatted text when more than `room` units are left,
// else fails with error 1 and an empty message (nothing written).
int macroPutFormatted(char16_t** cur, char16_t* end, std::ptrdiff_t room, const char* format, ...)
    __attribute__((format(printf, 4, 5)));

// The text of a test macro: the first argument when `holds` ("*" stands for
// nothing), else the second when given, else nothing.
const char16_t* macroTestText(int argc, char16_t** argv, bool holds);

// Writes text of the document (a label, a title) as the format escapes its
// text: through the output map of the expansion when the macro stands at
// its top level (an argument is the enclosing macro's to write). 0 or 1.
int macroPutDocumentText(char16_t** cur, char16_t* end, const char16_t* text);

// A text from outside (the document) made safe inside an attribute or a
// style sheet of the markup it is written into: characters that end a value
// or start markup ('<', '>', '&', quotes, '\', ';', '{', '}', '[', ']' and
// controls) become '_'.
std::u16string markupSafe(const std::u16string& text);

// The same over 8-bit text.
std::string markupSafe(const std::string& text);
