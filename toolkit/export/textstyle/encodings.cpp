// The encodings table and the encoding of an export. Converter names are
// ICU's: where Debian's ICU has no table under the name an encoding is
// known by elsewhere (the Mac Greek, Turkish, Central European and
// Cyrillic code pages, and Korean's IBM-1363 variant), the row names the
// table ICU has for the same encoding. ISO-Logical Hebrew is ISO 8859-8 in
// logical order: ICU's IBM-867 is a PC code page whose bytes a reader of
// that charset would misread.
#include "export/textstyle/encodings.h"

#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "core/text/istr_convert.h"
#include "core/text/istr_encoding.h"
#include "core/text/istr_escape.h"
#include "export/job/export_formats.h"
#include "export/job/export_job.h"

namespace {

// Holds the built-in list of character encodings, gives a job its own copy of it, and sets up text
// conversion for an export from the job's chosen row. loadEncodings has to come before
// exportSetEncoding for the chosen row to count, since the row lookups read the job's copy and not
// the constant table. exportSetEncoding combines that row with the export type's format, first for
// the converter and then for the way characters are escaped. freeEncodings releases the copy and
// leaves the job ready for another load.
struct EncodingSource {
  const char* displayName;
  const char* converter;
  const char* charset;
  int32_t rtfCharset;
};

// A row's position is the number a job keeps in encodingIndex, counted from 0, so inserting or
// reordering rows changes what a stored index selects. The converter "UTF8" is compared by that
// exact spelling in converterName.
constexpr EncodingSource kEncodings[kEncodingCount] = {
    {"Arabic (ASMO 708)", "ASMO-708", "ASMO-708", 179},
    {"Arabic (ISO)", "ISO-8859-6", "iso-8859-6", 1},
    {"Arabic (Windows)", "WINDOWS-1256", "windows-1256", 178},
    {"ASCII", "US-ASCII", "us-ascii", 0},
    {"Baltic (ISO)", "IBM-914", "iso-8859-4", 1},
    {"Baltic (Windows)", "WINDOWS-1257", "windows-1257", 186},
    {"Central European (ISO)", "ISO-8859-2", "iso-8859-2", 1},
    {"Central European (Mac)", "x-mac-ce", "x-mac-ce", 1},
    {"Central European (Windows)", "WINDOWS-1250", "windows-1250", 238},
    {"Chinese Simplified (GB2312)", "GB2312", "gb2312", 134},
    {"Chinese Simplified (HZ)", "HZ-GB2312", "hz-gb-2312", 1},
    {"Chinese Traditional", "BIG5", "big5", 136},
    {"Cyrillic (DOS)", "IBM-866", "cp866", 1},
    {"Cyrillic (ISO)", "ISO-8859-5", "iso-8859-5", 1},
    {"Cyrillic (KOI8-R)", "ibm-878", "koi8-r", 1},
    {"Cyrillic (Mac)", "x-mac-cyrillic", "x-mac-cyrillic", 1},
    {"Cyrillic (Windows)", "WINDOWS-1251", "windows-1251", 204},
    {"Greek (ISO)", "ISO-8859-7", "iso-8859-7", 1},
    {"Greek (Mac)", "x-mac-greek", "x-mac-greek", 1},
    {"Greek (Windows)", "WINDOWS-1253", "windows-1253", 161},
    {"Hebrew (DOS)", "IBM-862", "DOS-862", 1},
    {"Hebrew (ISO-Logical)", "ISO-8859-8-I", "iso-8859-8-i", 1},
    {"Hebrew (ISO-Visual)", "ISO-8859-8", "iso-8859-8", 1},
    {"Hebrew (Windows)", "IBM-5351", "windows-1255", 177},
    {"Icelandic (DOS)", "IBM-861", "ibm861", 1},
    {"Japanese (EUC)", "EUC-JP", "euc-jp", 1},
    {"Japanese (JIS)", "ISO-2022-JP-1", "iso-2022-jp", 1},
    {"Japanese (Shift-JIS)", "SHIFT_JIS", "shift_jis", 128},
    {"Korean", "ibm-1363", "ks_c_5601-1987", 129},
    {"Thai (Windows)", "WINDOWS-874", "windows-874", 222},
    {"Turkish (ISO)", "ISO-8859-9", "iso-8859-9", 1},
    {"Turkish (Mac)", "x-mac-turkish", "x-mac-turkish", 1},
    {"Turkish (Windows)", "WINDOWS-1254", "windows-1254", 162},
    {"Unicode (UTF-8)", "UTF8", "utf-8", 1},
    {"Vietnamese (Windows)", "WINDOWS-1258", "windows-1258", 1},
    {"Western European (ISO)", "ISO-8859-1", "iso-8859-1", 1},
    {"Western European (Mac)", "MACINTOSH", "macintosh", 77},
    {"Western European (Windows)", "WINDOWS-1252", "Windows-1252", 0},
};

// Tries all the copies even after one fails, so each pointer ends up either owned or null and
// freeRow can take the row in any state.
bool copyRow(const EncodingSource& source, EncodingRow* row) {
  row->displayName = utf8toistrAlloc(source.displayName);
  row->converter = trvStrdup(source.converter);
  row->charset = trvStrdup(source.charset);
  row->rtfCharset = source.rtfCharset;
  return row->displayName && row->converter && row->charset;
}

void freeRow(EncodingRow* row) {
  std::free(row->displayName);
  std::free(row->converter);
  std::free(row->charset);
}

// The range test also covers a job without a table: its count is then 0 or, after a failed load,
// -1, and no index passes.
const char* rowConverter(const ExportJob* job) {
  const int row = job->encodingIndex;
  return row >= 0 && row < job->encodingCount ? job->encodings[row].converter : "";
}

// The converter's name by type: none without a row.
const char* converterName(const ExportJob* job) {
  // Index -1 is tested before the format, so it gives no name even for a type fixed to UTF-8. Any
  // other index outside the table still gives "UTF8" for such a type.
  if (job->encodingIndex == -1) return "";
  const char* name = rowConverter(job);
  switch (exportFormat(job->type).converter) {
    case kConverterOfRowButUtf8: return std::strcmp(name, "UTF8") == 0 ? "" : name;
    case kConverterUtf8: return "UTF8";
    case kConverterNone: return "";
    default: return name;
  }
}

int setEscapeForm(const ExportJob* job) {
  const ExportEscape& escape = exportFormat(job->type).escape;
  // The chosen row is asked here, not the converter name, so a type that uses no converter can
  // still get the UTF-8 escape when its row is a Unicode one.
  if (escape.utf8ForUnicode && isUnicodeEncoding(job, job->encodingIndex)) return istrSetEscape(kEscapeUtf8, "", "");
  return istrSetEscape(escape.flag, escape.start, escape.end);
}

}  // namespace

int loadEncodings(ExportJob* job) {
  // A job that already has its table keeps it, so repeated calls neither leak nor reload.
  if (job->encodings) return 0;
  auto* rows = static_cast<EncodingRow*>(trvMalloc(kEncodingCount * sizeof(EncodingRow), "Character encodings array"));
  // Zeroed so that rows never reached by the copying hold null pointers, which the clean-up below
  // can pass to free.
  if (rows) std::memset(rows, 0, kEncodingCount * sizeof(EncodingRow));
  bool copied = rows != nullptr;
  for (int i = 0; copied && i < kEncodingCount; ++i) copied = copyRow(kEncodings[i], &rows[i]);
  if (!copied) {
    // Goes over all the rows, not just the copied ones: if row 5 fails, rows 0 to 4 are full, row
    // 5 may be partly filled and the later ones are null.
    for (int i = 0; rows && i < kEncodingCount; ++i) freeRow(&rows[i]);
    std::free(rows);
    job->encodingCount = -1;
    return trvSetError(kErrOutOfMemory, "Character Encodings array");
  }
  // Attached only once every row is complete. After a failure the pointer stays null, so a later
  // call tries again.
  job->encodings = rows;
  job->encodingCount = kEncodingCount;
  return 0;
}

void freeEncodings(ExportJob* job) {
  for (int i = 0; job->encodings && i < job->encodingCount; ++i) freeRow(&job->encodings[i]);
  std::free(job->encodings);
  job->encodings = nullptr;
  // With the pointer null and the count 0, a second call does nothing harmful and loadEncodings
  // can fill the job afresh. The chosen index is not reset.
  job->encodingCount = 0;
}

// Answers 0 for a missing table or a row out of range, so callers can pass encodingIndex
// unchecked, -1 included. Case is ignored here, unlike in converterName.
int isUnicodeEncoding(const ExportJob* job, int row) {
  if (!job->encodings || row < 0 || row >= job->encodingCount) return 0;
  const char* name = job->encodings[row].converter;
  return strcasecmp(name, "UTF8") == 0 || strcasecmp(name, "UTF-16BE") == 0;
}

int exportSetEncoding(ExportJob* job) {
  // The escape form is set only after the converter has been accepted; on an error the earlier
  // escape form stays in force.
  if (int rc = istrSetEncoding(converterName(job))) return rc;
  return setEscapeForm(job);
}
