/*
 * Finds the label dictionary that covers a page and turns it into the page's label. pageLabelFind
 * looks the page's index up in the catalog's number tree and gives the dictionary with the start
 * of its range; pageLabelFormat needs both to work out the number. Missing entries are normal
 * here, so the errors that the lookups may set are cleared.
 */
#include "export/macros/page_labels.h"

#include <cctype>
#include <string>

#include "analysis/layout/layout_doc.h"
#include "analysis/layout/layout_page.h"
#include "core/base/error_status.h"
#include "core/objects/dict.h"
#include "core/objects/object.h"
#include "core/objects/object_access.h"
#include "doc/model/document_access.h"
#include "doc/model/search_tree.h"

namespace {

// A label past this many letters is not made (n / 26 copies of a letter).
constexpr int32_t kMaxLetterRepeat = 1000;

// One, five and ten of each decimal place, from the units up.
constexpr const char* kRomanLetters[7][3] = {{"i", "v", "x"}, {"x", "l", "c"}, {"c", "d", "m"}, {"m", "V", "X"},
                                             {"X", "L", "C"}, {"C", "D", "M"}, {"M", "", ""}};

// The patterns spell a digit with o for one, f for five and t for ten of its place: 4 in the units
// is "of", so "iv", and 9 in the tens is "ot", so "xc".
std::string romanDigit(int digit, int place) {
  const char* const* l = kRomanLetters[place];
  std::string one = l[0];
  // These two places write 4 as four ones: 4000 is "mmmm".
  if ((place == 3 || place == 6) && digit == 4) return one + one + one + one;
  // From 6000 to 9000 the ones beside V and X are a large I: 7000 is "VII", while 3000 stays
  // "mmm".
  if (place == 3 && digit >= 6) one = "I";
  static const char* const kPatterns[10] = {"", "o", "oo", "ooo", "of", "f", "fo", "foo", "fooo", "ot"};
  std::string out;
  for (const char* p = kPatterns[digit]; *p; ++p) out += *p == 'o' ? one : *p == 'f' ? l[1] : l[2];
  return out;
}

FPDict* labelTree(TRVPage* page) {
  FPObj* catalog = fpDocGetCatalogObj(page->doc->pdf);
  FPObj* tree = catalog ? fpObjDictGetObj(catalog, "PageLabels", kObjDict) : nullptr;
  return tree ? tree->v.dict : nullptr;
}

// Only the first letter of the style counts, and an unknown or empty one gives no text. The case
// is set over the whole numeral, so the mixed letters of romanNumeral do not survive: 6000 is "vi"
// in style r, and 4000 is "MMMM" in style R.
std::u16string numberText(const std::string& styleName, int32_t n) {
  std::string text;
  switch (styleName.empty() ? '\0' : styleName[0]) {
    case 'D': text = std::to_string(n); break;
    case 'R':
      text = romanNumeral(n);
      for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      break;
    case 'r':
      text = romanNumeral(n);
      for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      break;
    case 'A': text = letterLabel(n); break;
    case 'a':
      text = letterLabel(n);
      for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      break;
    default: break;
  }
  return std::u16string(text.begin(), text.end());
}

}  // namespace

std::string letterLabel(int32_t n) {
  if (n < 1) return "";
  // For 28, 27 / 26 + 1 gives two letters and 27 % 26 = 1 picks B, so "BB"; 26 gives one letter,
  // Z.
  const int32_t repeat = (n - 1) / 26 + 1;
  // 26000 still gives a thousand letters, 26001 gives nothing. The number comes from the document,
  // so the length needs a bound.
  if (repeat > kMaxLetterRepeat) return "";
  return std::string(static_cast<std::size_t>(repeat), static_cast<char>('A' + (n - 1) % 26));
}

std::string romanNumeral(int32_t n) {
  // Widened before the sign is dropped, because the lowest int32_t has no positive counterpart in
  // 32 bits.
  const std::string digits = std::to_string(n < 0 ? -static_cast<int64_t>(n) : n);
  std::string out;
  const int places = static_cast<int>(digits.size());
  for (int i = 0; i < places; ++i) {
    const int place = places - 1 - i;
    // The letter table has seven places, and higher digits add nothing. 1994 is built as m, cm,
    // xc, iv.
    if (place < 7) out += romanDigit(digits[static_cast<std::size_t>(i)] - '0', place);
  }
  return out;
}

FPObj* pageLabelFind(TRVPage* page, int32_t* rangeStart) {
  FPDict* tree = labelTree(page);
  // A document without labels is no error, so whatever the catalog lookup set is cleared, along
  // with any error pending before the call.
  trvClearError();
  if (!tree) return nullptr;
  FPObj* value = nullptr;
  int32_t key = 0;
  const int found = fpNumTreeLookup(tree, page->index, &value, &key);
  trvClearError();
  // An entry handed back without kTreeFound still counts; only a missing value means that no label
  // covers the page.
  if (found != kTreeFound && !value) return nullptr;
  // `rangeStart` is written only when a dictionary is returned.
  if (!value || value->type != kObjDict) return nullptr;
  *rangeStart = key;
  return value;
}

std::u16string pageLabelFormat(FPObj* label, int32_t rangeStart, int32_t index) {
  FPObj* prefix = fpObjDictGetObj(label, "P", kObjString);
  FPObj* style = fpObjDictGetObj(label, "S", kObjName);
  FPObj* start = fpObjDictGetObj(label, "St", kObjInt);
  // All three entries may be absent: no prefix, no number, and a start of 1.
  trvClearError();
  std::u16string out;
  uint32_t length = 0;
  if (const uint8_t* bytes = prefix ? fpObjGetString(prefix, &length) : nullptr) out.assign(bytes, bytes + length);
  const int64_t first = start ? start->v.integer : 1;
  // With St 5 and a range starting at index 10, index 12 gives 5 + (12 - 10) = 7. The sum is made
  // in 64 bits, and a result outside int32_t leaves the prefix alone.
  const int64_t n = first + (int64_t{index} - rangeStart);
  if (style && n >= INT32_MIN && n <= INT32_MAX) out += numberText(fpObjGetName(style)->text, static_cast<int32_t>(n));
  return out;
}
