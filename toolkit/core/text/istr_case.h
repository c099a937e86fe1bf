#pragma once
// Case changes of 16-bit texts; the modes are those of CaseMode.
#include "core/text/text_case.h"

// As strChangeCase, unit by unit: mode 1 upper, 2 lower, 3 title case; other
// modes leave `dst` untouched. `dst` may be `src`.
void istrChangeCase(char16_t* dst, const char16_t* src, int mode);

// Title case for text that arrives in runs (mode 3): `*state` is kept by the
// caller between runs and starts at kTitleWordStart. From a word already in
// mixed case (a capital, then a small letter) on, the run is copied unchanged;
// the small words "the",
// "of", "and", "for", "in", "position", "or", "tenured" stay lower-case except
// as the first word of a run. Modes 1 and 2 as istrChangeCase; others do nothing.
enum TitleCaseState { kTitleWordStart = 1, kTitleInWord = 2 };
void istrChangeCaseStateful(char16_t* dst, const char16_t* src, int mode, int* state);
