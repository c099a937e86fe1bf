#pragma once
// The plain entry points through which the toolkit's callers and the other
// parts of the application reach the shell: the current document, its PDF
// document, view and page, folders, the wait cursor and the box page range.
#include <cstddef>

#include "core/objects/document_record.h"

class CSollexVantaDoc;
class DocumentView;

CSollexVantaDoc* getCurrentDoc();
FPDoc* getDocFPDoc(CSollexVantaDoc* doc);
// The same entry under the name the shell's own callers use.
inline FPDoc* getDocIPDoc(CSollexVantaDoc* doc) { return getDocFPDoc(doc); }
// The page view of a document, or none.
DocumentView* getDocView(CSollexVantaDoc* doc);
// The view's current page (from 0), or -1 without a view.
int getViewPageNumber(DocumentView* view);

// The current document's file name (its whole path), or null without a
// document; valid while the document keeps its name.
const char* getCurrentDocFileName();

// The main window's handle: set by the window layer once the main window
// exists and cleared first when it goes; null without one.
void* getMainWindowHandle();
void setMainWindowHandle(void* handle);

// The structure size the file dialogs put into their settings: 76 on a
// system that reports the Windows NT platform at major version 4, else 88.
int fileDialogStructSize(const char* platform, int majorVersion);
// fileDialogStructSize for the system the program runs on.
int getFileDialogStructSize();

// The name (without folder), the folder and the path of the current
// document's file into the caller's buffer; empty without a document. A
// text that does not fit is not cut: the buffer is left empty and false returned.
bool getDocumentFileName(char* buffer, std::size_t size);
bool getDocumentFolder(char* buffer, std::size_t size);

// 1 when `doc` (null: the current document's) forbids content extraction
// (permission bit 0x10 clear), and also when there is no document.
int isExtractionDenied(FPDoc* doc);

// The answer for a new box: the current page only, visible, confirmed; no dialog.
int askBoxPageRange(int* rangeFlag, int* visibleFlag, int* confirmedFlag, int boxKind);

// The first call shows the wait cursor, the next hides it, and so on. The
// window layer registers how it shows it.
void toggleWaitCursor();
bool isWaitCursorShown();
void setWaitCursorHook(void (*show)(bool shown));
