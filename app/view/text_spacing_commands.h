#pragma once
// The Text menu's spacing commands on the edited text: each dialog starts
// from the values common to the selection (or the character at the caret)
// and its result is applied through the text tool in one undo group.
struct FPSelect;
class VantaTextObj;

// Letter Spacing...: "Letter Spacing" holding the letter and the word
// spacing where they changed.
void runLetterSpacing(VantaTextObj& tool, FPSelect* select);
// Line Spacing...: the leading ("leading").
void runLineSpacing(VantaTextObj& tool);
// Paragraph Spacing...: "SpaceAfter" in "Paragraph Spacing" when the value
// changed by 0.0001 or more.
void runParagraphSpacing(VantaTextObj& tool, FPSelect* select);
