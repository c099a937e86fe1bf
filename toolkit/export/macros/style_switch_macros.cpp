// SECTION on|off and MARKUP on|off: whether the active style's section
// texts and run markup reach the output.
#include "core/base/error_status.h"
#include "core/ravlin/ravlin.h"
#include "core/text/istr.h"
#include "export/macros/macro_registrars.h"
#include "export/macros/macro_scope.h"
#include "export/macros/named_macro.h"
#include "export/markup/run_markup.h"
#include "export/style/trv_style.h"

namespace {

// 1 for "on", 0 for "off", -1 for anything else.
int switchArg(int argc, char16_t** argv) {
  // The count is tested first, so argv[0] is read only when exactly one argument was given.
  if (argc != 1) return -1;
  if (istrcmpc(argv[0], "on") == 0) return 1;
  return istrcmpc(argv[0], "off") == 0 ? 0 : -1;
}

int expandSection(const NamedMacro*, char16_t**, char16_t*, int argc, char16_t** argv) {
  if (int rc = macroNeedsPage("SECTION")) return rc;
  TRVStyle* style = trvGetActiveStyle();
  if (!style) {
    trvSetError(kErrInvalidArgument, "No active style for SECTION");
    return kErrNoSuchObject;
  }
  const int on = switchArg(argc, argv);
  // A missing, extra or unknown argument arrives here as -1 and must not reach the setter, which
  // gets only 1 or 0.
  if (on < 0) return trvSetError(kErrInvalidArgument, "SECTION macro requires 'on' or 'off'");
  trvStyleSetSectionOutput(style, on);
  return 0;
}

// Makes the same checks as expandSection, but turning markup off has a step of its own before the
// flag is set.
int expandMarkup(const NamedMacro*, char16_t**, char16_t*, int argc, char16_t** argv) {
  if (int rc = macroNeedsPage("MARKUP")) return rc;
  TRVStyle* style = trvGetActiveStyle();
  if (!style) return trvSetError(kErrNoSuchObject, "No active style for MARKUP");
  const int on = switchArg(argc, argv);
  if (on < 0) return trvSetError(kErrInvalidArgument, "MARKUP macro requires 'on' or 'off'");
  // Markup is closed only when it goes from on to off, and before the setter runs; a repeated off
  // skips this. If closing fails, its code is returned and the setter is not reached.
  if (on == 0 && style->markupOn)
    if (int rc = markupCloseAll(trvGetActiveDoc(), style)) return rc;
  trvStyleSetMarkupOn(style, on);
  return 0;
}

}  // namespace

void registerSectionMacro(Srep* srep) { addNamedTarget(srep, "SECTION", expandSection); }
void registerMarkupMacro(Srep* srep) { addNamedTarget(srep, "MARKUP", expandMarkup); }
