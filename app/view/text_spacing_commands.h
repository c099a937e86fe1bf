#pragma once
// The Text menu's spacing and size dialogs on the edited text: each starts
// from the values common to the selection (or the character at the caret)
// and its result is applied through the text tool in one undo group.
#include <string>

struct FPSelect;
class VantaTextObj;

// Letter Spacing...: "Letter Spacing" holding the letter and the word
// spacing where they changed.
void runLetterSpacing(VantaTextObj& tool, FPSelect* select);
// Line Spacing...: the leading ("leading").
void runLineSpacing(VantaTextObj& tool);
// Size's "&Other...": the Font Size dialog on the text's common size; the
// size chosen as "%.1f" for the format bar to apply. False when cancelled
// or refused (a negative size: "Please enter a positive number").
bool askFontSize(const VantaTextObj& tool, std::string* size);
// Paragraph Spacing...: "SpaceAfter" in "Paragraph Spacing" when the value
// changed by 0.0001 or more.
void runParagraphSpacing(VantaTextObj& tool, FPSelect* select);
