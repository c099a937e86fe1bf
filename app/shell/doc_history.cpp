// The document's history of views: Back and Forward through the pages,
// zooms and places the user visited.
#include <cstdio>

#include "core/base/error_status.h"
#include "shell/message_boxes.h"
#include "shell/sollex_doc.h"
#include "shell/string_table.h"
#include "shell/view_history.h"

void CSollexVantaDoc::StartHistory() {
  if (!history_) history_ = historyCreate();
}

void CSollexVantaDoc::EndHistory() {
  if (!history_) return;
  historyDestroy();
  // historyDestroy is not given the pointer, so it is cleared here; otherwise the null tests would
  // let a stale position through.
  history_ = nullptr;
}

// history_ is the current position, not a fixed head, so it moves to each inserted entry. When
// insertion fails, the old position stays in force and the user is told.
void CSollexVantaDoc::PushHistory() {
  FPDestInfo data{};
  if (!history_ || !view_ || !view_->GetViewData(&data)) return;
  if (History* position = historyInsert(history_, &data)) {
    history_ = position;
    return;
  }
  char error[256];
  loadErrorTextA(error, sizeof error, trvGetError());
  char text[2048];
  std::snprintf(text, sizeof text, loadStringA(kStrCannotSetHistory), error, trvGetErrorMsg());
  showAppMessage(text, nullptr, false, true);
}

bool CSollexVantaDoc::HistoryBack() {
  if (!doc_ || !CanGoBack()) return false;
  // The position moves before the view does. The null action makes GoToDestination treat the entry
  // as a place in this document, without a question.
  history_ = historyBack(history_);
  GoToDestination(historyPosGetData(history_), nullptr);
  return true;
}

bool CSollexVantaDoc::HistoryForward() {
  if (!doc_ || !CanGoForward()) return false;
  history_ = historyForward(history_);
  GoToDestination(historyPosGetData(history_), nullptr);
  return true;
}

bool CSollexVantaDoc::CanGoBack() const { return historyHasBack(history_); }

bool CSollexVantaDoc::CanGoForward() const { return historyHasForward(history_); }
