#pragma once
// The document's part of the commands' snapshot (command_state.h): what
// the document, its security settings and its selection on the page shown
// say. The window layer adds what its view, bars and dialogs offer.
#include "core/objects/document_record.h"
#include "shell/commands/command_state.h"

class CSollexVantaDoc;

// `doc` may be null (no document); `pageNumber` is the view's page (from
// 0), -1 when it shows none.
FrameCommandState readCommandState(const CSollexVantaDoc* doc, int pageNumber);

// What the document says of its selection on page `pageIndex` of `doc`
// (nothing without one): how many objects are selected, Redo, Paste and
// the page's locks. The view's selection tool answers the rest
// (readSelectToolFacts).
EditFacts readEditFacts(FPDoc* doc, int pageIndex);
