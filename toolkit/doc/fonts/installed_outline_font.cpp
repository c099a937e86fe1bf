// Font dictionaries for installed CFF and Type 1 fonts.
#include "doc/fonts/installed_outline_font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_CID_H
#include FT_FONT_FORMATS_H

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "core/base/error_status.h"
#include "core/base/file_utils.h"
#include "core/base/scoped_free.h"
#include "core/filters/stream_record.h"
#include "core/objects/dict.h"
#include "core/text/pdf_string.h"
#include "core/objects/dict_find.h"
#include "core/objects/name.h"
#include "core/objects/object_access.h"
#include "core/objects/object_make.h"
#include "doc/fonts/font_temp_file.h"
#include "doc/fonts/installed_font_parts_internal.h"
#include "fonts/encoding/encoding.h"
#include "fonts/sfnt/ft_glue.h"
#include "fonts/sfnt/tt_reader.h"

namespace {

constexpr uint8_t kPfbMarker = 0x80;
constexpr uint8_t kPfbText = 1, kPfbBinary = 2, kPfbEnd = 3;
// The marker byte, the type byte and four length bytes.
constexpr std::size_t kPfbHeader = 6;
// The trailer of a Type 1 program: this many zeros before "cleartomark".
constexpr int kTrailerZeros = 512;
// The number of leading characters that tell hexadecimal from binary, and also the fewest
// encrypted bytes fpType1SplitProgram accepts.
constexpr int kEncryptedLead = 4;
// Codes below this name no glyph in WinAnsiEncoding.
constexpr int kFirstNamedCode = 32;

int cannotParse(const char* file) { return trvSetError(kErrParsing, "Cannot parse font file '%s'", file); }

// PFB lengths have their low byte first, whatever the machine's order: 10 02 00 00 in hexadecimal
// is 16 + 512 = 528.
uint32_t readLittle32(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

// A PFB file's segments: text before the binary part is the clear text,
// text after it the trailer.
int splitPfb(const uint8_t* bytes, uint32_t size, const char* file, Type1Parts* parts) {
  for (uint32_t at = 0; at < size;) {
    if (size - at < 2 || bytes[at] != kPfbMarker) return cannotParse(file);
    const uint8_t type = bytes[at + 1];
    // The end mark has no length field, so it is tested before the six header bytes are asked for.
    if (type == kPfbEnd) break;
    if ((type != kPfbText && type != kPfbBinary) || size - at < kPfbHeader) return cannotParse(file);
    const uint32_t length = readLittle32(bytes + at + 2);
    at += kPfbHeader;
    // Compared with what remains, not as at + length, which could wrap around in 32 bits for a
    // huge length.
    if (length > size - at) return cannotParse(file);
    // The encrypted part being still empty is what tells clear text from trailer. Several segments
    // of one kind in a row are joined.
    std::string& part =
        type == kPfbBinary ? parts->encrypted : (parts->encrypted.empty() ? parts->clear : parts->trailer);
    part.append(reinterpret_cast<const char*>(bytes + at), length);
    at += length;
  }
  return 0;
}

bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

// Where the trailer starts: before the zeros (and their line ends) that
// precede the last "cleartomark"; the end of the text without one.
std::size_t trailerStart(std::string_view text, std::size_t from) {
  // The last mark counts, since earlier text may hold the word too. One that lies before from
  // belongs to the clear text and is treated as absent.
  const std::size_t mark = text.rfind("cleartomark");
  if (mark == std::string_view::npos || mark < from) return text.size();
  std::size_t at = mark;
  int zeros = 0;
  // Walks back over zeros and blanks, counting only the zeros, so eight lines of 64 zeros are
  // taken whole with their line ends. The limit of 512 keeps further '0' characters before them in
  // the encrypted part.
  while (at > from && zeros < kTrailerZeros && (text[at - 1] == '0' || std::isspace(static_cast<unsigned char>(text[at - 1])))) {
    zeros += text[at - 1] == '0';
    --at;
  }
  while (at > from && isLineEnd(text[at - 1])) --at;
  return at;
}

// A Type 1 program's binary form has a non-hexadecimal character among its first four bytes, so
// four hexadecimal digits mean the text form. Text shorter than that counts as binary.
bool isHexLead(std::string_view text) {
  if (text.size() < kEncryptedLead) return false;
  for (int k = 0; k < kEncryptedLead; ++k)
    if (!std::isxdigit(static_cast<unsigned char>(text[k]))) return false;
  return true;
}

// The bytes of hexadecimal text, blanks passed over; false without memory.
bool hexToBytes(std::string_view text, std::string* bytes) {
  std::string digits;
  for (char c : text)
    if (std::isxdigit(static_cast<unsigned char>(c))) digits.push_back(c);
  ScopedFree<FPSTRING> string(fpHexStringCreate(nullptr, digits.data(), static_cast<uint32_t>(digits.size())));
  if (!string) return false;
  // Assigned with its length, because decoded bytes may include zeros that would end a C string.
  bytes->assign(reinterpret_cast<const char*>(string->bytes), string->length);
  return true;
}

// A program in one piece (PFA, or binary after "eexec"): the clear text runs
// to "eexec" and its line end.
int splitPlain(const uint8_t* bytes, uint32_t size, const char* file, Type1Parts* parts) {
  const std::string_view text(reinterpret_cast<const char*>(bytes), size);
  std::size_t clearEnd = text.find("eexec");
  if (clearEnd == std::string_view::npos) return cannotParse(file);
  // The clear text includes the word "eexec" and one line end (CR, LF or CR LF), so these count in
  // its length and the encrypted part begins right after them.
  clearEnd += std::strlen("eexec");
  if (clearEnd < size && text[clearEnd] == '\r') ++clearEnd;
  if (clearEnd < size && text[clearEnd] == '\n') ++clearEnd;
  const std::size_t trailer = trailerStart(text, clearEnd);
  parts->clear = std::string(text.substr(0, clearEnd));
  const std::string_view encrypted = text.substr(clearEnd, trailer - clearEnd);
  parts->trailer = std::string(text.substr(trailer));
  // Binary data is kept as it stands; hexadecimal is decoded, so the encrypted part ends up binary
  // in both cases.
  if (!isHexLead(encrypted)) parts->encrypted = std::string(encrypted);
  else if (!hexToBytes(encrypted, &parts->encrypted)) return trvGetError();
  return 0;
}

// The 'CFF ' table of an OpenType program.
int cffTable(const uint8_t* bytes, uint32_t size, const char* file, std::string* cff) {
  TTTableEntry* tables = nullptr;
  int32_t count = 0;
  if (int rc = fpTTReadOffsetTable(bytes, size, &tables, &count)) return rc;
  // Takes over the table list, so that each return below frees it.
  ScopedFree<TTTableEntry> owned(tables);
  for (int32_t k = 0; k < count; ++k) {
    // Table tags have four characters, so the blank after CFF is part of the comparison.
    if (std::strcmp(tables[k].tag, "CFF ") != 0) continue;
    cff->assign(reinterpret_cast<const char*>(bytes + tables[k].offset), tables[k].length);
    return 0;
  }
  return cannotParse(file);
}

// A face must be given back to FreeType with FT_Done_Face, not deleted.
struct FaceCloser {
  void operator()(FT_FaceRec_* face) const { FT_Done_Face(face); }
};
using FacePtr = std::unique_ptr<FT_FaceRec_, FaceCloser>;

// The program opened by FreeType, of the kind wanted and not CID-keyed,
// whose licence allows embedding.
int openFace(const uint8_t* bytes, uint32_t size, const char* file, const char* name, bool cff, FacePtr* face) {
  FT_Library library = fpFTLibrary();
  FT_Face opened = nullptr;
  if (!library || FT_New_Memory_Face(library, bytes, static_cast<FT_Long>(size), 0, &opened) != 0)
    return cannotParse(file);
  // Handed over before the checks, so a font refused below is still closed. FreeType reads from
  // bytes without copying them: the buffer must outlive the face.
  face->reset(opened);
  const char* format = FT_Get_Font_Format(opened);
  FT_Bool cidKeyed = 0;
  if (!format || std::strcmp(format, cff ? "CFF" : "Type 1") != 0 ||
      (FT_Get_CID_Is_Internally_CID_Keyed(opened, &cidKeyed) == 0 && cidKeyed))
    return cannotParse(file);
  const FT_UShort fsType = FT_Get_FSType_Flags(opened);
  // The low four bits are compared as a whole: 0x0002 is refused, while 0x0006, which also grants
  // a preview and print right, passes. The bitmap-only bit refuses whatever else is set.
  if ((fsType & 0x000F) == FT_FSTYPE_RESTRICTED_LICENSE_EMBEDDING || (fsType & FT_FSTYPE_BITMAP_EMBEDDING_ONLY))
    return trvSetError(kErrPermissionDenied, "Font '%s' may not be embedded (OS/2 fsType 0x%04X)", name, fsType);
  return 0;
}

// Widths of the WinAnsiEncoding codes from the first to the last whose
// glyph name the program has, in thousandths of the em (0 for a code
// between them without a glyph).
int winAnsiWidths(FT_Face face, const char* file, int* first, int32_t widths[256], int32_t* count) {
  *first = -1;
  *count = 0;
  for (int code = kFirstNamedCode; code < 256; ++code) {
    const char* glyphName = fpEncodingGlyphName(code, kEncodingWinAnsi);
    // Glyph 0 is both .notdef and FreeType's answer for an unknown name, so it serves here as "no
    // glyph".
    const FT_UInt glyph = glyphName && std::strcmp(glyphName, ".notdef") != 0
                              ? FT_Get_Name_Index(face, const_cast<FT_String*>(glyphName))
                              : 0;
    // Unscaled loading gives the advance in font units, which the division by the em below relies
    // on.
    if (glyph == 0 || FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE) != 0) continue;
    // Fixed at the first code found; from then on widths[k] belongs to code first + k. With glyphs
    // at 32 and 35 only, the loop below writes zeros for 33 and 34 before the width of 35. At most
    // 224 entries are used.
    if (*first < 0) *first = code;
    while (*first + *count < code) widths[(*count)++] = 0;
    // An advance of 1024 in an em of 2048 units gives 500. A program that states no em is taken to
    // have 1000 units.
    const double units = face->units_per_EM ? face->units_per_EM : 1000;
    widths[(*count)++] = fpTruncateToInt(face->glyph->metrics.horiAdvance * 1000.0 / units);
  }
  return *first < 0 ? cannotParse(file) : 0;
}

// The program bytes in a temporary file of the document, compressed into a
// new stream object with /Length1 `length1`.
FPStream* programStream(FPDoc* doc, const std::string& bytes, uint32_t length1) {
  char path[kFontTempNameSize];
  // The file is registered with the document from here on, so the failures below need not remove
  // it.
  if (fontTempFile(doc, path, sizeof path) != 0) return nullptr;
  FILE* out = trvFopen(path, "wb");
  if (!out) return nullptr;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  // The close comes first in the test so that it happens even after a short write, and its own
  // result counts because buffered bytes may fail only then.
  if (trvFclose(out) != 0 || !written) {
    trvSetError(kErrWriteFailed, "Cannot write '%s'", path);
    return nullptr;
  }
  return fontTempStream(doc, path, length1);
}

// The embedded program: FontFile3 /Type1C of the CFF table, or FontFile of
// the Type 1 parts with their three lengths.
FPStream* embedProgram(FPDoc* doc, const uint8_t* bytes, uint32_t size, const char* file, bool cff) {
  // An OpenType file is cut down to its CFF table; a Type 1 file is kept whole but split, since
  // its stream must state the length of each part.
  if (cff) {
    std::string table;
    return cffTable(bytes, size, file, &table) == 0 ? fpCFFProgramStream(doc, table) : nullptr;
  }
  Type1Parts parts;
  return fpType1SplitProgram(bytes, size, file, &parts) == 0 ? fpType1PartsStream(doc, parts) : nullptr;
}

}  // namespace

FPStream* fpCFFProgramStream(FPDoc* doc, const std::string& program) {
  FPStream* stream = programStream(doc, program, static_cast<uint32_t>(program.size()));
  if (!stream) return nullptr;
  // programStream puts Length1 on each stream it makes, but a Type1C program is described by its
  // Subtype instead.
  fpDictRemoveKey(stream->dict, fpNameFind("Length1"));
  return fpDictPutKey(stream->dict, "Subtype", fpObjName("Type1C")) == 0 ? stream : nullptr;
}

FPStream* fpType1PartsStream(FPDoc* doc, const Type1Parts& parts) {
  // The order of the parts must match the three lengths: clear 1000, encrypted 20000 and trailer
  // 530 bytes make a program of 21530 bytes.
  FPStream* stream = programStream(doc, parts.clear + parts.encrypted + parts.trailer,
                                   static_cast<uint32_t>(parts.clear.size()));
  if (!stream || fpDictPutKey(stream->dict, "Length2", fpObjInt(static_cast<int32_t>(parts.encrypted.size()))) != 0 ||
      fpDictPutKey(stream->dict, "Length3", fpObjInt(static_cast<int32_t>(parts.trailer.size()))) != 0)
    return nullptr;
  return stream;
}

int fpType1SplitProgram(const uint8_t* bytes, uint32_t size, const char* file, Type1Parts* parts) {
  *parts = {};
  // The first byte decides the form; an empty file goes to splitPlain, which finds no "eexec" and
  // reports it.
  const int rc = size > 0 && bytes[0] == kPfbMarker ? splitPfb(bytes, size, file, parts)
                                                    : splitPlain(bytes, size, file, parts);
  if (rc != 0) return rc;
  if (parts->clear.empty() || parts->encrypted.size() < kEncryptedLead) return cannotParse(file);
  return 0;
}

FPDict* fpInstalledOutlineFontDict(FPDoc* doc, const char* file, const char* name, int cff) {
  uint32_t size = 0;
  ScopedFree<uint8_t> bytes(fpFontFileLoad(file, nullptr, &size));
  if (!bytes) return nullptr;
  // Declared after bytes, so it is destroyed first, while the memory it reads is still there.
  FacePtr face;
  int first = 0;
  int32_t widths[256];
  int32_t count = 0;
  // Format, licence and widths are checked before anything is made in the document, so a refused
  // font adds no stream or temporary file to it.
  if (openFace(bytes.get(), size, file, name, cff != 0, &face) != 0 ||
      winAnsiWidths(face.get(), file, &first, widths, &count) != 0)
    return nullptr;
  FPStream* program = embedProgram(doc, bytes.get(), size, file, cff != 0);
  // Each step runs only if the one before succeeded, so the single test of descriptor covers all
  // three.
  FPDict* fontDict = program ? fpDictCreate(doc) : nullptr;
  FPDict* descriptor = fontDict ? fpDictCreate(doc) : nullptr;
  if (!descriptor) return nullptr;
  FPObj descriptorValue = fpObjMakeDict(descriptor);
  if (fpDictPutKey(fontDict, "Type", fpObjName("Font")) != 0 ||
      fpDictPutKey(fontDict, "Subtype", fpObjName("Type1")) != 0 ||
      fpDictPutKey(fontDict, "BaseFont", fpObjName(name)) != 0 ||
      fpDictPutKey(fontDict, "FontDescriptor", &descriptorValue) != 0 ||
      fpInstalledFontDescriptor(descriptor, name, cff ? "FontFile3" : "FontFile", program) != 0 ||
      fpInstalledFontWinAnsiWidths(doc, fontDict, first, widths, count) != 0)
    return nullptr;
  return fontDict;
}
