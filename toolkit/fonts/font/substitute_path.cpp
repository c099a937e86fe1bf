/*
 * Keeps a font's substitute path in one of two states: a heap copy of its own, or the very pointer
 * held in the document's fallbackSystemPath. Ownership is told by comparing pointers, so both
 * setters go through the drop function before storing a new path.
 */
#include "fonts/font/substitute_path.h"

#include <cstdlib>
#include <cstring>

#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "core/objects/document_record.h"

int fpFontSetSubstitutePath(FPDoc* doc, FPFont* font, const char* path) {
  const std::size_t size = std::strlen(path) + 1;
  auto* copy = static_cast<char*>(trvMalloc(size, "loadBestGuessFont"));
  if (!copy) return kErrOutOfMemory;
  std::memcpy(copy, path, size);
  // The old path goes only after the copy is complete, so a failed allocation leaves the font
  // unchanged and `path` may even be the font's current string.
  fpFontDropSubstitutePath(doc, font);
  font->substitutePath = copy;
  return 0;
}

void fpFontUseFallbackPath(FPDoc* doc, FPFont* font) {
  if (font->substitutePath == doc->fallbackSystemPath) return;
  fpFontDropSubstitutePath(doc, font);
  font->substitutePath = doc->fallbackSystemPath;
}

void fpFontDropSubstitutePath(FPDoc* doc, FPFont* font) {
  if (font->substitutePath != doc->fallbackSystemPath) std::free(font->substitutePath);
  font->substitutePath = nullptr;
}
