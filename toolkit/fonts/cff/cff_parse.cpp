// Reading a CFF program: header, INDEXes, Top and Private DICTs, charset,
// Encoding, FDArray and FDSelect.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/objects/dict_find.h"
#include "core/objects/object_make.h"
#include "core/base/alloc.h"
#include "core/base/error_status.h"
#include "core/objects/dict.h"
#include "core/objects/document_record.h"
#include "core/objects/name.h"
#include "core/objects/object_access.h"
#include "fonts/cff/cff_charset_internal.h"
#include "fonts/cff/cff_dict_internal.h"
#include "fonts/cff/cff_index_internal.h"
#include "fonts/cff/cff_numbers.h"
#include "fonts/cff/cff_reader.h"
#include "fonts/encoding/glyph_names.h"
#include "fonts/encoding/numbered_names.h"
#include "fonts/sfnt/tt_reader.h"

namespace {

// Turns CFF bytes into a raw font with program, FontInfo, Private and CharStrings dictionaries.
// cffParse unwraps an OpenType font if need be, then readProgram walks the header and the four
// leading INDEXes in file order and follows the offsets of the chosen Top DICT. The glyph count
// from CharStrings comes before the charset, whose entries then give the glyph names or CIDs.
// FDArray entries are only located at that point; cffFontDictLoad parses each one when it is first
// asked for and remembers success or failure in the entry.
constexpr uint32_t kOpenTypeTag = 0x4F54544F;  // "OTTO"

// The state of one read. The names and topDicts blocks belong to the reader and go with
// freeReader; the other INDEXes are read straight into cff and outlive it. strings points into
// cff, so it stays valid as long as the program record does.
struct Reader {
  FPDoc* doc;
  const uint8_t* data;
  uint32_t size;
  CFFStrings strings;
  CFFSubrIndex names, topDicts;
  RawFont* raw;
  CFFProgram* cff;
  CFFDictRefs refs;
};

void freeReader(Reader* r) {
  std::free(r->names.items);
  std::free(r->topDicts.items);
}

// Copies by length, because the elements of an INDEX carry no terminating zero.
std::string itemText(const Reader* r, const CFFSubrLocation& item) {
  return std::string(reinterpret_cast<const char*>(r->data + item.offset), item.length);
}

// The font of the set: the name equal to the wanted one, else the first
// whose name without a subset tag is contained in it, else the first.
int32_t cffNameIndexFind(const Reader* r, const char* wanted) {
  if (!wanted) return 0;
  for (int32_t k = 0; k < r->names.count; ++k)
    if (itemText(r, r->names.items[k]) == wanted) return k;
  for (int32_t k = 0; k < r->names.count; ++k) {
    std::string name = itemText(r, r->names.items[k]);
    const std::size_t plus = name.find('+');
    if (plus != std::string::npos) name.erase(0, plus + 1);
    // An empty name has to be skipped, since strstr finds the empty string in any text. A program
    // name "ABCDEF+Foo" becomes "Foo" and so matches a wanted "UVWXYZ+Foo".
    if (!name.empty() && std::strstr(wanted, name.c_str())) return k;
  }
  return 0;
}

FPDict* newDict(Reader* r) {
  FPDict* dict = fpDictCreate(r->doc);
  if (!dict) trvGetError();
  return dict;
}

int putDict(FPDict* into, const char* key, FPDict* dict) {
  FPObj value = fpObjMakeDict(dict);
  return fpDictPut(into, fpNameIntern(key), &value);
}

// A Private DICT at `offset`/`size` into `dict` with its local subroutines.
int cffPrivateRead(Reader* r, int32_t size, int32_t offset, FPDict* dict, CFFSubrIndex* subrs) {
  CFFDictRefs refs = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  // The sum is taken in 64 bits, so it cannot wrap. A DICT of 30 bytes at 980 in a program of 1000
  // ends at 1010 and is refused, as is an absent offset of -1.
  if (size < 0 || offset < 0 || uint64_t(size) + uint32_t(offset) > r->size) return cffDamaged("Private DICT outside the program");
  if (int rc = cffDictParse(r->doc, r->data + offset, static_cast<uint32_t>(size), false, &r->strings, &refs, dict, nullptr))
    return rc;
  // The offset counts from the start of the Private DICT: 40 in a DICT at 1000 means an INDEX at
  // 1040. Both 0 and the absent -1 mean that there are no local subroutines.
  if (refs.subrs > 0) {
    TTBytes in = ttBytes(r->data, r->size);
    if (uint64_t(offset) + uint32_t(refs.subrs) > r->size || ttSeek(&in, static_cast<uint32_t>(offset + refs.subrs)) != 0)
      return cffDamaged("local subroutines outside the program");
    if (int rc = cffIndexRead(&in, subrs)) return rc;
    if (int rc = fpDictPut(dict, fpNameIntern("Bias"), fpObjInt(subrs->bias))) return rc;
  }
  return 0;
}

// Each call uses a reader of its own, so following an offset does not disturb a sequential read
// elsewhere. An offset the DICT did not give is -1 and fails here with the caller's message.
int readIndexAt(Reader* r, int32_t offset, CFFSubrIndex* index, const char* what) {
  TTBytes in = ttBytes(r->data, r->size);
  if (offset < 0 || ttSeek(&in, static_cast<uint32_t>(offset)) != 0) return cffDamaged(what);
  return cffIndexRead(&in, index);
}

// The CharStrings INDEX at the Top DICT's offset: a glyph program for each
// glyph, one at least.
int cffCharStringsRead(Reader* r) {
  if (int rc = readIndexAt(r, r->refs.charStrings, &r->cff->charStrings, "CharStrings outside the program")) return rc;
  return r->cff->charStrings.count == 0 ? cffDamaged("no glyphs") : 0;
}

// The glyph name of string `sid`: its characters up to the first that no
// glyph name has. False for a SID past the program's strings.
bool cffSidName(const CFFStrings* strings, int32_t sid, std::string* name) {
  // The text is cut rather than refused at a bad character, so the name may come out shorter than
  // the string, even empty.
  if (!cffSidText(strings, sid, name)) return false;
  std::size_t keep = 0;
  while (keep < name->size() && fpGlyphIsNameChar(static_cast<unsigned char>((*name)[keep]))) ++keep;
  name->resize(keep);
  return true;
}

// Glyph names (simple fonts) or CIDs as decimal text (CID-keyed) into the
// CharStrings dictionary, each to its glyph index.
int buildCharStrings(Reader* r, std::vector<std::string>* names) {
  const int32_t glyphs = r->cff->charStrings.count;
  // Sized once up front, so the references and character pointers taken below are not moved by a
  // growing vector.
  names->resize(static_cast<std::size_t>(glyphs));
  for (int32_t g = 0; g < glyphs; ++g) {
    std::string& name = (*names)[static_cast<std::size_t>(g)];
    if (r->cff->cidKeyed) {
      // Glyph 0 is named without looking at its charset entry, here as "0" and below as ".notdef".
      // In a CID-keyed font a glyph 5 with charset entry 1200 is stored as "1200" with value 5.
      name = std::to_string(g == 0 ? 0 : r->cff->charset[g]);
    } else if (g == 0) {
      name = ".notdef";
    } else {
      if (!cffSidName(&r->strings, r->cff->charset[g], &name)) return cffDamaged("glyph name string ID");
    }
    if (int rc = fpDictPut(r->raw->charStrings, fpNameIntern(name.c_str()), fpObjInt(g))) return rc;
  }
  // The pointers are collected only after all names are final, because assigning to a string may
  // move its characters.
  std::vector<const char*> pointers;
  for (const std::string& name : *names) pointers.push_back(name.c_str());
  r->raw->numbering = static_cast<uint8_t>(fpGlyphProgramNumbering(pointers.data(), glyphs));
  return 0;
}

// Records where each font dictionary lies without parsing it. The INDEX block is temporary: its
// locations are copied into the entries and it is freed on both ways out.
int readFDArray(Reader* r) {
  CFFSubrIndex fds = {};
  if (int rc = readIndexAt(r, r->refs.fdArray, &fds, "FDArray outside the program")) return rc;
  if (fds.count == 0) return cffDamaged("empty FDArray");
  auto* refs = static_cast<CFFFontDictRef*>(trvMalloc(sizeof(CFFFontDictRef) * fds.count, "CID font dict array"));
  if (!refs) {
    std::free(fds.items);
    return trvGetError();
  }
  // Zero is the "not read yet" state that cffFontDictLoad tests: null dictionaries, no subroutines
  // and failed unset.
  std::memset(refs, 0, sizeof(CFFFontDictRef) * fds.count);
  for (int32_t k = 0; k < fds.count; ++k) refs[k].offset = fds.items[k].offset, refs[k].length = fds.items[k].length;
  std::free(fds.items);
  r->cff->fdArray = refs;
  r->cff->fdCount = fds.count;
  return 0;
}

// The steps depend on each other. The first INDEXes have no stored offsets and must be read in
// file order, strings must be set before a DICT that refers to them is parsed, and cidKeyed must
// be known before the CharStrings dictionary is built. An error returns at once; cffParse then
// releases what was read.
int readProgram(Reader* r, const char* wanted) {
  TTBytes in = ttBytes(r->data, r->size);
  uint32_t header[3] = {};  // major, minor, hdrSize
  // Only three header bytes are read; the seek to hdrSize skips the rest, including any bytes a
  // longer header adds.
  if (cffOffsetsRead(&in, 3, 1, header) || header[0] != 1 || header[2] < 4 || ttSeek(&in, header[2]) != 0)
    return cffDamaged("header");
  if (int rc = cffIndexRead(&in, &r->names)) return rc;
  if (int rc = cffIndexRead(&in, &r->topDicts)) return rc;
  CFFProgram* cff = r->cff;
  if (int rc = cffIndexRead(&in, &cff->strings)) return rc;
  if (int rc = cffIndexRead(&in, &cff->globalSubrs)) return rc;
  const int32_t chosen = cffNameIndexFind(r, wanted);
  // The choice falls back to 0 even when there are no names, so this also catches an empty Top
  // DICT INDEX.
  if (chosen >= r->topDicts.count) return cffDamaged("no Top DICT for the font");
  r->strings = {r->data, &cff->strings};
  RawFont* raw = r->raw;
  raw->programDict = newDict(r);
  raw->fontInfo = newDict(r);
  raw->privateDict = newDict(r);
  raw->charStrings = newDict(r);
  if (!raw->programDict || !raw->fontInfo || !raw->privateDict || !raw->charStrings) return trvGetError();
  r->refs = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  const CFFSubrLocation& top = r->topDicts.items[chosen];
  if (int rc = cffDictParse(r->doc, r->data + top.offset, top.length, true, &r->strings, &r->refs, raw->programDict,
                            raw->fontInfo))
    return rc;
  if (cff->globalSubrs.count > 0)
    if (int rc = fpDictPut(raw->programDict, fpNameIntern("Bias"), fpObjInt(cff->globalSubrs.bias))) return rc;
  // Only a DICT with ROS sets registry, so any SID from 0 up marks the font as CID-keyed.
  cff->cidKeyed = r->refs.registry >= 0;
  if (int rc = cffCharStringsRead(r)) return rc;
  const int32_t glyphs = cff->charStrings.count;
  // An absent charset reads as 0, the format's default, which is the predefined ISOAdobe charset.
  if (int rc = cffCharsetRead(r->data, r->size, r->refs.charset < 0 ? 0 : r->refs.charset, glyphs, &cff->charset))
    return rc;
  std::vector<std::string> names;
  if (int rc = buildCharStrings(r, &names)) return rc;
  if (!cff->cidKeyed) {
    // These pointers borrow the characters of names, which must stay unchanged until the encoding
    // is read.
    std::vector<const char*> byGlyph;
    for (const std::string& name : names) byGlyph.push_back(name.c_str());
    // Here too an absent offset becomes the default 0, the predefined Standard Encoding.
    if (int rc = cffEncodingRead(r->doc, r->data, r->size, r->refs.encoding < 0 ? 0 : r->refs.encoding, byGlyph.data(),
                                 glyphs, &raw->encoding, &raw->rangeEncoding))
      return rc;
    FPObj encoding = fpObjMakeArray(raw->encoding);
    if (int rc = fpDictPut(raw->programDict, fpNameIntern("Encoding"), &encoding)) return rc;
  } else {
    // A CID-keyed font has no Encoding; it needs FDSelect to give each glyph a font dictionary.
    // FDArray is read first because its count is passed to the FDSelect read.
    if (r->refs.fdArray < 0 || r->refs.fdSelect < 0) return cffDamaged("CID-keyed font without FDArray or FDSelect");
    if (int rc = readFDArray(r)) return rc;
    if (int rc = cffFDSelectRead(r->data, r->size, r->refs.fdSelect, glyphs, cff->fdCount, &cff->fdSelect)) return rc;
  }
  // Without a Private DICT the dictionary created above is still entered below, so the key
  // "Private" is there either way.
  if (r->refs.privateSize > 0)
    if (int rc = cffPrivateRead(r, r->refs.privateSize, r->refs.privateOffset, raw->privateDict, &cff->localSubrs)) return rc;
  if (int rc = putDict(raw->programDict, "Private", raw->privateDict)) return rc;
  if (int rc = putDict(raw->programDict, "CharStrings", raw->charStrings)) return rc;
  // PaintType 2 means stroked outlines; any other value, or none, counts as filled.
  raw->filled = fpDictIntOr(raw->programDict, "PaintType", 0) != 2;
  raw->uniqueId = fpDictIntOr(raw->programDict, "UniqueID", -1);
  trvClearError();
  return 0;
}

// A CFF table inside an OpenType font: its bytes.
bool openTypeCFF(const uint8_t** bytes, uint32_t* size) {
  // Anything not tagged as OpenType is taken as bare CFF, with pointer and size left alone. The 12
  // bytes are the length of an OpenType offset table.
  if (*size < 12 || cffOffset32(*bytes) != kOpenTypeTag) return true;
  TTTableEntry* tables = nullptr;
  int32_t count = 0;
  if (fpTTReadOffsetTable(*bytes, *size, &tables, &count) != 0) return false;
  bool found = false;
  for (int32_t k = 0; k < count && !found; ++k) {
    // The tag is four characters with a trailing space, compared by length.
    if (std::memcmp(tables[k].tag, "CFF ", 4) != 0) continue;
    *bytes += tables[k].offset;
    *size = tables[k].length;
    found = true;
  }
  std::free(tables);
  if (!found) cffDamaged("OpenType font without a CFF table");
  return found;
}

}  // namespace

RawFont* cffParse(FPDoc* doc, const uint8_t* bytes, uint32_t size, const char* wantedName) {
  // Kept before openTypeCFF moves bytes to the table: the raw font records the whole buffer, while
  // cff->data and all offsets start at the CFF table.
  const uint8_t* programBytes = bytes;
  const uint32_t programLength = size;
  if (!openTypeCFF(&bytes, &size)) return nullptr;
  RawFont* raw = fpRawFontCreate(kRawFontCFF, "type1c rawfont");
  auto* cff = static_cast<CFFProgram*>(trvMalloc(sizeof(CFFProgram), "type1c rawfont"));
  if (!raw || !cff) {
    fpRawFontFree(raw);
    std::free(cff);
    return nullptr;
  }
  std::memset(cff, 0, sizeof(CFFProgram));
  cff->data = bytes;
  cff->size = size;
  // From here on the failure path hands over only raw, so the record has to be attached before
  // reading starts.
  raw->cff = cff;
  raw->programBytes = programBytes;
  raw->programLength = programLength;
  Reader reader = {doc, bytes, size, {}, {}, {}, raw, cff, {}};
  const int rc = readProgram(&reader, wantedName);
  freeReader(&reader);
  if (rc != 0) {
    fpRawFontFree(raw);
    return nullptr;
  }
  // cidKeyed is known only after the Top DICT is parsed, so the font is created as plain CFF and
  // its kind changed here.
  if (cff->cidKeyed) raw->kind = kRawFontCIDCFF;
  return raw;
}

// The bytes are loaded on the document's main chain and are not released here, since the raw font
// goes on pointing into them.
RawFont* fpFontLoadType1C(FPDoc* doc, FPStream* fontFile, const char* wantedName) {
  uint32_t size = 0;
  uint8_t* bytes = fpFontStreamLoad(fontFile, doc->mainChain, &size);
  return bytes ? cffParse(doc, bytes, size, wantedName) : nullptr;
}

int cffFontDictLoad(FPDoc* doc, RawFont* raw, int32_t fd) {
  CFFProgram* cff = raw->cff;
  if (!cff || fd < 0 || fd >= cff->fdCount) return trvSetError(kErrOutOfRange, "No font dictionary %d", fd);
  CFFFontDictRef* ref = &cff->fdArray[fd];
  // privateDict is set only at the very end, so a non-null value means the entry was read
  // completely.
  if (ref->privateDict) return 0;
  if (ref->failed) return cffDamaged("font dictionary");
  // Built only to serve cffPrivateRead. Its names and topDicts stay empty, so there is nothing for
  // freeReader to release.
  Reader reader = {doc, cff->data, cff->size, {cff->data, &cff->strings}, {}, {}, raw, cff, {}};
  CFFDictRefs refs = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  FPDict* fontDict = fpDictCreate(doc);
  FPDict* fontInfo = fpDictCreate(doc);
  FPDict* privateDict = fpDictCreate(doc);
  int rc = fontDict && fontInfo && privateDict ? 0 : trvGetError();
  // An FDArray entry is parsed as a Top DICT because, like one, it gives the size and offset of
  // its Private DICT.
  if (rc == 0) rc = cffDictParse(doc, cff->data + ref->offset, ref->length, true, &reader.strings, &refs, fontDict, fontInfo);
  if (rc == 0 && refs.privateSize > 0) rc = cffPrivateRead(&reader, refs.privateSize, refs.privateOffset, privateDict, &ref->localSubrs);
  if (rc == 0) rc = putDict(fontDict, "Private", privateDict);
  if (rc != 0) {
    // The mark makes later calls fail at once instead of parsing the same bytes again. Local
    // subroutines already read stay in the entry until cffProgramFree.
    ref->failed = 1;
    return rc;
  }
  ref->fontDict = fontDict;
  ref->privateDict = privateDict;
  return 0;
}

int32_t cffGlyphOfCID(const CFFProgram* cff, int32_t cid) {
  // Glyph 0 is CID 0 whatever the charset says, matching the "0" entry in CharStrings. Other CIDs
  // take a linear search, and the lowest matching glyph wins.
  if (cid == 0) return 0;
  for (int32_t g = 1; g < cff->charStrings.count; ++g)
    if (cff->charset[g] == cid) return g;
  return -1;
}
