#pragma once
// The Alt-numpad accumulator: with Alt held, the keypad's digits spell a
// character's code (Alt, 2, 3, 3 types "é"), which is typed when Alt is
// let go. Any other key released with Alt held starts it again.
#include <cstdint>

// Virtual key codes of the keypad's digits 0 to 9.
constexpr int kKeypadZero = 96;
constexpr int kKeypadNine = 105;

class AltNumpad {
 public:
  // A key released while Alt is held: a keypad digit appends to the code,
  // any other key clears it. A code that would pass the last Unicode code
  // point is dropped whole rather than wrap.
  void OnSysKeyUp(int virtualKey);
  // The character of a character message: the code spelled when there is
  // one, else `code`; the accumulator is cleared.
  int TakeChar(int code);
  // Alt let go: the code spelled (0 for none or for a surrogate, which is
  // no character), cleared.
  int TakeOnAltUp();
  void Clear() { value_ = 0; }
  // The code spelled so far (0 for none, -1 once dropped).
  int Value() const { return value_; }

 private:
  // Digits after a dropped code spell nothing until the next start.
  static constexpr int kDropped = -1;
  int value_ = 0;
};
