/*
 * Forwards decoration calls to one shared copy of the hooks; an unset hook means nothing is done.
 */
#include "doc/write/decoration_hooks.h"

namespace {

DocDecorationHooks gHooks = {};

}  // namespace

void fpDocSetDecorationHooks(const DocDecorationHooks* hooks) { gHooks = hooks ? *hooks : DocDecorationHooks{}; }

int fpDocInstallDecorations(FPPage* page, VisObj** first, VisObj** end) {
  if (!gHooks.install || !*first) return 0;
  // Remembered before the hook runs, since afterwards its next link reveals any line inserted
  // ahead of the run.
  VisObj* before = (*first)->prev ? (*first)->prev : (*first == page->listHead.next ? &page->listHead : nullptr);
  if (int rc = gHooks.install(page, *first, *end)) return rc;
  if (before && before->next != *first) *first = before->next;
  return 0;
}

void fpDocFreeDecorations(FPPage* page) {
  if (gHooks.free) gHooks.free(page);
}
