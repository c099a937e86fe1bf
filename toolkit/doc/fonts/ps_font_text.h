#pragma once
// PostScript text of the font writers (Type 1 and Type 42 programs for EPS
// pictures). Names and strings that come from a file are written escaped,
// so that no text of a document or font program can end a token early and
// run as PostScript.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/base/buffer.h"

// Appends `name` as a literal name: "/" and the name with "#xx" for every
// delimiter, blank and byte outside 33..126 (fpNameEscape), so that it is
// one name token whatever its text.
void psAppendName(std::string* out, const char* name);

// Appends `value` with `decimals` digits after the point, whatever the locale.
void psAppendFixed(std::string* out, double value, int decimals);

// Appends a whole number, whatever the locale.
void psAppendInt(std::string* out, long value);

// Appends one hexadecimal string of an sfnts array: "    <", a line break,
// the bytes as two lower-case digits each, 36 bytes a line, and a closing
// ">" (on a line of its own after a full line). `pad` adds a zero byte,
// counted like the others.
void psAppendHexString(std::string* out, const uint8_t* bytes, std::size_t length, bool pad);

// Appends the text to the writer's output buffer: `out`, or null after
// freeing it (error 4) when it cannot grow.
TRVBuffer* psFinish(const std::string& text, TRVBuffer* out);
