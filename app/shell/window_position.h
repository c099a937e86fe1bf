#pragma once
// Where windows were on the screen: every dialog and the main frame keep
// their place in the profile section "Window Positions" under a key of their
// own, as "left top width height" in screen pixels.
#include <optional>
#include <string>

struct ScreenRect {
  int left, top, right, bottom;
};

struct WindowPlace {
  int x, y, width, height;
};

// The value stored for a window at `rect`: a left or top edge just off the
// screen (-19 to -1) counts as touching it, and the width and height are
// taken from the adjusted edges.
std::string formatWindowPosition(const ScreenRect& rect);

// The place a stored value gives, on a screen whose full-screen client area
// is `screenWidth` by `screenHeight`: none for an empty value, one that is not
// four integers, a negative number, x or width above the width limit (50
// less than the screen's), or y or height above the height limit.
std::optional<WindowPlace> parseWindowPosition(const std::string& value, int screenWidth, int screenHeight);

// Where the main window opens when no place is stored (or the stored one
// does not fit the screen): centred on the screen's work area `area`, four
// fifths of its width and nine tenths of its height.
WindowPlace defaultMainWindowPlace(const ScreenRect& area);

// Where `window` goes so that it leaves `keep` (a found word on the screen)
// uncovered: where it is when it does not cover it; else the nearest place
// beside `keep` (right of it, left, below or above) that lies within
// `area`; where it is when none does.
WindowPlace placeBeside(const WindowPlace& window, const ScreenRect& keep, const ScreenRect& area);

// Through the installed profile (shell/app_profile.h).
void storeWindowPosition(const char* key, const ScreenRect& rect);
std::optional<WindowPlace> storedWindowPosition(const char* key, int screenWidth, int screenHeight);

// The user's name ("GeneralInfo"/"UserName"), the author of changes and notes.
void setUserName(const std::string& name);
bool hasUserName();
std::string getUserName();

// Asks for the user's name through the prompt, starting from the stored one,
// and stores what was typed: true on OK; an empty name ends as Cancel.
bool askUserName();
