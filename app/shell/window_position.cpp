/*
 * Converts window rectangles to and from their stored text, computes places for windows and keeps
 * the user's name in the same profile. storeWindowPosition formats and writes;
 * storedWindowPosition reads and validates, giving no place when the text does not suit the
 * screen. The placing functions are pure arithmetic on screen rectangles.
 */
#include "shell/window_position.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>

#include "shell/app_profile.h"
#include "shell/prompt.h"

namespace {

constexpr const char* kPositions = "Window Positions";
constexpr const char* kGeneralInfo = "GeneralInfo";
constexpr const char* kUserName = "UserName";
constexpr std::size_t kLookedAt = 100;  // characters of a stored value read

// -5 becomes 0, but -20 stays and is later turned down by parseWindowPosition as negative.
int pullOffEdge(int edge) { return edge >= -19 && edge <= -1 ? 0 : edge; }

// Four integers separated by blanks and nothing else.
bool readFour(const std::string& value, int out[4]) {
  std::string text = value.substr(0, kLookedAt);
  const char* p = text.c_str();
  const char* end = p + text.size();
  for (int i = 0; i < 4; ++i) {
    while (p < end && (*p == ' ' || *p == '\t')) ++p;
    // from_chars skips no blanks itself, hence the loop before it; a number too large for an int
    // also fails here.
    auto result = std::from_chars(p, end, out[i]);
    if (result.ec != std::errc()) return false;
    p = result.ptr;
  }
  while (p < end && (*p == ' ' || *p == '\t')) ++p;
  return p == end;
}

}  // namespace

std::string formatWindowPosition(const ScreenRect& rect) {
  int left = pullOffEdge(rect.left);
  int top = pullOffEdge(rect.top);
  // Edges -5, 10, 795, 610 are stored as "0 10 795 600": the width shrinks by the 5 pixels cut
  // off, so the right edge stays put.
  return std::to_string(left) + " " + std::to_string(top) + " " + std::to_string(rect.right - left) + " " +
         std::to_string(rect.bottom - top);
}

std::optional<WindowPlace> parseWindowPosition(const std::string& value, int screenWidth, int screenHeight) {
  int n[4];
  if (value.empty() || !readFour(value, n)) return std::nullopt;
  int widthLimit = screenWidth - 50;
  int heightLimit = screenHeight - 50;
  // On a 1920 by 1080 screen the limits are 1870 and 1030, so a stored width of 1920 gives no
  // place. Position and size are tested separately, not their sum.
  if (n[0] > widthLimit || n[2] > widthLimit || n[1] > heightLimit || n[3] > heightLimit) return std::nullopt;
  if (n[0] < 0 || n[1] < 0 || n[2] < 0 || n[3] < 0) return std::nullopt;
  return WindowPlace{n[0], n[1], n[2], n[3]};
}

WindowPlace defaultMainWindowPlace(const ScreenRect& area) {
  // A work area of 1920 by 1040 at the origin gives 1536 by 936, placed at 192, 52.
  const int width = (area.right - area.left) * 4 / 5;
  const int height = (area.bottom - area.top) * 9 / 10;
  return {area.left + (area.right - area.left - width) / 2, area.top + (area.bottom - area.top - height) / 2, width,
          height};
}

WindowPlace placeBeside(const WindowPlace& window, const ScreenRect& keep, const ScreenRect& area) {
  constexpr int kGap = 8;
  // The comparisons are strict: windows that only share an edge do not cover each other.
  const bool covers = window.x < keep.right && keep.left < window.x + window.width && window.y < keep.bottom &&
                      keep.top < window.y + window.height;
  if (!covers) return window;
  // The lower bound wins when the window is larger than the area, a case in which std::clamp would
  // be undefined.
  const auto within = [](int value, int low, int high) { return std::max(low, std::min(value, high)); };
  const int y = within(window.y, area.top, area.bottom - window.height);
  const int x = within(window.x, area.left, area.right - window.width);
  // Each candidate clears `keep` by 8 pixels in one direction and stays as near as the area allows
  // in the other.
  const WindowPlace candidates[] = {{keep.right + kGap, y, window.width, window.height},
                                    {keep.left - kGap - window.width, y, window.width, window.height},
                                    {x, keep.bottom + kGap, window.width, window.height},
                                    {x, keep.top - kGap - window.height, window.width, window.height}};
  const WindowPlace* best = nullptr;
  long bestMove = 0;
  for (const WindowPlace& place : candidates) {
    const bool fits = place.x >= area.left && place.y >= area.top && place.x + place.width <= area.right &&
                      place.y + place.height <= area.bottom;
    const long move = std::labs(long{place.x} - window.x) + std::labs(long{place.y} - window.y);
    // For a window at 150, 110 sized 300 by 200, a word spanning 100 to 200 by 100 to 120 and an
    // area of 1000 by 800, right moves 58 pixels and below 18, while left and above do not fit;
    // below wins. On a tie the earlier candidate stays.
    if (fits && (!best || move < bestMove)) {
      best = &place;
      bestMove = move;
    }
  }
  return best ? *best : window;
}

void storeWindowPosition(const char* key, const ScreenRect& rect) {
  appProfile().write(kPositions, key, formatWindowPosition(rect));
}

std::optional<WindowPlace> storedWindowPosition(const char* key, int screenWidth, int screenHeight) {
  return parseWindowPosition(appProfile().read(kPositions, key), screenWidth, screenHeight);
}

void setUserName(const std::string& name) { appProfile().write(kGeneralInfo, kUserName, name); }

bool hasUserName() { return !getUserName().empty(); }

std::string getUserName() { return appProfile().read(kGeneralInfo, kUserName); }

// An empty name is no answer: it ends as Cancel, the stored name kept.
bool askUserName() {
  // The prompt works on this local copy, so a refused answer leaves the profile untouched.
  std::string name = getUserName();
  if (!appPrompt().userName(&name) || name.empty()) return false;
  setUserName(name);
  return true;
}
