#pragma once
// The page-range dialog and its named forms: Delete, Extract, Rotate and
// Crop Pages, and the one-page questions of the insertions. First and last
// page (from 1, digits only, with the page count beside them); Rotate and
// Crop also offer every page; some have a list to choose one entry from.
// OK checks the range (shell/page_range_rules.h) and stays open on a bad one.
#include <memory>

#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include "shell/prompt.h"

class CPageRangeDialog : public wxDialog {
 public:
  CPageRangeDialog(wxWindow* parent, const PageRangeQuestion& question);
  ~CPageRangeDialog() override;
  PageRangeAnswer GetAnswer() const;

 private:
  void AddPageRange(wxSizer* column);
  void AddChoices(wxSizer* column);
  void OnPagesChoice(wxCommandEvent& event);
  void OnOk(wxCommandEvent& event);

  PageRangeQuestion question_;
  wxTextCtrl* first_ = nullptr;
  wxTextCtrl* last_ = nullptr;
  wxRadioButton* allPages_ = nullptr;
  wxChoice* choice_ = nullptr;
};

class CDeletePageDialog : public CPageRangeDialog {
 public:
  CDeletePageDialog(wxWindow* parent, PageRangeQuestion question);
};

class CExtractPageDialog : public CPageRangeDialog {
 public:
  CExtractPageDialog(wxWindow* parent, PageRangeQuestion question);
};

class CRotatePageDialog : public CPageRangeDialog {
 public:
  CRotatePageDialog(wxWindow* parent, PageRangeQuestion question);
};

class CCropPageDialog : public CPageRangeDialog {
 public:
  CCropPageDialog(wxWindow* parent, PageRangeQuestion question);
};

// The named dialog of the question's kind.
std::unique_ptr<CPageRangeDialog> makePageRangeDialog(wxWindow* parent, const PageRangeQuestion& question);
