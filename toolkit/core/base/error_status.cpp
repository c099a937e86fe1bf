/*
 * Keeps the last error of the whole process in one plain global: trvSetError overwrites it,
 * trvClearError resets its code and message, and the getters read it. Nothing is queued or locked,
 * so a caller must read the status before another failure replaces it. The generic text is looked
 * up only when trvErrorString runs, not when the error is set.
 */
#include "core/base/error_status.h"

#include <cstdarg>
#include <cstdio>
#include <ctime>

namespace {

struct ErrorStatus {
  char message[kErrorMessageSize];
  int code;
  std::time_t time;
  // Points at a string literal, so it is never freed. Setting or clearing an error leaves it
  // alone.
  const char* lastGenericText;
};

ErrorStatus gStatus = {{0}, 0, 0, ""};

const char* genericText(int code) {
  switch (code) {
    case 1: return "Buffer too small";
    case 2: return "Badly formed expression";
    case 3: return "No such object";
    case 4: return "Out of memory";
    case 5: return "Open failed";
    case 6: return "Bad filename";
    case 7: return "Too many arguments";
    case 8: return "Missing quote";
    case 9: return "Unknown macro";
    case 10: return "Missing arguments";
    case 11: return "Read failed";
    case 12: return "Syntax error";
    case 13: return "File name too long";
    case 14: return "Unexpected format";
    case 15: return "Does not exist";
    case 16: return "Create failed";
    case 17: return "Invalid image";
    case 18: return "Acrobat internal error";
    case 19: return "Out of range";
    case 20: return "Stack overflow";
    case 21: return "Stack underflow";
    case 22: return "Write failed";
    case 23: return "Bad nozzle";
    case 24: return "Invalid argument";
    case 25: return "Not in scope";
    case 26: return "Not available";
    case 27: return "Toolkit not ready";
    case 28: return "Limit check";
    case 29: return "Mismatch";
    case 30: return "Atomic object";
    case 31: return "User cancel";
    case 32: return "System error";
    case 33: return "Unmatched mark";
    case 34: return "Missing key";
    case 35: return "Type check";
    case 36: return "Parsing error";
    case 39: return "Poor accuracy for story construction";
    case 40: return "Permission denied";
    // 37 and 38 have no text of their own and end here too.
    default: return "(Unknown)";
  }
}

}  // namespace

int trvSetError(int code, const char* format, ...) {
  // Emptied before formatting so that a null format leaves no old text; the arguments must
  // therefore not point into this buffer.
  gStatus.message[0] = '\0';
  if (format) {
    va_list args;
    va_start(args, format);
    std::vsnprintf(gStatus.message, sizeof gStatus.message, format, args);
    va_end(args);
  }
  gStatus.code = code;
  gStatus.time = std::time(nullptr);
  return code;
}

void trvClearError() {
  gStatus.code = 0;
  gStatus.message[0] = '\0';
}

int trvGetError() { return gStatus.code; }

char* trvGetErrorMsg() { return gStatus.message; }

const char* trvErrorString() {
  // With code 5 set this stores "Open failed"; after trvClearError the next call skips the lookup
  // and returns "Open failed" again.
  if (gStatus.code != 0) gStatus.lastGenericText = genericText(gStatus.code);
  return gStatus.lastGenericText;
}
