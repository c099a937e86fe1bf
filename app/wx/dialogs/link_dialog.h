#pragma once
// "Link Properties" (modeless, one per main frame) and "Edit URL for Link":
// thin windows over LinkDialogRules (shell/link_dialog_rules.h), which
// says what each control shows. Link Properties tells its owner whether
// the user chose OK; the owner makes the link of its rules' state.
#include <functional>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "core/geometry/geometry_types.h"
#include "shell/link_dialog_rules.h"
#include "view/page_view_model.h"
#include "wx/base/framework_names.h"

struct AnnotItem;

class CLinkDialog : public CDialog {
 public:
  // `closed` hears OK (true) or Cancel (false) before the dialog hides.
  CLinkDialog(wxWindow* parent, std::function<void(bool accepted)> closed);
  ~CLinkDialog() override;

  // Prepares the dialog for `link` (null: a new link between the two
  // scroll points).
  void SetLink(AnnotItem* link, ViewPoint first, ViewPoint second);
  void SetPoints(ViewPoint first, ViewPoint second);
  int GetMagnification() const { return rules_.GetMagnification(); }
  const std::string& GetTarget() const { return rules_.State().target; }
  LinkDialogRules& Rules() { return rules_; }
  // Shows the target text.
  void UpdateTargetLabel();
  // What OK and Cancel do (the buttons call them).
  void OnOK();
  void OnCancel();

 private:
  void OnInitDialog();
  void OnDestroy();
  void ShowState();
  void OnChooseTarget();

  LinkDialogRules rules_;
  std::function<void(bool accepted)> closed_;
  ViewPoint scroll_[2]{};
  FPPoint pagePoints_[2]{};
  std::string linkFolder_;  // where the file chooser starts
  wxChoice* type_;
  wxChoice* magnification_;
  wxStaticText* explanation_;
  wxStaticText* urlNote_;
  wxStaticText* magnificationLabel_;
  wxStaticText* magnificationNote_;
  wxButton* choose_;
  wxStaticText* targetLabel_;
  wxStaticText* target_;
};

class CEditUrlDialog : public CDialog {
 public:
  explicit CEditUrlDialog(wxWindow* parent);
  // The link dialog whose target the address becomes.
  void Init(CLinkDialog* link);
  void OnOK();

 private:
  CLinkDialog* link_ = nullptr;
  wxTextCtrl* url_;
};
