#pragma once
// Text compared with an oracle's after Unicode compatibility normalisation,
// so that a ligature and its letters, or a full-width and a plain letter,
// count as the same.
#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include <string>

namespace folvo::test {

// `text` (UTF-8) in NFKC; unchanged when ICU cannot normalise it.
inline std::string nfkcText(const std::string& text) {
  UErrorCode code = U_ZERO_ERROR;
  const icu::Normalizer2* nfkc = icu::Normalizer2::getNFKCInstance(code);
  if (U_FAILURE(code)) return text;
  icu::UnicodeString out = nfkc->normalize(icu::UnicodeString::fromUTF8(text), code);
  std::string utf8;
  out.toUTF8String(utf8);
  return U_FAILURE(code) ? text : utf8;
}

}  // namespace folvo::test
