#pragma once
// Text read from its glyphs' places into its reading order by ICU's
// bidirectional algorithm: the embedding levels of text stored in visual
// order, the order they give, and Arabic and Hebrew presentation forms
// made plain letters.
#include <cstdint>
#include <string>
#include <vector>

// 1 for a letter of a right-to-left script (bidi class R or AL).
int isRightToLeftChar(char16_t c);

// The reading order of `visual`, text in the order its glyphs stand from
// left to right: for each of its characters the place it takes in reading
// order, and whether it lies in a right-to-left run (where a bracket turns
// round). `rightToLeft` is the line's own direction. False when ICU fails.
bool readingOrder(const std::u16string& visual, bool rightToLeft, std::vector<int32_t>* places,
                  std::vector<uint8_t>* reversed);

// The characters of `visual` in reading order, brackets of right-to-left
// runs mirrored.
std::u16string inReadingOrder(const std::u16string& visual, bool rightToLeft);

// Presentation forms (U+FB1D to U+FDFF, U+FE70 to U+FEFF) replaced by the
// letters they stand for; other text as it is.
std::u16string plainLetters(const std::u16string& text);
