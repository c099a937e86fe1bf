#pragma once
// The Article mode's two dialogs: "Article Properties" (an article
// thread's title, subject, author and keywords, shell/article_props.h) and
// "Delete Article" (one bead or the whole article). Each keeps its place.
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/textctrl.h>

#include "shell/article_props.h"

class CArticlePropsDialog : public wxDialog {
 public:
  CArticlePropsDialog(wxWindow* parent, const ArticleInfo& info);
  ~CArticlePropsDialog() override;
  const ArticleInfo& GetInfo() const { return info_; }

 private:
  // The four entries into their fields, or (with `save`) out of them.
  void DoDataExchange(bool save);
  void OnOk(wxCommandEvent& event);

  ArticleInfo info_;
  wxTextCtrl* title_;
  wxTextCtrl* subject_;
  wxTextCtrl* author_;
  wxTextCtrl* keywords_;
};

class CBoxChoiceDialog : public wxDialog {
 public:
  explicit CBoxChoiceDialog(wxWindow* parent);
  ~CBoxChoiceDialog() override;
  // A thread of one bead: "&Box" is not offered.
  void SetSingleBead(bool single);
  // A BoxChoice: kBoxChoiceCancel until a button ends the dialog.
  int GetChoice() const { return choice_; }

 private:
  void Choose(int choice);

  int choice_ = kBoxChoiceCancel;
  wxButton* bead_;
};
