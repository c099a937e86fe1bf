#pragma once
// Progress reporting for long toolkit operations. The toolkit draws nothing:
// it hands texts and percentages to the application's callbacks and asks the
// cancel callback after each report; a cancel becomes error 31.

// Application callbacks; `userData` is the bar's user data, passed back unchanged.
typedef int (*ProgCancelFn)(void* userData);  // non-zero: the user has cancelled
typedef void (*ProgPercentFn)(void* userData, int percent);
typedef void (*ProgMessageFn)(void* userData, int id, const char* text);
typedef void (*ProgCloseFn)(void* userData);

constexpr int kProgTextSize = 512;     // last text reported, terminator included
constexpr int kProgMessageSize = 400;  // a formatted message, terminator included

struct ProgBar {
  float current;           // value reached so far
  float lastReportValue;   // current value at the last percentage callback
  float total;
  int cancelled;
  char lastText[kProgTextSize];
  ProgCancelFn cancel;
  ProgPercentFn percent;
  ProgMessageFn message;
  ProgCloseFn close;
  void* userData;
  int lastPercent;         // last percentage built by trvProgressPercent
};

// A bar with every field cleared and `total` set, owned by the caller
// (trvProgressFree). Null with error 4 "Prog Bar".
ProgBar* trvProgressCreate(float total);

// Installs the callbacks (any may be null) and the user data passed to them.
void trvProgressSetCallbacks(ProgBar* bar, ProgMessageFn message, ProgPercentFn percent, ProgCancelFn cancel,
                             ProgCloseFn close, void* userData);

// Starts the bar over: value 0, nothing reported yet, not cancelled.
void trvProgressReset(ProgBar* bar);

// 1 when the user has cancelled (asked once; a cancelled bar stays cancelled),
// with error 31 "User cancelled"; else 0. A null bar gives 0.
int trvProgressCheckCancel(ProgBar* bar);

// Reports `text` followed by the percentage done / total (truncated), unless it
// is non-zero and within 5 points of this bar's last one (then 0, no cancel
// test) or total is 0 (0). Otherwise the result of trvProgressCheckCancel.
int trvProgressPercent(ProgBar* bar, int id, const char* text, double total, double done);

// Formats a message (printf-style, cut to kProgMessageSize - 1 characters) and
// reports it unless it repeats the last text. 0 without a bar, a message
// callback, or when repeated; else the result of trvProgressCheckCancel.
int trvProgressMessage(ProgBar* bar, int id, const char* format, ...) __attribute__((format(printf, 3, 4)));

// Adds a positive `step` while the value is below the total, calling the
// percentage callback (at most 100) each time the value's whole part grows.
// The result of trvProgressCheckCancel (0 for a null bar).
int trvProgressAdvance(ProgBar* bar, float step);

// The value reached so far; 0 for a null bar.
float trvProgressGetDone(const ProgBar* bar);

// Sets the value reached so far; a null bar is ignored.
void trvProgressSetDone(ProgBar* bar, float value);

// Calls the close callback (when set), then frees the bar; a null bar is ignored.
void trvProgressFree(ProgBar* bar);
