#include "shell/string_table.h"

#include <charconv>
#include <cstdlib>
#include <cstring>

#include "core/text/istr_convert.h"

namespace {

struct AppString {
  int id;
  const char* text;
};

constexpr AppString kStrings[] = {
    {101, "The Folvo data file is missing."},
    {102, "Folvo"},
    {112, "Subject:"},
    {113, "Author:"},
    {114, "Producer:"},
    {115, "Creator:"},
    {116, "Created:"},
    {117, "Converted:"},
    {118, "Total Pages:"},
    {119, "Pages extracted:"},
    {120, "Page"},
    {121, "Previous"},
    {122, "First"},
    {123, "Next"},
    {143,
     "This document is copy-protected. No information may be extracted until the \rprotection is removed using "
     "the correct password in Adobe Acrobat."},
    {184, "Out of memory"},
    {185, "Badly formed expression"},
    {187, "Out of memory"},
    {188, "Open failed"},
    {189, "Invalid file name"},
    {190, "Too many arguments"},
    {191, "Missing quote"},
    {192, "Unknown macro"},
    {193, "Missing arguments"},
    {194, "Read failed"},
    {195, "Syntax error"},
    {196, "File name too long"},
    {197, "Unexpected format"},
    {198, "Does not exist"},
    {199, "Create failed"},
    {203, "Acrobat-specific error"},
    {205, "Number out of range"},
    {207, "Stack overflow"},
    {208, "Stack underflow"},
    {209, "Write failed"},
    {210, "Bad nozzle"},
    {211, "Invalid argument"},
    {212, "Not in scope"},
    {213, "Not available"},
    {214, "Toolkit not ready"},
    {215, "Limit check"},
    {216, "Mismatch"},
    {217, "Atomic object"},
    {218, "User cancel"},
    {220, "System error"},
    {221, "Unmatched mark"},
    {222, "Missing key"},
    {223, "Type check"},
    {224, "Macro parsing"},
    {284, "0"},
    {441, "38"},
    {562, "PDF Document (*.pdf)|*.pdf|All Files (*.*)|*.*||"},
    {648, "Cannot initialise Sollex"},
    {651, "This document already contains bookmarks, do you still want to insert automatic bookmarks?"},
    {658, "Unable to insert automatic bookmarks, "},
    {663, "Spellchecker Error: %s"},
    {829, "%s\nFile not found\nPlease verify the correct file name was given"},
    {57344, "Folvo"},
    {57345, "Ready"},
};

// The string of each toolkit error code from 18 on (codes 2 and 4 to 17 sit
// at code + 183); codes without a fitting text have none.
struct ErrorString {
  int code;
  int id;
};

constexpr ErrorString kLaterErrorStrings[] = {
    {19, 205}, {20, 207}, {21, 208}, {22, 209}, {23, 210}, {24, 211}, {25, 212}, {26, 213}, {27, 214},
    {28, 215}, {29, 216}, {30, 217}, {31, 218}, {32, 220}, {33, 221}, {34, 222}, {35, 223}, {36, 224},
};

int errorStringId(int code) {
  if (code == 2 || (code >= 4 && code <= 17)) return code + 183;
  for (const ErrorString& entry : kLaterErrorStrings) {
    if (entry.code == code) return entry.id;
  }
  return 0;
}

// Copies `text` into `buffer`, cut at a UTF-8 character boundary when it does not fit.
void copyText(char* buffer, std::size_t size, const char* text) {
  if (size == 0) return;
  std::size_t length = std::strlen(text);
  if (length >= size) {
    length = size - 1;
    while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) --length;
  }
  std::memcpy(buffer, text, length);
  buffer[length] = '\0';
}

void copyWide(char16_t* buffer, std::size_t size, const char* text) {
  if (size == 0) return;
  char16_t* wide = utf8toistrAlloc(text);
  std::size_t length = 0;
  if (wide) {
    while (wide[length] && length + 1 < size) ++length;
    if (length > 0 && wide[length] && wide[length - 1] >= 0xD800 && wide[length - 1] < 0xDC00) --length;
    std::memcpy(buffer, wide, length * sizeof(char16_t));
  }
  buffer[length] = u'\0';
  std::free(wide);
}

const char* stringOrEmpty(int id) {
  const char* text = appString(id);
  return text ? text : "";
}

int stringNumber(int id) {
  const char* text = stringOrEmpty(id);
  int value = 0;
  std::from_chars(text, text + std::strlen(text), value);
  return value;
}

}  // namespace

const char* appString(int id) {
  for (const AppString& entry : kStrings) {
    if (entry.id == id) return entry.text;
  }
  return nullptr;
}

void loadStringA(char* buffer, std::size_t size, int id) { copyText(buffer, size, stringOrEmpty(id)); }

void loadStringW(char16_t* buffer, std::size_t size, int id) { copyWide(buffer, size, stringOrEmpty(id)); }

const char* loadStringA(int id) { return stringOrEmpty(id); }

const char* errorTextFor(int code) { return stringOrEmpty(errorStringId(code)); }

void loadErrorTextA(char* buffer, std::size_t size, int code) { copyText(buffer, size, errorTextFor(code)); }

void loadErrorTextW(char16_t* buffer, std::size_t size, int code) { copyWide(buffer, size, errorTextFor(code)); }

void loadExportLabel(char* buffer, std::size_t size, int index) { loadStringA(buffer, size, index + 112); }

void loadExportTextW(char16_t* buffer, std::size_t size, int index) { loadStringW(buffer, size, index + 112); }

int getDefaultEncodingIndex() { return stringNumber(kStrDefaultEncoding) - 1; }

int getEncodingCount() { return stringNumber(kStrEncodingCount) - 1; }
