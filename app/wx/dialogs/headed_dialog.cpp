/*
 * Derives both heading fonts from the dialog's own: bold at 1.5 times the size, and italic.
 */
#include "wx/dialogs/headed_dialog.h"

CHeadedDialog::CHeadedDialog(float version, wxWindow* parent, const wxString& title)
    : wxDialog(parent, wxID_ANY, title), version_(version) {
  titleFont_ = GetFont().Bold().Scaled(1.5f);
  lineFont_ = GetFont().Italic();
}
