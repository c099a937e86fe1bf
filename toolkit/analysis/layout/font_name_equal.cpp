// Font names compared by family: style words that producers write in
// different ways are left out.
#include <cctype>
#include <initializer_list>
#include <string>

#include "analysis/layout/layout_doc.h"

namespace {

// Lower case, without the style words and the marks that part them from
// the family ("Arial,Italic", "Arial-Italic" and "Arial Italic" are Arial).
std::string reduced(const char* name, bool withoutBold) {
  std::string text;
  for (const char* at = name ? name : ""; *at; ++at)
    if (std::isalnum(static_cast<unsigned char>(*at))) text += static_cast<char>(std::tolower(static_cast<unsigned char>(*at)));
  for (const char* word : {"regular", "italic", "roman", "bold"}) {
    if (!withoutBold && std::string(word) == "bold") continue;
    const std::string w = word;
    for (std::size_t at = text.find(w); at != std::string::npos; at = text.find(w, at)) text.erase(at, w.size());
  }
  return text;
}

}  // namespace

int trvFontNameEqual(const char* a, const char* b) {
  const int order = reduced(a, false).compare(reduced(b, false));
  return order < 0 ? -1 : order > 0 ? 1 : 0;
}

int trvFontNameEqualNoBold(const char* a, const char* b) { return reduced(a, true) == reduced(b, true) ? 1 : 0; }
