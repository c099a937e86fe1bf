#pragma once
// A sticky note's window over the page view: a title bar in the note's
// colour with the author, title and date and a close box, and the note's
// text in an edit control; every edit is a change of the note.
#include <wx/textctrl.h>
#include <wx/window.h>

#include <string>

#include "view/tools/note_widgets.h"

class CNoteWnd : public wxWindow, public NotePopup {
 public:
  // `model`: the view's, for the press point of a move or resize.
  CNoteWnd(wxWindow* view, NoteWidget* note, const PageViewModel* model);
  ~CNoteWnd() override;

  void ShowPopup(bool shown) override { wxWindow::Show(shown); }
  bool IsPopupShown() const override { return wxWindow::IsShown(); }
  void Place(const ViewRect& client) override;
  void TitleChanged() override { Refresh(); }
  void FocusText() override { edit_->SetFocus(); }
  void ContentsChanged() override;

 private:
  void OnPaint(wxPaintEvent& event);
  void OnSize(wxSizeEvent& event);
  void OnLeftDown(wxMouseEvent& event);
  // The window's menu: Close Note, Delete and Properties.
  void OnRightDown(wxMouseEvent& event);
  void OnText(wxCommandEvent& event);
  // The edit's text as the note keeps it: a carriage return and line feed
  // pair as one carriage return.
  std::u16string GetContents() const;
  // While the text has the focus, single keys type instead of choosing tools.
  void OnEditFocus(wxFocusEvent& event);
  void OnEditFocusLost(wxFocusEvent& event);

  NoteWidget* note_;
  const PageViewModel* model_;
  wxTextCtrl* edit_;
  bool filling_ = false;  // the note's own text going in
  int accelerators_ = 0;  // the table in force before the text had the focus
};

// The title bar's text: "author: 'title'   date", or without a title
// "author:   date".
wxString noteTitleText(const NoteWidget& note);
