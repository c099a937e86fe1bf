#include "core/security/password_prep.h"

#include <unicode/usprep.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

struct ProfileClose {
  void operator()(UStringPrepProfile* profile) const { usprep_close(profile); }
};

// The first bytes of `password`, at most as many as the hash takes.
int takeAsItIs(const uint8_t* password, int length, uint8_t* out) {
  const int kept = std::clamp(length, 0, kSecPasswordMaxBytes);
  if (kept) std::memcpy(out, password, static_cast<std::size_t>(kept));
  return kept;
}

}  // namespace

int secPreparePassword(const uint8_t* password, int length, uint8_t out[kSecPasswordMaxBytes]) {
  if (!password || length <= 0) return 0;
  // More text than the hash takes is never needed: every character of UTF-8
  // is at least one byte, and the profile maps few characters to longer ones.
  constexpr int kUnits = 4 * kSecPasswordMaxBytes;
  const int taken = std::min(length, kUnits);
  UErrorCode status = U_ZERO_ERROR;
  UChar source[kUnits];
  int32_t sourceLength = 0;
  u_strFromUTF8(source, kUnits, &sourceLength, reinterpret_cast<const char*>(password), taken, &status);
  std::unique_ptr<UStringPrepProfile, ProfileClose> profile(usprep_openByType(USPREP_RFC4013_SASLPREP, &status));
  UChar prepared[2 * kUnits];
  int32_t preparedLength = 0;
  if (U_SUCCESS(status))
    preparedLength = usprep_prepare(profile.get(), source, sourceLength, prepared, 2 * kUnits,
                                    USPREP_DEFAULT, nullptr, &status);
  char utf8[4 * 2 * kUnits];
  int32_t utf8Length = 0;
  if (U_SUCCESS(status)) u_strToUTF8(utf8, sizeof utf8, &utf8Length, prepared, preparedLength, &status);
  if (U_FAILURE(status)) return takeAsItIs(password, length, out);
  // Cut by bytes, as the standard cuts it, even inside a character.
  return takeAsItIs(reinterpret_cast<const uint8_t*>(utf8), utf8Length, out);
}
