/*
 * Turns a command-line action into one call of the About box or an export, and its result into an
 * exit status. The box from hiddenJobBox is used by the image and table jobs; the others ignore
 * it.
 */
#include "shell/hidden_job.h"

#include <algorithm>

#include "core/base/error_status.h"
#include "shell/app_state.h"
#include "shell/box_exports.h"
#include "shell/command_line.h"
#include "shell/export_flow.h"
#include "shell/product_version.h"
#include "shell/prompt.h"

HiddenJobBox hiddenJobBox(const AppCommandLineInfo& info) {
  HiddenJobBox box;
  // FPRect is filled by position, top, left, bottom, right, so this order must match its fields.
  box.rect = FPRect{info.top, info.left, info.bottom, info.right};
  box.number = info.linkId;
  // Zero and negative counts also become 1: -3 gives one page, 4 stays 4.
  box.pageCount = std::max(info.nofPages, 1);
  return box;
}

bool hiddenJobTakesDocument(AppAction action) {
  return action == AppAction::Export || action == AppAction::Threads || action == AppAction::Image ||
         action == AppAction::Table;
}

bool hiddenJobShowsWindows(AppAction action, bool withDocument) {
  return action == AppAction::About || (withDocument && hiddenJobTakesDocument(action));
}

int runHiddenJob(AppAction action, AppContext* context, const HiddenJobBox& box) {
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
    case AppAction::Image:
      // The permission check comes first, so a refused job never starts the export.
      rc = refuseWhenExtractionDenied() ? kErrPermissionDenied : exportImageBox(context, &box.rect, box.number);
      break;
    case AppAction::Table:
      rc = refuseWhenExtractionDenied() ? kErrPermissionDenied
                                        : exportTableBox(context, &box.rect, box.number, box.pageCount);
      break;
    default:
      break;
  }
  return rc == 0 ? 0 : 1;
}
