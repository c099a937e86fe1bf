// Turning scanned tokens into objects.
#include <cfloat>
#include <charconv>
#include <cstring>

#include "core/base/chain.h"
#include "core/text/text_utils.h"
#include "core/parser/dict_stack.h"
#include "core/base/error_status.h"
#include "core/filters/feed.h"
#include "core/parser/interp.h"
#include "core/objects/name.h"
#include "core/parser/operator_table.h"
#include "core/parser/operators.h"
#include "core/text/pdf_string.h"
#include "core/parser/scanner.h"
#include "core/security/security.h"

namespace {

// Powers of ten a double holds exactly.
constexpr double kExactTens[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
// Digits whose value a double holds exactly.
constexpr int kExactDigits = 15;

// A real of few digits: their value and its power of ten are exact, so one
// division rounds as the full conversion does. False when it does not apply.
bool parseShortReal(const char* text, const char* end, double* value) {
  const bool negative = text < end && *text == '-';
  if (negative) ++text;
  uint64_t digits = 0;
  int count = 0, decimals = 0;
  bool point = false;
  for (; text < end; ++text) {
    if (*text == '.') {
      point = true;
      continue;
    }
    digits = digits * 10 + static_cast<uint64_t>(*text - '0');
    if (point) ++decimals;
    if (++count > kExactDigits) return false;
  }
  if (count == 0) return false;
  const double magnitude = static_cast<double>(digits) / kExactTens[decimals];
  *value = negative ? -magnitude : magnitude;
  return true;
}

// A plain number token ("-12", "3.25") made into its integer or real in
// one pass, as the general conversions give it. False, with nothing set,
// for anything else (a '+', no digit, more digits than a double holds
// exactly, a second point, another byte): those take the general way.
bool quickNumber(const char* text, std::size_t length, FPObj* object) {
  const char* end = text + length;
  const bool negative = text < end && *text == '-';
  uint64_t digits = 0;
  int count = 0, decimals = 0;
  bool point = false;
  for (const char* p = negative ? text + 1 : text; p < end; ++p) {
    if (*p == '.') {
      if (point) return false;
      point = true;
      continue;
    }
    if (*p < '0' || *p > '9' || ++count > kExactDigits) return false;
    digits = digits * 10 + static_cast<uint64_t>(*p - '0');
    if (point) ++decimals;
  }
  if (count == 0) return false;
  if (point) {
    const double magnitude = static_cast<double>(digits) / kExactTens[decimals];
    object->type = kObjReal;
    object->v.real = negative ? -magnitude : magnitude;
  } else {
    // 32-bit arithmetic that wraps, as the general integer's.
    const auto value = static_cast<uint32_t>(digits);
    object->type = kObjInt;
    object->v.integer = static_cast<int32_t>(negative ? 0u - value : value);
  }
  return true;
}

// The value as read, within the range of a float, where its users take it.
double parseReal(const char* text, std::size_t length) {
  const char* end = text + length;
  if (text < end && *text == '+') ++text;
  double value = 0.0;
  if (parseShortReal(text, end, &value)) return value;
  auto [ptr, ec] = std::from_chars(text, end, value, std::chars_format::fixed);
  if (ec == std::errc::result_out_of_range) return *text == '-' ? -FLT_MAX : FLT_MAX;
  if (ec != std::errc() || ptr == text) return 0.0;
  if (value > FLT_MAX) return FLT_MAX;
  if (value < -FLT_MAX) return -FLT_MAX;
  return value;
}

// Decimal with an optional sign, in 32-bit arithmetic that wraps; a lone sign is 0.
int32_t parseInteger(const char* text) {
  bool negative = *text == '-';
  if (*text == '-' || *text == '+') ++text;
  uint32_t value = 0;
  for (; *text; ++text) value = value * 10u + static_cast<uint32_t>(*text - '0');
  return static_cast<int32_t>(negative ? 0u - value : value);
}

bool enclosedBy(const char* text, std::size_t length, char first, char last) {
  return length >= 2 && text[0] == first && text[length - 1] == last;
}

int makeName(FPObj* object, const char* token) {
  if (std::strlen(token + 1) > static_cast<std::size_t>(kNameMaxLength))
    return trvSetError(kErrSyntax, "Name too long '%s'", token);
  FPName* name = fpNameIntern(token + 1);
  if (!name) return trvGetError();
  object->type = kObjName;
  object->v.name = name;
  return 0;
}

int makeString(FPObj* object, FPSTRING* string) {
  if (!string) return trvGetError();
  object->type = kObjString;
  object->v.string = string;
  return 0;
}

int convertToken(FPDoc* doc, FPObj* object) {
  const char* text = doc->token;
  std::size_t length = doc->tokenLength;
  auto inner = static_cast<uint32_t>(length >= 2 ? length - 2 : 0);
  if (text[0] == '/') return makeName(object, text);
  if (enclosedBy(text, length, '(', ')')) return makeString(object, fpStringCreate(doc->currentChain, text + 1, inner));
  if (enclosedBy(text, length, '<', '>'))
    return makeString(object, fpHexStringCreate(doc->currentChain, text + 1, inner));
  if (quickNumber(text, length, object)) return 0;
  const NumberTextKind number = numberTextKind(text);
  if (number == kRealText) {
    object->type = kObjReal;
    object->v.real = parseReal(text, length);
    return 0;
  }
  if (number == kIntegerText) {
    object->type = kObjInt;
    object->v.integer = parseInteger(text);
    return 0;
  }
  return fpLookupExecName(doc, object, text);
}

// Strings of an encrypted document are deciphered as its objects are read
// from its own file; data coming through a deciphering feed is plain already.
bool decipheringStrings(FPDoc* doc, FPStream* file) {
  return doc->openedSecurity.encrypted && doc->objNumber != 0 && file == &doc->head &&
         !fpFileFeedGetDecrypt(file->topFeed);
}

}  // namespace

FPObj* fpNextObject(FPDoc* doc, FPStream* file) {
  if (!doc || !file || !file->topFeed) return nullptr;
  if (fpScanToken(doc, file->topFeed) <= 0) return nullptr;
  FPObj* object = &doc->nextObject;
  *object = FPObj{};
  if (convertToken(doc, object) != 0) return nullptr;
  if (object->type == kObjString && decipheringStrings(doc, file))
    secStringDecrypt(doc, object->v.string, doc->objNumber, doc->objGeneration);
  return object;
}

int fpLookupExecName(FPDoc* doc, FPObj* object, const char* text) {
  // An operator of another read's vocabulary is no operator here: the word
  // may name a value defined by this read, or nothing.
  FPOpHandler handler = fpOperatorFind(text);
  if (handler && fpOperatorAllowedInMode(doc, handler)) {
    object->type = kObjOperator;
    object->v.op = handler;
    return 0;
  }
  if (FPObj* value = fpDictStackFind(doc, fpNameFind(text))) {
    *object = *value;
    if (object->type == kObjProc) object->v.array->cursor = 0;
    return 0;
  }
  char* copy = trvChainStrdup(doc->mainChain, text);
  if (!copy) return trvGetError();
  object->type = kObjUnknownToken;
  object->v.token = copy;
  return 0;
}
