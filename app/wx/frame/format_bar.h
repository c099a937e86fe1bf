#pragma once
// The format bar: the font, size, alignment, underline, super- and
// subscript and line spacing of the text being edited; its paragraph
// style, letter and word spacing, text rise, space after and leading
// fields are shown but kept disabled. It shows what the text tool's selection (or the character at its caret)
// carries and sets what the user chooses through the tool's attribute
// commands. Fonts the document lacks come from the installed fonts. The
// frame shows it while text is edited and asks it to follow the caret.
#include <functional>
#include <string>

#include <wx/panel.h>

class VantaTextObj;
class wxBitmapToggleButton;
class wxCheckBox;
class wxComboBox;
class wxSpinButton;
class wxTextCtrl;
struct FPDoc;
struct FPFont;
struct TextFormatState;

class CFormatBar : public wxPanel {
 public:
  // `tool` gives the text tool while it has a caret, else null; `done`
  // gives the focus back to the page view.
  CFormatBar(wxWindow* parent, std::function<VantaTextObj*()> tool, std::function<void()> done);
  // The document's fonts (each name once where the list repeats it), a
  // separator, the installed fonts and an empty entry; the style box: an
  // empty entry and the document's paragraph styles.
  void FillFontList(FPDoc* doc);
  // Shows the attributes of the text at the caret.
  void SyncFromSelection();
  // A font chosen by name (the Font menu, the font box): the document's
  // font, else the installed one; its name goes to the top of the list.
  void SetFontByName(const std::string& name);
  // Shows `name` in the font box and gives the font it stands for.
  FPFont* ShowFontName(const std::string& name);
  // The font of the font box's entry: the document's, else the installed
  // one; null for none, the separator or a name no font has.
  FPFont* GetChosenFont();
  // Selects entry `index` of the font box and gives its font.
  FPFont* SelectFontIndex(int index);
  // A size typed or chosen (the Font Size dialog's too); below 1 ignored.
  void ApplySize(const std::string& text);
  // The size box's number (0 without one), and a size shown there.
  float GetSizeValue() const;
  void SetSizeValue(int size);
  // Underline (0) or strike-through (1).
  void ApplyDecoration(int kind);
  // An alignment letter ('L', 'C', 'R', 'F') for the paragraphs.
  void SetAlignment(int letter);
  // A number paragraph key for the paragraphs, unless they hold it.
  void SetParagraphNumber(float value, const char* name);
  // The framework's width, the rows' height.
  wxSize CalcFixedLayout() const;
  // The id of the control under `point` (client pixels): 1 over the bar
  // but no control, -1 outside the bar.
  int OnToolHitTest(const wxPoint& point) const;
  // Told the name of each font chosen here (the Font submenu takes it too).
  void OnFontChosen(std::function<void(const std::string&)> chosen) { fontChosen_ = std::move(chosen); }

 private:
  void Show(const TextFormatState& state);
  void OnButton(int id);
  // A spacing field or the leading box applied (Enter, focus left, spinner).
  void ApplyField(int id);
  void OnSpin(int spinner);
  void ApplyStyle();
  void AddFields(wxSizer* row);
  void KeepFieldsDisabled();

  std::function<VantaTextObj*()> tool_;
  std::function<void()> done_;
  std::function<void(const std::string&)> fontChosen_;
  FPDoc* doc_ = nullptr;
  wxComboBox* fonts_ = nullptr;
  wxComboBox* size_ = nullptr;
  wxComboBox* style_ = nullptr;
  wxComboBox* leading_ = nullptr;
  wxCheckBox* fixed_ = nullptr;
  int documentEntries_ = 0;
  int shownAlign_ = 0;
  bool showing_ = false;
};
