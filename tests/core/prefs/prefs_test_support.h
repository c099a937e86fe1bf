#pragma once
// A preferences store owned by a test, and texts of preferences files.
#include <cstdlib>
#include <memory>
#include <string>

#include "core/prefs/prefs.h"

namespace folvo::test {

struct PrefsDeleter {
  void operator()(Prefs* prefs) const { prefsFree(prefs); }
};
using PrefsPtr = std::unique_ptr<Prefs, PrefsDeleter>;

inline std::string prefsHeader() { return "TARVEL PREFS\r\nOWNER:Folvo\r\nVERSION:3\r\n\r\n"; }

// The value as prefsGetString gives it, freed here.
inline std::string storedString(const Prefs* prefs, const char* section, const char* key) {
  char* value = prefsGetString(prefs, section, key);
  std::string copy = value ? value : "<none>";
  std::free(value);
  return copy;
}

}  // namespace folvo::test
