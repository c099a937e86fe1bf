#pragma once
// Export progress on the status bar: the progress record's callbacks when
// the context's progress mode is 1. The status text lives here; the status
// bar shows it (the window layer registers how).
#include <string>

// The status text after a message on `line`: line 0 replaces it; any other
// line keeps what stands before the current text's first " :-" and adds the
// message after " :- ".
std::string composeStatusText(const std::string& current, int line, const std::string& text);

void setStatusText(const std::string& text);
const std::string& getStatusText();
// Shows string 57345, the idle text, or the readout of a drag in progress.
void restoreStatusIdleText();
// A drag's readout (a text frame's size, a rotation's angle): shown now,
// and again where the idle text would come back (each repaint), until
// endDragReadout, which shows the idle text.
void setDragReadout(const std::string& text);
void endDragReadout();
void setStatusTextHook(void (*show)(const std::string& text));

// The progress callbacks of the status-bar mode: the start puts the idle
// text back (0); a message goes through composeStatusText; the cancel test
// is the window layer's (Escape in the main window), "go on" without one.
int progressStatusBarBegin();
void progressStatusBarMessage(void* userData, int line, const char* text);
int progressMainWindowCancel(void* userData);
void setStatusBarCancelHook(int (*cancelled)());
