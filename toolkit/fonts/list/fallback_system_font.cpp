#include "fonts/list/fallback_system_font.h"

#include <filesystem>
#include <system_error>

#include "core/objects/document_record.h"
#include "fonts/edit/best_guess_font.h"
#include "fonts/font/substitute_path.h"
#include "fonts/list/system_fonts.h"

namespace {

// The largest installed TrueType file (the first of equal sizes); null when
// none reaches the minimum.
const FontList* largestInstalled(FPDoc* doc) {
  int32_t count = 0;
  const FontList* list = fpGetSystemFontList(doc, nullptr, &count);
  const FontList* largest = nullptr;
  std::uintmax_t largestSize = 0;
  for (int32_t k = 0; list && k < count; ++k) {
    if (list[k].format != kInstalledTrueType) continue;
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(list[k].path, error);
    if (!error && size > largestSize) {
      largest = &list[k];
      largestSize = size;
    }
  }
  return largestSize >= static_cast<std::uintmax_t>(kFallbackSystemFontMinSize) ? largest : nullptr;
}

}  // namespace

RawFont* fpFontFallbackSystemFont(FPDoc* doc, FPFont* font) {
  if (doc->fallbackSystemFont) {
    fpFontUseFallbackPath(doc, font);
    return doc->fallbackSystemFont;
  }
  const FontList* largest = largestInstalled(doc);
  RawFont* raw = largest ? loadBestGuessFont(doc, font, largest->name) : nullptr;
  if (!raw) return nullptr;
  // The file the font now draws from becomes the document's: every later
  // font without program shares it.
  doc->fallbackSystemPath = font->substitutePath;
  doc->fallbackSystemFont = raw;
  return raw;
}
