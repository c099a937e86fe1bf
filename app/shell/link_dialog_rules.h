#pragma once
// The rules of the Link Properties dialog (CLinkDialog), without a window:
// which controls show and what they say for each link type, the view the
// destination takes, and the target text (a file or a web address). The
// window layer (app/wx/dialogs/link_dialog.h) only mirrors this state.
#include <cstddef>
#include <string>

enum LinkDialogType : int { kLinkTypeGoToView = 0, kLinkTypeOpenFile = 1, kLinkTypeWebLink = 2 };
enum LinkMagnification : int { kMagnifyFitWindow = 0, kMagnifyFixed = 1, kMagnifyFitView = 2 };

// The target holds at most this many bytes (a terminated buffer of 256).
constexpr std::size_t kLinkTargetMax = 255;

// What the dialog shows.
struct LinkDialogState {
  int type = kLinkTypeGoToView;  // control 771
  int magnification = kMagnifyFitWindow;  // control 779
  std::string explanation;       // 1132
  std::string urlNote;           // 1134
  std::string magnificationNote; // 1138
  std::string chooseButton;      // 923: "Select File..." or "Edit URL..."
  std::string targetLabel;       // 1139: "File:" or "URL:"
  std::string target;            // 1140: the file or web address
  bool showMagnification = true; // 1136, 779 and 1138
  bool showChooseButton = false; // 923
  bool showUrlNote = false;      // 1134
  bool showTarget = false;       // 1139 and 1140
};

class LinkDialogRules {
 public:
  LinkDialogRules() { OnInitDialog(); }
  // Going To View, Fit in Window, no target.
  void OnInitDialog();
  // The type list's choice: the controls of that type; choosing another
  // type than the one shown empties the target of a file or web link.
  void SelectType(int type);
  // The magnification list's choice and its explanation.
  void SelectMagnification(int index);
  // The controls of an existing link: its action name ("GoTo", "URI",
  // "Launch"), a go-to destination's fit kind (0 to 2 select that
  // magnification; others leave it) and its target text. False (nothing
  // changed) for an action the dialog cannot edit.
  bool LoadLink(const std::string& action, int fitKind, const std::string& target);
  // The Edit URL dialog's OK: a non-empty address (cut to kLinkTargetMax
  // bytes, never inside a character) becomes the target; an empty one
  // keeps the target as it was.
  void SetUrl(const std::string& url);
  // The file chosen.
  void SetFile(const std::string& path);
  // 0, 1 or 2: the magnification list's choice.
  int GetMagnification() const;
  const LinkDialogState& State() const { return state_; }

 private:
  void ShowType(int type);
  LinkDialogState state_;
  int previousType_ = -1;
};

// True when the dialog edits links whose action is `action`.
bool linkDialogEdits(const std::string& action);

// `text` cut to at most `limit` bytes, never inside a UTF-8 character.
std::string cutUtf8(const std::string& text, std::size_t limit);

// The Open File type's chooser: asks for an existing file starting in
// `*folder` (the folder of the last link file); the file chosen becomes the
// target and its folder `*folder`. False when cancelled.
bool chooseLinkFile(LinkDialogRules* rules, std::string* folder);
