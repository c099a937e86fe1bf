#pragma once
// The key router's name of a key event (shell/key_router.h): modifiers,
// then the key; Shift is part of the character it makes for keys other
// than letters and named keys. Empty for a key the router has no name for.
#include <string>

class wxKeyEvent;

std::string keyChord(const wxKeyEvent& event);
