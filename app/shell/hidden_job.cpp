#include "shell/hidden_job.h"

#include "shell/export_flow.h"
#include "shell/product_version.h"
#include "shell/prompt.h"

bool hiddenJobShowsWindows(AppAction action) { return action == AppAction::About; }

int runHiddenJob(AppAction action, AppContext* context) {
  int rc = 0;
  switch (action) {
    case AppAction::About:
      appPrompt().aboutBox(getProductVersion());
      break;
    case AppAction::Export:
      rc = startExportAs(context);
      break;
    case AppAction::Threads:
      rc = startExportArticles(context);
      break;
    default:
      break;
  }
  return rc == 0 ? 0 : 1;
}
