/*
 * Fixed wordings for known differences between this program's text and pdftotext's, kept in one
 * place so that tests give the same reason in the same words. Being inline, each array is one
 * object shared by the sources that include it.
 */
#pragma once
// Why a corpus page's text falls short of poppler's: the reasons shared by
// the tests that compare words with pdftotext.

namespace folvo::test {

inline constexpr char kAnnotations[] = "annotation and field appearances: pdftotext draws them, the page content lacks them";
inline constexpr char kHiddenLayers[] = "optional content hidden by default: pdftotext leaves it out, the page list keeps it";
inline constexpr char kVertical[] = "vertical writing (Identity-V): glyphs advance along the baseline";
inline constexpr char kRotatedLetters[] = "letters set one by one along a curve or at an angle: pdftotext splits them";
inline constexpr char kNoUnicode[] = "codes without a usable Unicode value: each side spells them differently";
inline constexpr char kDingbats[] = "dingbat glyph names (a1...a206) carry no Unicode value here; pdftotext maps them";
inline constexpr char kMirrored[] = "mirrored or right-to-left text: pdftotext reorders the characters by position";
// For example, "(Hel" ending one stream and "lo) Tj" opening the next make no whole string when
// each is run by itself.
inline constexpr char kSplitTokens[] = "a token split between two streams of /Contents, which run one by one";
inline constexpr char kFourByteCodes[] = "four-byte codes of a UTF-8 CMap do not fit 16-bit character codes";
// Widths count thousandths of the font size, so at 10 points this code advances 2.5 points.
inline constexpr char kCodeZero[] =
    "code 0 of a standard font: 250 units wide here, a word break; pdftotext gives it no width";
inline constexpr char kRotatedWidgets[] = "rotated field appearances stand elsewhere than pdftotext puts them";
inline constexpr char kNoLength[] = "a content stream without /Length, which the reader does not recover";

}  // namespace folvo::test
