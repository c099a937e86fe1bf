/*
 * Keeps one opener for the whole program as a borrowed pointer and tests addresses by their text
 * alone; the test never consults the opener, so neither function depends on the other having run.
 */
#include "shell/link_opener.h"

#include <cctype>

namespace {

LinkOpener* gOpener = nullptr;

bool startsWithNoCase(const std::string& text, const char* prefix) {
  std::size_t i = 0;
  for (; prefix[i]; ++i) {
    // Only the text is lowered, so the prefix itself must be given in lower case.
    if (i >= text.size() || std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  }
  return text.size() > i;
}

}  // namespace

void setLinkOpener(LinkOpener* opener) { gOpener = opener; }

LinkOpener* linkOpener() { return gOpener; }

bool isOpenableUri(const std::string& uri) {
  for (char c : uri) {
    // Control characters and blanks are no part of an address.
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) return false;
  }
  return startsWithNoCase(uri, "http://") || startsWithNoCase(uri, "https://") || startsWithNoCase(uri, "mailto:");
}
