/*
 * Replaces or releases the heap texts that a style's entry owns, with null standing for an empty
 * text.
 */
#include "export/style/section_entry.h"

#include <cstdlib>

#include "core/base/error_status.h"
#include "core/text/istr_convert.h"

namespace {

// A copy of `text`, null for an empty text; false when it cannot be made.
bool copy(const char* text, char16_t** out) {
  *out = text && *text ? istrdupc(text) : nullptr;
  // A null copy is a failure only when there was text to copy.
  return !text || !*text || *out;
}

}  // namespace

int sectionEntrySet(SectionEntry* entry, const char* open, const char* close, int priority) {
  char16_t* openCopy = nullptr;
  char16_t* closeCopy = nullptr;
  if (!copy(open, &openCopy) || !copy(close, &closeCopy)) {
    std::free(openCopy);
    return kErrOutOfMemory;
  }
  // Old texts go only once both copies exist, which keeps the entry whole on failure.
  std::free(entry->open);
  std::free(entry->close);
  entry->open = openCopy;
  entry->close = closeCopy;
  entry->priority = priority;
  return 0;
}

void sectionEntryFree(SectionEntry* entry) {
  std::free(entry->open);
  std::free(entry->item);
  std::free(entry->close);
  // Null pointers make a second free harmless.
  entry->open = entry->item = entry->close = nullptr;
}
