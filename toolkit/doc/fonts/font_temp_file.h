#pragma once
// Temporary files behind the font streams the toolkit makes (an embedded
// font program, a CID-to-glyph map): made in the temporary folder and
// removed when the document closes, if their stream has not removed them.
#include <cstddef>

#include "core/objects/object.h"

// Room for a temporary file's name.
constexpr std::size_t kFontTempNameSize = 4096;

// A new empty temporary file registered with the document; its name in
// `buffer`. 0, or error 16 (no file made), 1 for a small buffer, or 4.
int fontTempFile(FPDoc* doc, char* buffer, std::size_t size);

// The temporary file `path` of the document (fontTempFile) as a new stream
// object, compressed when first written (fpStreamFileDeflateLater), with
// /Length1 `length`, the program's size. The stream, owned by the
// document, or null with the stream's error.
FPStream* fontTempStream(FPDoc* doc, const char* path, uint32_t length);

// Copies `path` into a new temporary file of the document and makes it a
// stream as fontTempStream does, with /Length1 the file's size `length`.
// The stream, owned by the document, or null with the copy's or the
// stream's error.
FPStream* fontFileStream(FPDoc* doc, const char* path, uint32_t length);
