#pragma once
// The output encodings a user chooses from, and the choice of the encoding
// and of the escape form for characters it cannot hold.
#include <cstdint>

struct ExportJob;

struct EncodingRow {
  char16_t* displayName;  // owned
  char* converter;        // owned: the converter's name
  char* charset;          // owned: the charset name of HTML
  int32_t rtfCharset;
};

// The rows of the table.
constexpr int kEncodingCount = 38;

// Builds the job's table once: 0, or error 4 "Character Encodings array"
// with the count -1.
int loadEncodings(ExportJob* job);
// Frees the table; the count becomes 0.
void freeEncodings(ExportJob* job);
// 1 when `row` exists and its converter is "UTF8" or "UTF-16BE" (case
// ignored).
int isUnicodeEncoding(const ExportJob* job, int row);
// Opens the converter of the job's type and row and sets the escape form of
// the characters it cannot hold. 0; error 3 "Encoding converter '%s'
// ICU_ERRCODE %d" for a converter that does not open, 32 when its callback
// cannot be set, or 4.
int exportSetEncoding(ExportJob* job);
