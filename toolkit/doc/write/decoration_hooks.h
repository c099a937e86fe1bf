#pragma once
// What the content writer asks of the editing engine, which lives above it:
// the underline and strike-through lines of the page's text decorations,
// put into the list before a run is written and taken out after. The
// engine registers the hooks at its start; without them no page carries
// decorations.
#include "doc/page/page_record.h"

struct DocDecorationHooks {
  // Puts the lines of the nodes from `first` up to, not including, `end`
  // (null: the list's end) into the list: 0 or the error.
  int (*install)(FPPage* page, VisObj* first, VisObj* end);
  void (*free)(FPPage* page);
};

// Registers the hooks (copied; null clears them).
void fpDocSetDecorationHooks(const DocDecorationHooks* hooks);

// Installs the lines of the run `*first` up to `*end`: a line put before
// the run's first node becomes the run's first. 0, or the hook's error.
int fpDocInstallDecorations(FPPage* page, VisObj** first, VisObj** end);
void fpDocFreeDecorations(FPPage* page);
