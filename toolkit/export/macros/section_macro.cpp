// SECTION on|off: whether the active style's section texts reach the output.
#include "core/base/error_status.h"
#include "core/ravlin/ravlin.h"
#include "core/text/istr.h"
#include "export/macros/macro_registrars.h"
#include "export/macros/macro_scope.h"
#include "export/macros/named_macro.h"
#include "export/style/trv_style.h"

namespace {

// Checks for a page, then an active style, then exactly one argument that is on or off, and only
// then stores 1 or 0 as the style's section output. Every failed check returns before the style is
// changed, and the macro puts no text of its own in the output.
int expandSection(const NamedMacro*, char16_t**, char16_t*, int argc, char16_t** argv) {
  if (int rc = macroNeedsPage("SECTION")) return rc;
  TRVStyle* style = trvGetActiveStyle();
  if (!style) {
    trvSetError(kErrInvalidArgument, "No active style for SECTION");
    return kErrNoSuchObject;
  }
  const bool on = argc == 1 && istrcmpc(argv[0], "on") == 0;
  const bool off = argc == 1 && istrcmpc(argv[0], "off") == 0;
  if (!on && !off) return trvSetError(kErrInvalidArgument, "SECTION macro requires 'on' or 'off'");
  trvStyleSetSectionOutput(style, on ? 1 : 0);
  return 0;
}

}  // namespace

void registerSectionMacro(Srep* srep) { addNamedTarget(srep, "SECTION", expandSection); }
