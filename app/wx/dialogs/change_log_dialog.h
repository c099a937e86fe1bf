#pragma once
// "Change Log": the editing sessions recorded in the document (date, user
// name and pages changed).
#include <wx/dialog.h>

#include "core/objects/document_record.h"

class CChangeLogDialog : public wxDialog {
 public:
  CChangeLogDialog(wxWindow* parent, FPDoc* doc);
};
