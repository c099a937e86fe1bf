/*
 * Keeps the state of one progress bar and passes changes to the application's callbacks. Texts go
 * through reportText, which drops repeats, while trvProgressAdvance turns an accumulated value
 * into percentages. A report is followed by trvProgressCheckCancel, whose non-zero result tells
 * the caller to stop.
 */
#include "core/base/progress.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/base/alloc.h"
#include "core/base/error_status.h"

namespace {

// Percentages this close to the last one are not worth a report.
constexpr int kPercentStep = 5;

// Hands `text` to the message callback unless it repeats the last text.
// Returns false when nothing was reported.
bool reportText(ProgBar* bar, int id, const char* text) {
  // After a reset lastText is empty, so an empty text counts as a repeat and is dropped.
  if (!bar->message || std::strcmp(text, bar->lastText) == 0) return false;
  bar->message(bar->userData, id, text);
  std::snprintf(bar->lastText, sizeof bar->lastText, "%s", text);
  return true;
}

}  // namespace

ProgBar* trvProgressCreate(float total) {
  auto* bar = static_cast<ProgBar*>(trvMalloc(sizeof(ProgBar), "Prog Bar"));
  if (!bar) return nullptr;
  *bar = ProgBar{};
  bar->total = total;
  return bar;
}

void trvProgressSetCallbacks(ProgBar* bar, ProgMessageFn message, ProgPercentFn percent, ProgCancelFn cancel,
                             ProgCloseFn close, void* userData) {
  bar->message = message;
  bar->percent = percent;
  bar->cancel = cancel;
  bar->close = close;
  bar->userData = userData;
}

// The total and the callbacks stay, so the bar can be used again without new setup.
void trvProgressReset(ProgBar* bar) {
  bar->current = 0;
  bar->lastReportValue = 0;
  bar->lastPercent = 0;
  bar->lastText[0] = '\0';
  bar->cancelled = 0;
}

int trvProgressCheckCancel(ProgBar* bar) {
  if (!bar) return 0;
  // The flag is tested first, so the callback is not asked again once it has said yes; the error
  // is still set on each later call.
  if (!bar->cancelled && bar->cancel && bar->cancel(bar->userData)) bar->cancelled = 1;
  if (!bar->cancelled) return 0;
  trvSetError(kErrUserCancel, "User cancelled");
  return 1;
}

int trvProgressPercent(ProgBar* bar, int id, const char* text, double total, double done) {
  if (!bar || total == 0) return 0;
  // done * 100 / total keeps whole results exact (100 / 3 * 3 would truncate to 99).
  int percent = static_cast<int>(done * 100 / total);
  // After a report at 10, 14 is skipped and 15 goes through. Zero passes this test so that a new
  // phase can start over; reportText still drops it when the text is the same.
  if (percent != 0 && std::abs(percent - bar->lastPercent) < kPercentStep) return 0;
  bar->lastPercent = percent;
  char built[kProgTextSize];
  std::snprintf(built, sizeof built, "%s%d%%", text ? text : "", percent);
  reportText(bar, id, built);
  return trvProgressCheckCancel(bar);
}

int trvProgressMessage(ProgBar* bar, int id, const char* format, ...) {
  if (!bar || !bar->message) return 0;
  char text[kProgMessageSize];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  if (!reportText(bar, id, text)) return 0;
  return trvProgressCheckCancel(bar);
}

int trvProgressAdvance(ProgBar* bar, float step) {
  if (!bar) return 0;
  if (bar->current < bar->total && step > 0) {
    bar->current += step;
    // Only a new whole number is reported: with total 8 and steps of 0.5, the first step is silent
    // and the second reports 12 (12.5 truncated).
    if (std::floor(bar->current) > std::floor(bar->lastReportValue)) {
      // The last step may carry the value past the total, hence the limit of 100.
      if (bar->percent && bar->total > 0)
        bar->percent(bar->userData, static_cast<int>(std::min(100.0f, bar->current * 100 / bar->total)));
      bar->lastReportValue = bar->current;
    }
  }
  return trvProgressCheckCancel(bar);
}

float trvProgressGetDone(const ProgBar* bar) { return bar ? bar->current : 0; }

void trvProgressSetDone(ProgBar* bar, float value) {
  if (bar) bar->current = value;
}

void trvProgressFree(ProgBar* bar) {
  if (!bar) return;
  // The close callback runs while the bar still exists; the user data is not freed here.
  if (bar->close) bar->close(bar->userData);
  std::free(bar);
}
