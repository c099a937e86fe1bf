// The case of a match carried over to its replacement.
#include <unicode/uchar.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "core/base/error_status.h"
#include "core/base/scoped_free.h"
#include "core/text/istr_case.h"
#include "edit/layout/text_select.h"
#include "export/find/replace.h"

namespace {

int caseModeOf(const char16_t* matched) {
  if (!matched || !matched[0]) return 0;
  if (u_islower(matched[0])) return kCaseLower;
  if (!u_isupper(matched[0])) return 0;
  if (u_isupper(matched[1])) return kCaseUpper;
  return u_islower(matched[1]) ? kCaseTitle : 0;
}

char16_t* copyOf(const char16_t* text) {
  std::size_t n = 0;
  while (text[n]) ++n;
  auto* copy = static_cast<char16_t*>(std::malloc((n + 1) * sizeof(char16_t)));
  if (copy) std::memcpy(copy, text, (n + 1) * sizeof(char16_t));
  return copy;
}

// A replacement that mixes capitals and small letters ("ECMAScript") has a
// case of its own: it is written as typed.
bool mixedCase(const char16_t* text) {
  bool upper = false, lower = false;
  for (const char16_t* c = text; *c; ++c) {
    upper = upper || u_isupper(*c);
    lower = lower || u_islower(*c);
  }
  return upper && lower;
}

}  // namespace

char16_t* adaptCase(TLSelect* match, const FPReplaceInfo* info) {
  if (!info || !info->text) return info ? info->text : nullptr;
  const ScopedFree<char16_t> matched(fpTLSelectGetText(match));
  const int mode = caseModeOf(matched.get());
  if (mode == 0 || mixedCase(info->text)) return info->text;
  char16_t* adapted = copyOf(info->text);
  if (!adapted) trvSetError(kErrOutOfMemory, "adaptCase");
  if (!adapted) return nullptr;
  if (mode != kCaseTitle) {
    istrChangeCase(adapted, adapted, mode);
    return adapted;
  }
  // Title case for the leading run of letters only.
  std::size_t run = 0;
  while (adapted[run] && u_isalpha(adapted[run])) ++run;
  const char16_t kept = adapted[run];
  adapted[run] = 0;
  istrChangeCase(adapted, adapted, kCaseTitle);
  adapted[run] = kept;
  return adapted;
}
