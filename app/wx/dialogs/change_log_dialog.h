#pragma once
// "Change Log": the editing sessions recorded in the document (date, user
// name and pages changed).
#include <vector>

#include <wx/dialog.h>

#include "shell/commands/doc_properties.h"

class CChangeLogDialog : public wxDialog {
 public:
  CChangeLogDialog(wxWindow* parent, const std::vector<ChangeLogRow>& rows);
};
