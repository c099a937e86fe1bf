/*
 * Turns text stored as its glyphs stand into reading order with ICU, and folds presentation forms
 * into plain letters. readingOrder does the central work, giving each character its place and a
 * flag for right-to-left runs; inReadingOrder uses both to move the characters and mirror the
 * flagged ones. plainLetters is a separate pass that can lengthen the text, so places worked out
 * earlier no longer fit its result. When ICU fails, both text functions hand back their input
 * unchanged.
 */
#include "analysis/rtl/bidi_text.h"

#include <unicode/normalizer2.h>
#include <unicode/ubidi.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <memory>

namespace {

struct BidiCloser {
  void operator()(UBiDi* bidi) const { ubidi_close(bidi); }
};

bool presentationForm(char16_t c) { return (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF); }

// Works on single UTF-16 units, so a mirror that would not fit in one leaves the character as it
// is.
char16_t mirrored(char16_t c) {
  const UChar32 m = u_charMirror(c);
  return m <= 0xFFFF ? static_cast<char16_t>(m) : c;
}

}  // namespace

int isRightToLeftChar(char16_t c) {
  const UCharDirection d = u_charDirection(c);
  return d == U_RIGHT_TO_LEFT || d == U_RIGHT_TO_LEFT_ARABIC ? 1 : 0;
}

// The text is given to the algorithm as if it were in reading order: the
// runs it turns round are the runs that stand turned round on the page,
// so its visual order of the visual text is the reading order.
bool readingOrder(const std::u16string& visual, bool rightToLeft, std::vector<int32_t>* places,
                  std::vector<uint8_t>* reversed) {
  const int32_t length = static_cast<int32_t>(visual.size());
  places->assign(visual.size(), 0);
  reversed->assign(visual.size(), 0);
  if (length == 0) return true;
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<UBiDi, BidiCloser> bidi(ubidi_openSized(length, 0, &status));
  if (U_FAILURE(status)) return false;
  // The paragraph level is 1 for right to left and 0 for left to right.
  ubidi_setPara(bidi.get(), reinterpret_cast<const UChar*>(visual.data()), length, rightToLeft ? 1 : 0, nullptr, &status);
  if (U_FAILURE(status)) return false;
  ubidi_getVisualMap(bidi.get(), places->data(), &status);
  if (U_FAILURE(status)) return false;
  const UBiDiLevel* levels = ubidi_getLevels(bidi.get(), &status);
  if (U_FAILURE(status) || !levels) return false;
  // getVisualMap gives, for each place, the character that goes there.
  std::vector<int32_t> place(visual.size());
  // Inverts the map. If it reads {2, 0, 1}, character 2 goes to place 0, character 0 to place 1
  // and character 1 to place 2, so `place` becomes {1, 2, 0}.
  for (int32_t at = 0; at < length; ++at) place[static_cast<std::size_t>((*places)[static_cast<std::size_t>(at)])] = at;
  *places = place;
  // Odd embedding levels are the right-to-left ones.
  for (int32_t i = 0; i < length; ++i) (*reversed)[static_cast<std::size_t>(i)] = levels[i] & 1;
  return true;
}

std::u16string inReadingOrder(const std::u16string& visual, bool rightToLeft) {
  std::vector<int32_t> places;
  std::vector<uint8_t> reversed;
  if (!readingOrder(visual, rightToLeft, &places, &reversed)) return visual;
  std::u16string text(visual.size(), u' ');
  for (std::size_t i = 0; i < visual.size(); ++i)
    text[static_cast<std::size_t>(places[i])] = reversed[i] ? mirrored(visual[i]) : visual[i];
  return text;
}

std::u16string plainLetters(const std::u16string& text) {
  bool any = false;
  for (char16_t c : text) any = any || presentationForm(c);
  if (!any) return text;
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfkc = icu::Normalizer2::getNFKCInstance(status);
  if (U_FAILURE(status) || !nfkc) return text;
  std::u16string plain;
  for (char16_t c : text) {
    if (!presentationForm(c)) {
      plain += c;
      continue;
    }
    icu::UnicodeString letters;
    // Each form is normalised by itself, so NFKC cannot alter the ordinary characters around it.
    // One form may give several letters: the ligature U+FEFB becomes U+0644 and U+0627.
    nfkc->normalize(icu::UnicodeString(static_cast<UChar>(c)), letters, status);
    if (U_FAILURE(status)) return text;
    plain.append(reinterpret_cast<const char16_t*>(letters.getBuffer()), static_cast<std::size_t>(letters.length()));
  }
  return plain;
}
