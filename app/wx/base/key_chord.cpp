/*
 * Turns a key event into the router's text in two steps: the key code gives the key's own name,
 * then the modifiers go in front in the fixed order Ctrl, Alt, Shift.
 */
#include "wx/base/key_chord.h"

#include <wx/event.h>

namespace {

struct NamedKey {
  int code;
  const char* name;
};

// Keypad keys share the name of their main-block twins, so one binding serves both.
constexpr NamedKey kNamedKeys[] = {
    {WXK_LEFT, "Left"},      {WXK_NUMPAD_LEFT, "Left"},   {WXK_RIGHT, "Right"},   {WXK_NUMPAD_RIGHT, "Right"},
    {WXK_UP, "Up"},          {WXK_NUMPAD_UP, "Up"},       {WXK_DOWN, "Down"},     {WXK_NUMPAD_DOWN, "Down"},
    {WXK_HOME, "Home"},      {WXK_NUMPAD_HOME, "Home"},   {WXK_END, "End"},       {WXK_NUMPAD_END, "End"},
    {WXK_PAGEUP, "PgUp"},    {WXK_NUMPAD_PAGEUP, "PgUp"}, {WXK_PAGEDOWN, "PgDn"}, {WXK_NUMPAD_PAGEDOWN, "PgDn"},
};

}  // namespace

std::string keyChord(const wxKeyEvent& event) {
  const int code = event.GetKeyCode();
  std::string key;
  bool named = true;
  if (code >= WXK_F1 && code <= WXK_F24) {
    // F5 is WXK_F1 + 4, which gives "F5".
    key = "F" + std::to_string(code - WXK_F1 + 1);
  } else if (code == WXK_NUMPAD_ADD) {
    key = "+";
    named = false;
  } else if (code == WXK_NUMPAD_SUBTRACT) {
    key = "-";
    named = false;
  } else if (code > ' ' && code < 127) {
    key = std::string(1, static_cast<char>(code >= 'a' && code <= 'z' ? code - 'a' + 'A' : code));
    // Only letters keep Shift: Ctrl+Shift+A gives "Ctrl+Shift+A", but a '?' typed with Shift gives
    // just "?".
    named = code >= 'A' && code <= 'Z';
  } else {
    for (const NamedKey& each : kNamedKeys) {
      if (each.code == code) key = each.name;
    }
    if (key.empty()) return {};
  }
  std::string chord;
  if (event.ControlDown()) chord += "Ctrl+";
  if (event.AltDown()) chord += "Alt+";
  if (event.ShiftDown() && named) chord += "Shift+";
  return chord + key;
}
