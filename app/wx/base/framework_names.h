#pragma once
// The framework classes the main window's pieces derive from, by their
// documented names.
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/splitter.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>
#include <wx/treectrl.h>

using CDialog = wxDialog;
using CFrameWnd = wxFrame;
using CToolBar = wxToolBar;
using CDialogBar = wxPanel;
using CSplitterWnd = wxSplitterWindow;
using CStatusBar = wxStatusBar;
using CTreeView = wxTreeCtrl;
using CWnd = wxWindow;

// Menu and tool ids stay below 32767 here: the framework's command ids
// (0xE000 and up: New 57600, Open 57601, ...) take window ids from 28000.
constexpr int kFrameworkCommandBase = 0xE000;
constexpr int kFrameworkWindowIdBase = 28000;
constexpr int windowIdForCommand(int command) {
  return command >= kFrameworkCommandBase ? command - kFrameworkCommandBase + kFrameworkWindowIdBase : command;
}
constexpr int commandForWindowId(int id) {
  return id >= kFrameworkWindowIdBase ? id - kFrameworkWindowIdBase + kFrameworkCommandBase : id;
}
