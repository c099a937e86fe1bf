#pragma once
// The format bar: the font, size, alignment, underline, super- and
// subscript and line spacing of the text being edited. It shows what the
// text tool's selection (or the character at its caret) carries and sets
// what the user chooses through the tool's attribute commands. Fonts the
// document lacks come from the installed fonts. The frame shows it while
// text is edited and asks it to follow the caret.
#include <functional>
#include <string>

#include <wx/panel.h>

class VantaTextObj;
class wxBitmapToggleButton;
class wxComboBox;
struct FPDoc;
struct TextFormatState;

class CFormatBar : public wxPanel {
 public:
  // `tool` gives the text tool while it has a caret, else null; `done`
  // gives the focus back to the page view.
  CFormatBar(wxWindow* parent, std::function<VantaTextObj*()> tool, std::function<void()> done);
  // The document's fonts (each name once where the list repeats it), a
  // separator, the installed fonts and an empty entry.
  void FillFontList(FPDoc* doc);
  // Shows the attributes of the text at the caret.
  void SyncFromSelection();
  // A font chosen by name (the Font menu, the font box): the document's
  // font, else the installed one; its name goes to the top of the list.
  void SetFontByName(const std::string& name);
  // A size typed or chosen (the Font Size dialog's too); below 1 ignored.
  void ApplySize(const std::string& text);
  // Underline (0) or strike-through (1).
  void ApplyDecoration(int kind);
  // Told the name of each font chosen here (the Font submenu takes it too).
  void OnFontChosen(std::function<void(const std::string&)> chosen) { fontChosen_ = std::move(chosen); }

 private:
  void Show(const TextFormatState& state);
  void OnButton(int id);
  FPDoc* Document() const { return doc_; }

  std::function<VantaTextObj*()> tool_;
  std::function<void()> done_;
  std::function<void(const std::string&)> fontChosen_;
  FPDoc* doc_ = nullptr;
  wxComboBox* fonts_ = nullptr;
  wxComboBox* size_ = nullptr;
  int documentEntries_ = 0;
  int shownAlign_ = 0;
  bool showing_ = false;
};
