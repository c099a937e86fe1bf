/*
 * Converts UTF-16 text to the bytes of a named encoding through one process-wide ICU converter and
 * one buffer that goes with it. istrSetEncoding has to open the converter first; istrConvert tests
 * for that, while istrConvertToFile leaves the test to its caller. During a conversion ICU calls
 * writeEscape for characters the encoding lacks, and both conversion functions then pass the
 * buffer through fileBytes. As the buffer is shared, its bytes are copied or written out before
 * the next conversion starts.
 */
#include "core/text/istr_encoding.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/base/alloc.h"
#include "core/base/app_services.h"
#include "core/base/error_status.h"
#include "core/text/istr.h"
#include "core/text/istr_escape.h"

namespace {

constexpr std::size_t kConvertBufferSize = 65536;
constexpr std::size_t kConvertPiece = 65535;

struct ConverterState {
  UConverter* converter;
  char* buffer;
};

ConverterState gConverter = {nullptr, nullptr};

// Replaces a character that the target encoding cannot hold by its escape text.
void writeEscape(const void*, UConverterFromUnicodeArgs* args, const UChar*, int32_t, UChar32 codePoint,
                 UConverterCallbackReason reason, UErrorCode* err) {
  // Reasons above UCNV_IRREGULAR are ICU's reset, close and clone notices; they carry no
  // character, so nothing may be written for them.
  if (reason > UCNV_IRREGULAR) return;
  char text[kEscapeTextSize];
  std::size_t length = istrFormatEscape(text, codePoint);
  UChar units[kEscapeTextSize];
  for (std::size_t i = 0; i < length; ++i) units[i] = static_cast<unsigned char>(text[i]);
  // ICU enters the callback with the error already set. Clearing it marks the character as
  // handled, and without that the write below would return at once.
  const UChar* source = units;
  *err = U_ZERO_ERROR;
  ucnv_cbFromUWriteUChars_3_6(args, &source, units + length, 0, err);
}

// The converter's bytes as the file takes them: bytes above 127 as
// "\'hh" when the escape form asks for it.
std::string fileBytes(const char* bytes, std::size_t length) {
  if (!(istrEscapeFlag() & kEscapeHexHighBytes)) return std::string(bytes, length);
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(length);
  for (std::size_t i = 0; i < length; ++i) {
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c < 0x80) {
      out += static_cast<char>(c);
      continue;
    }
    // Byte 0xE9 becomes the four bytes \'e9, so the result can be four times as long as the input.
    out += "\\'";
    out += kDigits[c >> 4];
    out += kDigits[c & 0xF];
  }
  return out;
}

int openFailed(const char* name, UErrorCode code) {
  // Exactly "UTF8" is no error when ICU cannot open it: no converter stays open, and the flag
  // makes the writers encode UTF-8 themselves. This replaces the whole flag word and empties both
  // sequences.
  if (std::strcmp(name, "UTF8") == 0) return istrSetEscape(kEscapeUtf8, "", "");
  return trvSetError(kErrNoSuchObject, "Encoding converter '%s' ICU_ERRCODE %d", name, static_cast<int>(code));
}

}  // namespace

int istrSetEncoding(const char* name) {
  istrCloseConverter();
  if (!name || !*name) return 0;
  UErrorCode code = U_ZERO_ERROR;
  UConverter* converter = ucnv_open_3_6(name, &code);
  if (U_FAILURE(code) || !converter) return openFailed(name, code);
  // Stored before anything else can fail, so that istrCloseConverter releases it on the error
  // paths below.
  gConverter.converter = converter;
  gConverter.buffer = static_cast<char*>(trvMalloc(kConvertBufferSize, "ICU Conv buffer"));
  if (!gConverter.buffer) {
    istrCloseConverter();
    return kErrOutOfMemory;
  }
  UConverterFromUCallback oldAction;
  const void* oldContext;
  ucnv_setFromUCallBack_3_6(converter, writeEscape, nullptr, &oldAction, &oldContext, &code);
  if (U_FAILURE(code)) {
    istrCloseConverter();
    return trvSetError(kErrSystem, "Error setting encoding callback, ICU_ERRCODE %d", static_cast<int>(code));
  }
  return 0;
}

void istrCloseConverter() {
  if (!gConverter.converter) return;
  ucnv_close_3_6(gConverter.converter);
  std::free(gConverter.buffer);
  gConverter = {nullptr, nullptr};
}

int istrConverterOpen() { return gConverter.converter != nullptr; }

int istrConvert(const char16_t* s, char* dst, std::size_t size) {
  if (!gConverter.converter) return -1;
  UErrorCode code = U_ZERO_ERROR;
  // The -1 says that `s` ends at its zero unit. The whole result must fit into the buffer at once;
  // a longer one is an overflow error and gives -1.
  int32_t length = ucnv_fromUChars_3_6(gConverter.converter, gConverter.buffer, kConvertBufferSize, s, -1, &code);
  if (U_FAILURE(code)) return -1;
  const std::string bytes = fileBytes(gConverter.buffer, static_cast<std::size_t>(length));
  // Tested after the \'hh expansion and with the terminator in mind: 5 bytes need a `size` of at
  // least 6.
  if (bytes.size() >= size) return -1;
  std::memcpy(dst, bytes.data(), bytes.size());
  dst[bytes.size()] = '\0';
  return static_cast<int>(bytes.size());
}

long istrConvertToFile(const char16_t* s, std::size_t length, std::FILE* file) {
  const UChar* source = s;
  const UChar* sourceLimit = s + length;
  long written = 0;
  UErrorCode code;
  do {
    // ICU does nothing when handed a failure code, so the overflow of the last round has to be
    // cleared. `source` has moved on by itself, and each round fills the buffer from its start
    // again.
    code = U_ZERO_ERROR;
    char* target = gConverter.buffer;
    ucnv_fromUnicode_3_6(gConverter.converter, &target, gConverter.buffer + kConvertPiece, &source, sourceLimit,
                         nullptr, true, &code);
    // The piece is written before `code` is judged, so bytes converted ahead of an ICU error are
    // in the file although the call returns -1.
    const std::string piece = fileBytes(gConverter.buffer, static_cast<std::size_t>(target - gConverter.buffer));
    if (!piece.empty() && std::fwrite(piece.data(), 1, piece.size(), file) != piece.size()) {
      trvSetError(kErrWriteFailed, "%s", std::strerror(errno));
      return -1;
    }
    written += static_cast<long>(piece.size());
  } while (code == U_BUFFER_OVERFLOW_ERROR);
  if (U_FAILURE(code)) {
    trvSetError(kErrWriteFailed, "ICU error: %d", static_cast<int>(code));
    return -1;
  }
  return written;
}
