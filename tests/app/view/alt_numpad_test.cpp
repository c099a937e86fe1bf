// The Alt-numpad accumulator: keypad digits spell a code typed when Alt is
// let go, other keys start it again, and a code too long for Unicode
// never wraps into another character.
#include "view/alt_numpad.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The accumulator after the keypad digits of `digits` were released.
AltNumpad spelled(const std::string& digits) {
  AltNumpad numpad;
  for (char d : digits) numpad.OnSysKeyUp(kKeypadZero + (d - '0'));
  return numpad;
}

TEST(AltNumpadTest, KeypadDigitsSpellTheCodeTypedWhenAltIsLetGo) {
  struct Case {
    std::string digits;
    int typed;
  } cases[] = {
      {"233", 233},          // é
      {"0233", 233},         // a leading zero adds nothing
      {"8364", 8364},        // €
      {"128512", 128512},    // beyond the Basic Multilingual Plane, whole
      {"1114111", 0x10FFFF}, // the last code point
      {"1114112", 0},        // one more: dropped, not wrapped
      {"99999999999", 0},    // far too long: never overflows
      {"55296", 0},          // a surrogate is no character
  };
  for (const Case& c : cases) {
    AltNumpad numpad = spelled(c.digits);
    EXPECT_EQ(numpad.TakeOnAltUp(), c.typed) << c.digits;
    EXPECT_EQ(numpad.Value(), 0) << "cleared after " << c.digits;
  }
}

TEST(AltNumpadTest, AnotherKeyStartsAgainAndACharacterMessageTakesTheCode) {
  AltNumpad numpad = spelled("23");
  numpad.OnSysKeyUp(65);  // A
  EXPECT_EQ(numpad.Value(), 0);
  numpad.OnSysKeyUp(kKeypadZero + 9);
  numpad.OnSysKeyUp(kKeypadZero + 7);
  EXPECT_EQ(numpad.TakeChar('x'), 97) << "the code spelled replaces the message's character";
  EXPECT_EQ(numpad.TakeChar('x'), 'x') << "nothing spelled: the message's own";
}

}  // namespace
