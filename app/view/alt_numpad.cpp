/*
 * Builds a decimal code in value_ from keypad digits and hands it out once: both ways of taking it
 * set value_ back to 0.
 */
#include "view/alt_numpad.h"

namespace {

constexpr int kLastCodePoint = 0x10FFFF;

// A character, not a surrogate half nor a dropped code.
bool isCharacter(int code) { return code > 0 && !(code >= 0xD800 && code <= 0xDFFF); }

}  // namespace

void AltNumpad::OnSysKeyUp(int virtualKey) {
  if (virtualKey < kKeypadZero || virtualKey > kKeypadNine) {
    value_ = 0;
    return;
  }
  const int digit = virtualKey - kKeypadZero;
  // The limit is tested before multiplying: after 111411, digit 1 gives 1114111 and fits, digit 2
  // drops the code.
  if (value_ >= 0) value_ = value_ > (kLastCodePoint - digit) / 10 ? kDropped : value_ * 10 + digit;
}

int AltNumpad::TakeChar(int code) {
  const int spelled = value_;
  value_ = 0;
  return isCharacter(spelled) ? spelled : code;
}

int AltNumpad::TakeOnAltUp() {
  const int spelled = value_;
  value_ = 0;
  return isCharacter(spelled) ? spelled : 0;
}
