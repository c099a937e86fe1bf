// Sub-commands that write font programs: subset, t1 and t42. Each file is
// written beside its target and appears only when complete.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "core/base/atomic_file.h"
#include "core/base/buffer.h"
#include "core/base/error_status.h"
#include "core/base/file_utils.h"
#include "core/objects/dict_find.h"
#include "core/objects/document_raii.h"
#include "core/objects/object_table.h"
#include "core/text/utf8_codec.h"
#include "doc/fonts/type1_write.h"
#include "doc/fonts/type42_write.h"
#include "fonts/font/font.h"
#include "fonts/font/font_raw.h"
#include "fonts/sfnt/tt_reader.h"
#include "fonts/sfnt/tt_subset.h"
#include "fvprobe/commands.h"
#include "fvprobe/document_args.h"

namespace {

// The distinct characters of UTF-8 `text`, in order; false for one beyond
// 16 bits or more than a subset holds.
bool subsetChars(const char* text, std::vector<uint16_t>* chars) {
  // The decoder moves text on past each character it reads, which is what brings the loop to its
  // end.
  while (*text) {
    char16_t units[2];
    const std::size_t count = utf8DecodeNext(text, units);
    // A character above U+FFFF takes two UTF-16 units, so a count of 2 refuses the text: the
    // subset's characters are single 16-bit values.
    if (count != 1) return count == 0;
    // Only the first of equal characters is kept, so "abca" gives a, b, c.
    if (std::find(chars->begin(), chars->end(), units[0]) == chars->end()) chars->push_back(units[0]);
  }
  // The limit is applied to the distinct characters, so a long text that repeats a few of them
  // still passes.
  return !chars->empty() && chars->size() <= static_cast<std::size_t>(kSubsetMaxChars);
}

// The subset written to a new temporary file in OUT's folder, put in place once checked.
int writeSubset(RawFont* raw, const std::vector<uint16_t>& chars, const char* out) {
  // The temporary file goes beside its target because a rename puts a file in place in one step
  // only within one file system. A bare file name has no parent path and stands for the current
  // folder.
  std::filesystem::path folder = std::filesystem::path(out).parent_path();
  char temp[4096];
  const int fd = trvTempFileIn(folder.empty() ? "." : folder.c_str(), temp, sizeof temp);
  if (fd < 0) return probeFail(out);
  // Made private; the font file is for anyone the user's files are for.
  const mode_t mask = umask(0);
  // The mask can be read only by setting it, so it is put back at once. With a mask of 022 the
  // file gets 0666 without those bits, which is 0644.
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  // From here on the file is reached by its name: the subset is written to it and read back from
  // it.
  close(fd);
  uint32_t largest = 0;
  RawFont* copy = fpFontLoadSubSetRf(raw, nullptr, chars.data(), static_cast<int32_t>(chars.size()), temp, &largest);
  uint32_t size = 0;
  // The check works on the bytes read back from the file, so it judges what was really written and
  // not only the copy in memory.
  uint8_t* bytes = copy ? fpFontFileLoad(temp, nullptr, &size) : nullptr;
  std::vector<SubsetUse> uses;
  // Pairs each character with its glyph in the source font, so that the check can hold the subset
  // against the original.
  for (uint16_t ch : chars) uses.push_back({ch, ttSubsetCharGlyph(raw, nullptr, ch)});
  int rc = bytes ? ttSubsetCheck(raw, copy, bytes, size, uses.data(), static_cast<int32_t>(uses.size())) : trvGetError();
  // Reached only after the check passed, so a subset that fails it never replaces a file already
  // at OUT.
  if (rc == 0 && trvRename(out, temp) != 0) rc = trvSetError(kErrCreateFailed, "Cannot create file '%s'", out);
  if (rc == 0) {
    std::printf("glyphs=%d largest=%u bytes=%u\n", copy->tt.glyphCount, largest, size);
    // The code table is indexed by the character itself and gives the glyph number in the new
    // font.
    for (uint16_t ch : chars) std::printf("U+%04X %u\n", ch, copy->tt.codeTable[ch]);
  }
  std::free(bytes);
  fpFontFreeSubSetRf(copy);
  // On failure the temporary file is removed, so no half-made font stays in the folder.
  if (rc != 0) {
    trvRemove(temp);
    return probeFail(out);
  }
  return 0;
}

bool parseNumber(const char* text, long* number) {
  // The whole text must be the number: from_chars stops at the first character it cannot use, so
  // "12x" leaves ptr at the x and is refused. Empty text and a number too large for long fail
  // through ec.
  auto parsed = std::from_chars(text, text + std::strlen(text), *number);
  return parsed.ec == std::errc() && !*parsed.ptr;
}

// The font dictionary object FONTNUM loaded with its embedded program.
FPFont* loadFont(FPDoc* doc, const char* text, RawFont** raw) {
  long number = -1;
  // A key of 0 stands for no object, so text that is no number ends in the same error as a number
  // that names no dictionary.
  const FPObjKey key = parseNumber(text, &number) ? keyOfNumber(doc, number) : 0;
  FPObj* object = key ? fpDocGetObj(doc, key) : nullptr;
  if (!object || object->type != kObjDict) {
    trvSetError(kErrDoesNotExist, "Object %s is no font dictionary", text);
    return nullptr;
  }
  FPFont* font = fpFontLoad(doc, object->v.dict);
  *raw = font ? fpFontLoadRawFont(font, nullptr) : nullptr;
  // Without a program from the loader, the raw font the font itself already holds is taken, if
  // there is one.
  if (font && !*raw) *raw = font->rawFont;
  // A more exact error set by the loader is kept; this one fills in only when none was given.
  if (font && !*raw && !trvGetError()) trvSetError(kErrDoesNotExist, "Font %s has no embedded program", text);
  // The caller tests the font alone, so it is returned only together with a program; on null the
  // error status says why.
  return *raw ? font : nullptr;
}

int writeBuffer(const TRVBuffer* buffer, const char* out) {
  // The bytes go to the atomic file's own stream, and OUT takes them only at the commit.
  TRVAtomicFile* file = trvAtomicFileOpen(out);
  if (!file) return probeFail(out);
  std::fwrite(buffer->data, 1, buffer->length, file->stream);
  if (trvAtomicFileCommit(file) != 0) return probeFail(out);
  std::printf("bytes=%zu\n", buffer->length);
  return 0;
}

// t1 and t42: FILE FONTNUM OUT [--password P].
int writeFontProgram(int argc, char** argv, bool type42) {
  DocArgs args;
  if (!parseDocArgs(argc, argv, &args) || args.rest.size() != 2) return probeUsage();
  ProbeDocument doc(args);
  if (doc.failed()) return doc.failed();
  RawFont* raw = nullptr;
  FPFont* font = loadFont(doc.get(), args.rest[0], &raw);
  if (!font) return probeFail(args.rest[0]);
  TRVBuffer* buffer = trvBufferCreate();
  // The writer returns the buffer to go on with, or null when it fails, so the pointer is replaced
  // by its result. A buffer that could not be created skips both writers and meets the same test
  // below.
  if (buffer && type42) buffer = fpFontWriteType42(font, fpDictFindDict(font->dict, "FontDescriptor"), raw, buffer);
  else if (buffer) buffer = fpFontWriteType1(doc.get(), font, raw, buffer);
  if (!buffer) return probeFail(args.rest[0]);
  const int rc = writeBuffer(buffer, args.rest[1]);
  trvBufferFree(buffer);
  return rc;
}

}  // namespace

// The arguments are the font file, OUT and the characters, in that order. The characters are
// checked first, before the engine is started or a file is read.
int probeSubset(int argc, char** argv) {
  std::vector<uint16_t> chars;
  if (argc != 3) return probeUsage();
  if (!subsetChars(argv[2], &chars)) {
    trvSetError(kErrOutOfRange, "CHARS must hold 1 to %d characters below U+10000", kSubsetMaxChars);
    return probeFail(argv[2]);
  }
  ProbeEngine engine;
  if (engine.code()) return probeFail("engine");
  // An empty document: loading the bytes needs its memory chain, and the TrueType reader takes a
  // document. It must outlive raw, which is freed before the function returns.
  folvo::DocPtr doc(fpDocAllocate());
  if (!doc) return probeFail("document");
  uint32_t size = 0;
  uint8_t* bytes = fpFontFileLoad(argv[0], doc->mainChain, &size);
  RawFont* raw = bytes ? fpTTLoadProgramBytes(doc.get(), bytes, size, nullptr) : nullptr;
  if (!raw) return probeFail(argv[0]);
  const int rc = writeSubset(raw, chars, argv[1]);
  fpRawFontFree(raw);
  return rc;
}

int probeType1(int argc, char** argv) { return writeFontProgram(argc, argv, false); }

int probeType42(int argc, char** argv) { return writeFontProgram(argc, argv, true); }
