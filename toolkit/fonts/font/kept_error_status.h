#pragma once
// Reads whose failure is an answer, not the caller's failure: a font with no
// loadable program, a face FreeType refuses.
#include <string>

#include "core/base/error_status.h"

// Runs `body` and puts the error status (code and message) back as it was
// before; returns what `body` returns.
template <typename Body>
auto fpKeepingErrorStatus(Body body) -> decltype(body()) {
  const int savedCode = trvGetError();
  const std::string savedText = trvGetErrorMsg();
  struct Restore {
    int code;
    const std::string& text;
    ~Restore() {
      if (code)
        trvSetError(code, "%s", text.c_str());
      else
        trvClearError();
    }
  } restore{savedCode, savedText};
  return body();
}
