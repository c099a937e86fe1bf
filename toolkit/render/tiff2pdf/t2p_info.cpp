// The information dictionary and the date it carries.
#include <cstring>
#include <ctime>

#include "render/tiff2pdf/t2p_internal.h"

namespace {

// Longest tag text copied into an entry, counted in input bytes; octal escapes can make the
// written string up to four times as long.
constexpr std::size_t kTagTextMax = 512;

uint64_t writeTagText(T2POut* out, TIFF* input, ttag_t tag, const char* key) {
  const char* text = nullptr;
  // An absent tag writes nothing and gives 0, which is how t2pWriteInfo knows to try another tag
  // for the same key.
  if (!TIFFGetField(input, tag, &text) || !text) return 0;
  return t2pWriteText(out, key) + t2pWritePdfString(out, text, strnlen(text, kTagTextMax)) + t2pWriteText(out, "\r");
}

}  // namespace

void t2p_pdf_tiff_time(T2P* t2p, TIFF* input) {
  const char* text = nullptr;
  if (TIFFGetField(input, TIFFTAG_DATETIME, &text) && text && strnlen(text, 19) >= 19) {
    // Positions of the digits in "YYYY:MM:DD HH:MM:SS"; the separators at 4, 7, 10, 13 and 16 are
    // skipped.
    static const int kDigits[14] = {0, 1, 2, 3, 5, 6, 8, 9, 11, 12, 14, 15, 17, 18};
    t2p->date[0] = 'D';
    t2p->date[1] = ':';
    for (int i = 0; i < 14; ++i) t2p->date[2 + i] = text[kDigits[i]];
    t2p->date[16] = '\0';
    return;
  }
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 print as 202401. The modulo holds the
  // year to four digits.
  std::snprintf(t2p->date, sizeof t2p->date, "D:%.4d%.2d%.2d%.2d%.2d%.2d", (local.tm_year + 1900) % 10000,
                local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
}

uint64_t t2pWriteInfo(T2P* t2p, TIFF* input, T2POut* out) {
  // Has to run first, since both date entries below are written from t2p->date.
  t2p_pdf_tiff_time(t2p, input);
  static const char kProducer[] = "libtiff / tiff2pdf - 20031226 / d";
  uint64_t n = t2pWriteText(out, "<< \r/CreationDate ") + t2pWritePdfString(out, t2p->date, std::strlen(t2p->date));
  n += t2pWriteText(out, "\r/ModDate ") + t2pWritePdfString(out, t2p->date, std::strlen(t2p->date));
  n += t2pWriteText(out, "\r/Producer ") + t2pWritePdfString(out, kProducer, sizeof kProducer - 1) +
       t2pWriteText(out, "\r");
  n += writeTagText(out, input, TIFFTAG_SOFTWARE, "/Creator ");
  const uint64_t artist = writeTagText(out, input, TIFFTAG_ARTIST, "/Author ");
  n += artist ? artist : writeTagText(out, input, TIFFTAG_COPYRIGHT, "/Author ");
  n += writeTagText(out, input, TIFFTAG_DOCUMENTNAME, "/Title ");
  n += writeTagText(out, input, TIFFTAG_IMAGEDESCRIPTION, "/Subject ");
  return n + t2pWriteText(out, ">> \r");
}
