/*
 * Implements a macro that writes either a fixed text or a number taken from a counter owned
 * elsewhere. Creation copies the name and the text into a record and hands it to a target as
 * callback data. The expander then calls the match callback with a name, and one of the two
 * expansion callbacks depending on whether arguments were given. The counter is read at each
 * expansion, so the output follows its current value.
 */
#include "export/macro/basic_srep.h"

#include <charconv>
#include <cstdlib>
#include <cstring>

#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "core/text/istr.h"
#include "core/text/istr_convert.h"
#include "export/macro/srep_write.h"

namespace {

// Room a counter with its offset needs, as the target promises it.
constexpr std::ptrdiff_t kNumberRoom = 10;


// `number` as "%02d".
int putNumber(char16_t** cur, char16_t* end, long long number) {
  char digits[24];
  std::to_chars_result made = std::to_chars(digits, digits + sizeof digits, number);
  *made.ptr = 0;
  char16_t text[26] = {};
  std::size_t at = 0;
  // Only 0 to 9 need padding: 7 gives "07" and 12 stays "12", while -3 already fills both places
  // with its sign.
  if (number >= 0 && number < 10) text[at++] = '0';
  for (const char* c = digits; *c; ++c) text[at++] = static_cast<char16_t>(*c);
  return macroPut(cur, end, text);
}

// The leading decimal number of `text` as the C library's integer
// conversion reads it (0 when there is none); false when it is out of range.
bool leadingNumber(const char16_t* text, long long* number) {
  while (*text == ' ' || (*text >= '\t' && *text <= '\r')) ++text;
  const bool negative = *text == '-';
  if (*text == '-' || *text == '+') ++text;
  long long value = 0;
  for (; *text >= '0' && *text <= '9'; ++text) {
    value = value * 10 + (*text - '0');
    // Checking after each digit keeps `value` from overflowing however long the text is.
    // 2147483648 itself must pass, because with a minus sign it is still in range; without one,
    // the final test rejects it.
    if (value > 2147483648LL) return false;
  }
  *number = negative ? -value : value;
  return *number >= -2147483648LL && *number <= 2147483647LL;
}

int namedMatch(const char16_t* name, void* data) {
  return istrcmpc(name, static_cast<BasicSrep*>(data)->name) == 0;
}

int namedExpand0(char16_t** cur, char16_t* end, void* data) {
  const auto* named = static_cast<BasicSrep*>(data);
  if (named->value) return macroPut(cur, end, named->value);
  return putNumber(cur, end, *named->counter);
}

// An argument selects the counter even when the target has a fixed text. The sum is formed in 64
// bits, so a counter near the 32-bit limit does not wrap.
int namedExpandN(char16_t** cur, char16_t* end, int argc, char16_t** argv, void* data) {
  const auto* named = static_cast<BasicSrep*>(data);
  if (argc != 1) return trvSetError(kErrSyntax, "%s requires 0 or 1 arguments", named->name);
  // Room is checked before the offset is parsed, so a short buffer is reported as such first, and
  // a bad offset only once there is room.
  if (end - *cur < kNumberRoom) return macroRoomRanOut();
  long long offset = 0;
  if (!leadingNumber(argv[0], &offset)) return trvSetError(kErrOutOfRange, "%s: offset out of range", named->name);
  return putNumber(cur, end, *named->counter + offset);
}

void namedFree(void* data) {
  auto* named = static_cast<BasicSrep*>(data);
  if (!named) return;
  std::free(named->name);
  std::free(named->value);
  std::free(named);
}

}  // namespace

SrepTarget* basicSrepCreate(const char* name, int32_t* counter, const char16_t* value) {
  auto* named = static_cast<BasicSrep*>(trvMalloc(sizeof(BasicSrep), "Basic Srep"));
  if (!named) return nullptr;
  *named = BasicSrep{trvStrdup(name), value ? istrdup(value) : nullptr, counter};
  SrepTarget* target = nullptr;
  // A null copy is a failure only when a text was asked for; otherwise it means that the counter
  // is written.
  if (named->name && (named->value || !value)) target = srepTargetCreate(namedMatch, namedExpand0, namedExpandN, named);
  if (!target) {
    // No target took the record over, so it is freed here, including whichever copies were made.
    namedFree(named);
    trvSetError(kErrOutOfMemory, "Basic Srep");
    return nullptr;
  }
  // Without this the target would release the record with plain free and leak the name and the
  // text.
  srepTargetSetFree(target, namedFree);
  return target;
}

SrepTarget* basicSrepTargetCreate(const char* name, int32_t* counter) { return basicSrepCreate(name, counter, nullptr); }
