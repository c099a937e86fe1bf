/*
 * Maps numbers to fixed texts and delivers them as pointers, as byte copies or as UTF-16 copies.
 * Every lookup ends in appString, a linear search of kStrings; toolkit error codes and export
 * label indexes are first converted to string numbers. A number without a row becomes an empty
 * text on the way to the loaders, so only appString itself returns null. The table is constant and
 * the functions keep no state between calls.
 */
#include "shell/string_table.h"

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/text/istr_convert.h"

namespace {

// One row of the table. The wide loaders convert `text` from UTF-8 and the byte loaders cut it by
// UTF-8 rules, so a text beyond ASCII has to be stored as UTF-8.
struct AppString {
  int id;
  const char* text;
};

// Rows need not be sorted, because the lookup compares each id in turn, but ids should stay
// unique: the first match wins. Placeholders such as %d and %s are delivered unexpanded, so
// changing their number, order or type also affects whoever formats the text. Rows 112 to 123 are
// reached by export index plus 112 and must keep their places. Rows 284 and 441 are parsed as
// numbers and must begin with decimal digits.
constexpr AppString kStrings[] = {
    {101, "The Folvo data file is missing."},
    {102, "Folvo"},
    {104, "Select folder into which content will be extracted."},
    {106, "Save Content As"},
    {108, "Folvo Error Processing Document: %d, %s.\n%s"},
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
    {144, "Copy image to file"},
    {145, "From file \"[FILENAME]\" entitled \"[TITLE]\" page [PAGENUM]"},
    {146, "Rendered image/vector illustration by \"Sollex\" from Tarvel"},
    {147, "Copy table to file"},
    {149, "Image extraction failed: %d, %s.\n%s"},
    {150, "Table extraction failed: %d, %s.\n%s"},
    {151, "Could not write table to file %s"},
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
    {268, "Folvo Error Viewing Document: %d,\n %s - %s."},
    {284, "0"},
    {441, "38"},
    {562, "PDF Document (*.pdf)|*.pdf|All Files (*.*)|*.*||"},
    {610, "Cannot set history: %s - %s"},
    {614, "Cannot load PDF file"},
    {632, "Unable to insert new bookmark"},
    {636, "Are you sure you want to delete the bookmark(s) from the document?"},
    {640, "Unable to insert new bookmark"},
    {643, "Unable to move bookmark"},
    {623, "Cannot write to disk"},
    {625, "Cannot make fallback copy"},
    {627, "Cannot make backup of document"},
    {629, "Error while saving"},
    {648, "Cannot initialise Sollex"},
    {651, "This document already contains bookmarks, do you still want to insert automatic bookmarks?"},
    {658, "Unable to insert automatic bookmarks, "},
    {620, "Please press OK once the User Manual has been installed.\nIf you need help, please visit "
          "https://www.tarvel.example/support"},
    {663, "Spellchecker Error: %s"},
    {666, "Cannot place Hyperlinks: %d, %s"},
    {675, "Cannot finish article off"},
    {677, "Unable to insert Image into document, "},
    {678, "The permissions set for this document do not allow editing"},
    {740, "Problem starting editing"},
    {745, "This font does not contain all the characters\r\nneeded (it may be a subset font).\r\n\nTry choosing a "
          "different font from the toolbar \r\nor \"Text\" menu before making the edit again."},
    {794, "The permissions set for this document do not allow copying"},
    {728, "Please enter a positive number"},
    {756, "Change font size"},
    {759, "Make super/sub script"},
    {777, "The font '%s' does not have\nall the characters needed for this text.\nPlease try a different font."},
    {787, "Despite substituting the font, some characters\nremain unavailable. The font-change cannot\nbe completed.\n"},
    {790, "Change font"},
    {799, "Change %s"},
    {800, "Do you want to redefine the style '%s'\nbased on the current selection?"},
    {707, "Error in annotation op"},
    {712, "Error in article op"},
    {698, "Unable To Rotate Page/s\n%s"},
    {892, "Unable To Delete Page/s\n"},
    {896, "Unable To Crop Page/s\n"},
    {900, "Unable To Insert Page/s into Document\n"},
    {905, "Unable To Extract Page/s from Document\n"},
    {907, "Unable To Resize Page/s\n"},
    {909, "Unable To Reorder Pages/s\n"},
    {826, "Error loading bookmarks: %d, %s: %s"},
    {827, "Error loading pageTree: %d, %s: %s"},
    {812, "Revert to last saved version (all changes will be lost)?"},
    {829, "%s\nFile not found\nPlease verify the correct file name was given"},
    {867, "https://www.tarvel.example/site/folvoManualDownload2.php"},
    {872, "The User Manual is not installed.\nWould you like to download it now (5.4MB)?"},
    {1003, "Folvo does not support editing this type of link"},
    {729, "Unable to Undo, "},
    {730, "Unable to copy selection, "},
    {731, "Unable to paste selection, "},
    {735, "Unable to release clipping mask, "},
    {738, "Unable to add to clipping mask, "},
    {805, "Unable to create clipping mask, "},
    {1002, "This document's security settings do not allow \nobjects to be locked or unlocked"},
    {1006, "Unable to make changes to the document properties: %s"},
    {843, "The security settings on this PDF do not allow printing."},
    {853, "Printing Failed. Can not generate a temporary file"},
    {857, "Printing failed"},
    {912, "Auto-saving backup..."},
    {962, "Error during save '%s: %s'. \r\nRestoring previously un-modified file."},
    {983, "Please choose a User Password longer than 3 characters\nor choose a different Security Level."},
    {1169, "Specify the password required to change security."},
    {879, "Specify the password required to open the document."},
    {985, "Cannot save a document encrypted with a 3-letter, 128-bit password.\r\r"},
    {1019,
     "If this is an 'autosave' file generated by Folvo,\nyou will not be able to open it.\n\nPlease open the original "
     "file instead - Folvo will detect\nthe 'autosave' file and ask if you wish to open it."},
    {809, "%s language support is not currently installed.\nDo you want to download the %s language installer now?\n\n"
          "Once installed please try selecting %s again."},
    {810, "When the %s language installer has been downloaded, run it and select the language again.\n"
          "It can be downloaded from %s"},
    {967, "Loading system fonts...."},
    {969, "Loading document fonts...."},
    {1012, "Current Page Rotation\t270 degrees"},
    {1013, "Current Page Rotation\t90 degrees"},
    {1015, "Current Page Rotation:\t180 degrees"},
    {1016, "Current Page Rotation:\t0 degrees"},
    {1241, "Please enter a valid page range"},
    {1008, "Unable To reorder Page/s\nLocation is in the page ranges"},
    {1009, "Value inserted is too low. 0.01 inserted"},
    {1010, "Please insert a numeric character in the 'width' text box"},
    {1011, "Please insert a numeric character in the 'height' text box"},
    {597, "Please enter a valid folder name. Name <%s> can not be used as a folder name."},
    {600, "Please enter a valid folder name. Name <%s> contains invalid character(s)"},
    {602, "Folder <%s>, although is still visible in the control, doesn't exist any more.\nPlease select another "
          "folder."},
    {604, "Path <%s>, although is still visible in the control, doesn't represent a folder any more.\nPlease select "
          "another folder."},
    {605, "Can't create directory <%s>.\nReason"},
    {607, "Invalid Folder Name <%s>\n"},
    {965, "Some of the text has become invisible due to a clip region.\nDo you want to delete the clip region now "
          "to reveal it?\n\nIf you press \"No\" use the Object Select tool to reshape or \nmove the clip mask then "
          "resume editing."},
    {1020, "Processing..."},
    {1021, "This Table Box will have no effect until the document is saved."},
    {1201, "Saving..."},
    {1202, "Loading..."},
    {1203, "Creating Backup..."},
    {1204, "Double click on a box to complete the article"},
    {1205, "Press ESC to complete the article"},
    {1207, "Rendering..."},
    {57344, "Folvo"},
    {57345, "Ready"},
};

// The string of each toolkit error code from 18 on (codes 2 and 4 to 17 sit
// at code + 183); codes without a fitting text have none.
struct ErrorString {
  int code;
  // A string number in kStrings, not another error code.
  int id;
};

// Listed pair by pair because the distance between code and string is not constant here: 19 to 205
// is 186, 20 to 207 is 187 and 32 to 220 is 188. Code 18 has no pair and therefore gives an empty
// text.
constexpr ErrorString kLaterErrorStrings[] = {
    {19, 205}, {20, 207}, {21, 208}, {22, 209}, {23, 210}, {24, 211}, {25, 212}, {26, 213}, {27, 214},
    {28, 215}, {29, 216}, {30, 217}, {31, 218}, {32, 220}, {33, 221}, {34, 222}, {35, 223}, {36, 224},
};

// Converts a toolkit error code to a string number, by a fixed offset for the low codes and by the
// pair list for the later ones. For example, 5 becomes 188 ("Open failed") and 19 becomes 205
// ("Number out of range").
int errorStringId(int code) {
  if (code == 2 || (code >= 4 && code <= 17)) return code + 183;
  for (const ErrorString& entry : kLaterErrorStrings) {
    if (entry.code == code) return entry.id;
  }
  // No row of kStrings has id 0, so this result turns into an empty text in stringOrEmpty.
  return 0;
}

// Copies `text` into `buffer`, cut at a UTF-8 character boundary when it does not fit.
void copyText(char* buffer, std::size_t size, const char* text) {
  // Without room for even the terminator nothing is written; size - 1 below would also wrap round
  // to a huge value.
  if (size == 0) return;
  std::size_t length = std::strlen(text);
  // Equality counts as too long, because the terminator needs a byte of its own.
  if (length >= size) {
    // text[length] is the first byte left out. While it is a continuation byte (binary 10xxxxxx)
    // the cut lies inside a character, so it moves back. With a 4-byte buffer and the bytes 61 62
    // C2 BD, the length starts at 3, sees BD, drops to 2, and only "ab" is copied instead of "ab"
    // with half a character.
    length = size - 1;
    while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) --length;
  }
  std::memcpy(buffer, text, length);
  buffer[length] = '\0';
}

// The UTF-16 counterpart of copyText. `size` counts char16_t units, not bytes, and includes the
// terminator.
void copyWide(char16_t* buffer, std::size_t size, const char* text) {
  if (size == 0) return;
  // The converted text is a heap block owned by this function until the free at the end. If the
  // conversion gives null, the length stays 0 and the buffer receives an empty string.
  char16_t* wide = utf8toistrAlloc(text);
  std::size_t length = 0;
  if (wide) {
    while (wide[length] && length + 1 < size) ++length;
    // A nonzero wide[length] means the text was cut. If the last unit kept is then a high
    // surrogate, its partner was left out, so it is dropped too. With a 2-unit buffer and a text
    // of D83D DE00, the length goes from 1 to 0.
    if (length > 0 && wide[length] && wide[length - 1] >= 0xD800 && wide[length - 1] < 0xDC00) --length;
    std::memcpy(buffer, wide, length * sizeof(char16_t));
  }
  buffer[length] = u'\0';
  // Also reached when the conversion gave null, which std::free accepts.
  std::free(wide);
}

// Replaces a missing string by "", because copyText, stringNumber and the pointer-returning
// loaders all rely on a non-null text.
const char* stringOrEmpty(int id) {
  const char* text = appString(id);
  return text ? text : "";
}

// Reads a number kept as text in the table. Parsing stops at the first character that is not part
// of the number, and a missing or non-numeric string leaves the value at 0.
int stringNumber(int id) {
  const char* text = stringOrEmpty(id);
  int value = 0;
  std::from_chars(text, text + std::strlen(text), value);
  return value;
}

}  // namespace

// Returns the literal held in the table, so the pointer stays valid for the whole run and must not
// be freed.
const char* appString(int id) {
  for (const AppString& entry : kStrings) {
    if (entry.id == id) return entry.text;
  }
  return nullptr;
}

void loadStringA(char* buffer, std::size_t size, int id) { copyText(buffer, size, stringOrEmpty(id)); }

void loadStringW(char16_t* buffer, std::size_t size, int id) { copyWide(buffer, size, stringOrEmpty(id)); }

// Passes on the table's literal without copying it, so a later call does not change a text
// obtained earlier.
const char* loadStringA(int id) { return stringOrEmpty(id); }

// Goes from code to string number to text. Code 4 gives string 187, "Out of memory"; a code with
// no string gives "" rather than null.
const char* errorTextFor(int code) { return stringOrEmpty(errorStringId(code)); }

void loadErrorTextA(char* buffer, std::size_t size, int code) { copyText(buffer, size, errorTextFor(code)); }

void loadErrorTextW(char16_t* buffer, std::size_t size, int code) { copyWide(buffer, size, errorTextFor(code)); }

// Index 0 gives string 112, "Subject:", and index 6 gives 118, "Total Pages:". Index 12 leads to
// 124, which has no row, so the buffer receives an empty text.
void loadExportLabel(char* buffer, std::size_t size, int index) { loadStringA(buffer, size, index + 112); }

void loadExportTextW(char16_t* buffer, std::size_t size, int index) { loadStringW(buffer, size, index + 112); }

// The stored number is 1-based with 0 for no choice, so the "0" in the table becomes -1.
int getDefaultEncodingIndex() { return stringNumber(kStrDefaultEncoding) - 1; }

// The "38" in the table yields 37, which getLastEncodingIndex in the header passes on unchanged. A
// loop over all encodings therefore has to include this value.
int getEncodingCount() { return stringNumber(kStrEncodingCount) - 1; }
