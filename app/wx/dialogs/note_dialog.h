#pragma once
// Note Properties: a note's icon (from the icons folder's pictures), its
// colour, title and author; the date it last changed is shown. The record
// is the prompt's (shell/note_properties.h): the note applies it.
#include <wx/bmpcbox.h>
#include <wx/dialog.h>
#include <wx/textctrl.h>

#include "shell/note_properties.h"
#include "wx/dialogs/colour_buttons.h"

// The icon list: each entry its picture and name.
class CIconComboBox : public wxBitmapComboBox {
 public:
  CIconComboBox(wxWindow* parent, int id);
  // The picture (drawn opaque on white) and the name, at the end.
  void AddIcon(const NoteIconEntry& icon);
};

class CNoteDialog : public wxDialog {
 public:
  CNoteDialog(wxWindow* parent, const NoteProperties& properties);
  ~CNoteDialog() override;
  // What the user chose.
  NoteProperties GetProperties() const;

 private:
  void OnInitDialog();
  void OnColourButton(wxCommandEvent& event);
  void ShowColour();

  NoteProperties properties_;
  CIconComboBox* icons_;
  CColourButton* colour_;
  wxTextCtrl* title_;
  wxTextCtrl* author_;
  wxTextCtrl* modified_;
};
