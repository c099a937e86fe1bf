/*
 * Keeps the dialog's whole state in one LinkDialogState that the setters change and State() hands
 * out. OnInitDialog resets it, then LoadLink fills it from an existing link or SelectType follows
 * the user; both go through ShowType, which sets texts and visibility together. Because ShowType
 * empties the target for file and web links, a target has to be set after the type.
 */
#include "shell/link_dialog_rules.h"

#include <filesystem>

#include "shell/commands/app_file_commands.h"

namespace {

// Indexed by LinkMagnification, so the order must follow that enum.
constexpr const char* kMagnificationNotes[] = {
    "Fit the current page in the destination window.",
    "Use the current page's zoom and position in the destination window.",
    "Fit the visible portion of the current page in the destination window.",
};

}  // namespace

void LinkDialogRules::OnInitDialog() {
  state_ = LinkDialogState{};
  state_.explanation = "Use the toolbars or the mouse to go to the page and view to be displayed.";
  state_.magnificationNote = kMagnificationNotes[kMagnifyFitWindow];
  // No type equals -1, so the next SelectType passes its repeat check even for type 0.
  previousType_ = -1;
}

void LinkDialogRules::ShowType(int type) {
  state_.type = type;
  previousType_ = type;
  state_.showMagnification = type == kLinkTypeGoToView;
  state_.showChooseButton = type != kLinkTypeGoToView;
  state_.showTarget = type != kLinkTypeGoToView;
  state_.showUrlNote = type == kLinkTypeWebLink;
  switch (type) {
    case kLinkTypeGoToView:
      state_.explanation = "Use the toolbars or the mouse to go to the page and view to be displayed.";
      return;
    case kLinkTypeOpenFile:
      state_.explanation = "Click the Select File button to choose any file to open, including other applications.";
      state_.chooseButton = "Select File...";
      state_.targetLabel = "File:";
      break;
    default:
      state_.explanation = "Link to a document using a World Wide Web URL.";
      state_.chooseButton = "Edit URL...";
      state_.urlNote = "Use this button to set the target URL for the link";
      state_.targetLabel = "URL:";
      break;
  }
  // Going To View returned earlier and keeps the hidden target; it is emptied on the next change
  // to a file or web link.
  state_.target.clear();
}

void LinkDialogRules::SelectType(int type) {
  // Choosing the shown type again must not reach ShowType, which would empty the target.
  if (type < kLinkTypeGoToView || type > kLinkTypeWebLink || type == previousType_) return;
  ShowType(type);
}

void LinkDialogRules::SelectMagnification(int index) {
  state_.magnification = index >= kMagnifyFitWindow && index <= kMagnifyFitView ? index : kMagnifyFitWindow;
  state_.magnificationNote = kMagnificationNotes[state_.magnification];
}

bool LinkDialogRules::LoadLink(const std::string& action, int fitKind, const std::string& target) {
  if (action == "GoTo") {
    ShowType(kLinkTypeGoToView);
    // Tested here because SelectMagnification turns an index outside 0 to 2 into 0 instead of
    // leaving the choice alone.
    if (fitKind >= kMagnifyFitWindow && fitKind <= kMagnifyFitView) SelectMagnification(fitKind);
    return true;
  }
  if (action != "URI" && action != "Launch") return false;
  ShowType(action == "URI" ? kLinkTypeWebLink : kLinkTypeOpenFile);
  if (!target.empty()) state_.target = cutUtf8(target, kLinkTargetMax);
  return true;
}

void LinkDialogRules::SetUrl(const std::string& url) {
  if (!url.empty()) state_.target = cutUtf8(url, kLinkTargetMax);
}

void LinkDialogRules::SetFile(const std::string& path) { state_.target = path; }

int LinkDialogRules::GetMagnification() const { return state_.magnification; }

bool linkDialogEdits(const std::string& action) { return action == "GoTo" || action == "URI" || action == "Launch"; }

std::string cutUtf8(const std::string& text, std::size_t limit) {
  if (text.size() <= limit) return text;
  // text[end] is the first byte dropped; while it continues a character, the cut moves back. With
  // limit 4, "abc" plus a two-byte character is cut at 3, giving "abc".
  std::size_t end = limit;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

bool chooseLinkFile(LinkDialogRules* rules, std::string* folder) {
  OpenFileQuestion question{"Select file to open", "All Files (*.*)|*.*|PDF (*.PDF)||", *folder};
  std::string path;
  if (!chooseExistingFile(&question, &path)) return false;
  rules->SetFile(path);
  *folder = std::filesystem::path(path).parent_path().string();
  return true;
}
