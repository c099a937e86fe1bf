#pragma once
// Which tool-bar buttons show pressed. The mouse-mode buttons of the main
// and drawing tool bars are one radio group showing the page view's mouse
// mode; the zoom buttons (Actual Size, Fit in Window, Fit Width) one
// showing its fit mode, none for an explicit zoom.

// True for the buttons whose pressed state toolButtonPressed decides.
bool isToolCheckButton(int command);
// True when button `command` shows pressed while the view is in mouse mode
// `mouseMode` and fit mode `fitMode` (ViewFitMode) with a page shown.
bool toolButtonPressed(int command, int mouseMode, int fitMode, bool pageShown);
