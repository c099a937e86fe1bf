#pragma once
// The rules of the Find Format and Replace Format dialogs without a
// window: the fields they keep from one use to the next, what the size
// list shows, where the colours start, OK's reading of the controls, the
// reflow list's tips and the format they hand to Find & Replace.
#include <string>

#include "shell/colour_value.h"
#include "shell/find_format.h"

struct TLSelect;

// What a text selection has in common: its font's name (empty when they
// differ), size (-1 when they differ) and colours (the mixed marker where
// they differ, the no-colour marker for none).
struct SelectionFormat {
  std::string font;
  float size = -1;
  ColourValue fill, stroke;
};
SelectionFormat formatOfSelection(TLSelect* selection);

struct FormatDialogRules {
  // A find format (its first font entry "Any") or a replace format
  // ("Unchanged").
  explicit FormatDialogRules(bool find) : isFind(find ? 1 : 0) {}

  int isFind;
  std::string fontName;  // empty: any or unchanged
  float size = 0;        // 0: any or unchanged
  int useFill = 0, useStroke = 0;
  ColourValue fill{kModelRGB, 0, 0, 0, 0};
  ColourValue stroke{kModelRGB, kNoColourMarker, 0, 0, 0};
  // The next showing starts from the text selection's font and colours.
  int fromSelection = 1;
  int coloursInitialised = 0;
  // The replace format's re-flow and alignment lists.
  int lineAlignment = 0;
  int reflow = kReflowParagraph;
  int newTextAlignment = 0;

  const char* Caption() const { return isFind ? "Find Format" : "Replace Format"; }
  const char* AnyText() const { return isFind ? "Any" : "Unchanged"; }
  // The size list's text for `size`: "%.1f" with a fraction, "%.0f"
  // without; empty (its first entry) for 0.
  std::string SizeText() const;
  // The colours as a showing starts them: on the first showing, and on
  // each one from the selection, the selection's (`selected`; null
  // without one: black fill and no stroke), both boxes cleared; but a
  // later showing without a selection keeps the previous colours and boxes.
  void StartColours(const SelectionFormat* selected);
  // OK with the controls: the font list's and size list's texts ("Any" or
  // "Unchanged" for none) and the two boxes.
  void Ok(const std::string& fontText, const std::string& sizeText, bool fillTicked, bool strokeTicked);
  // What Find & Replace takes: the colours whose boxes are ticked.
  TextFormat Format() const;
  ReplaceLayout Layout() const { return {reflow, lineAlignment, newTextAlignment}; }
};

// The reflow list's tip for its choice.
const char* reflowTip(int reflow);
