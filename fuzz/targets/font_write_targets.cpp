// Font writers over arbitrary programs: the TrueType subset of a program,
// read back by our TrueType reader and checked with FreeType; and the
// Type 1 font written from a CFF program.
#include <cstdlib>
#include <string>
#include <vector>

#include "core/base/buffer.h"
#include "core/base/error_status.h"
#include "core/base/file_utils.h"
#include "core/objects/dict.h"
#include "core/objects/dict_find.h"
#include "core/objects/document_raii.h"
#include "core/objects/name.h"
#include "core/objects/object_make.h"
#include "doc/fonts/type1_write.h"
#include "fonts/cff/cff_reader.h"
#include "fonts/font/font_file.h"
#include "fonts/font/raw_font.h"
#include "fonts/sfnt/tt_reader.h"
#include "fonts/sfnt/tt_subset.h"
#include "fuzz_input.h"
#include "fuzz_targets.h"

using folvo::fuzz::InputBytes;

namespace {

// The characters a subset of the target holds at most.
constexpr int kMaxChars = 16;

// A temporary file removed with the scope.
struct TempFile {
  TempFile() {
    made = trvTempName(path, sizeof path) == 0;
  }
  ~TempFile() {
    if (made) trvRemove(path);
  }
  char path[4096] = {};
  bool made = false;
};

// The subset file read back: our reader must take what our writer wrote,
// with the glyph count of the work copy.
void readBack(FPDoc* doc, RawFont* source, RawFont* copy, const char* path, const std::vector<SubsetUse>& uses) {
  uint32_t size = 0;
  uint8_t* bytes = fpFontFileLoad(path, nullptr, &size);
  if (!bytes) folvo::fuzz::checkFailed("the subset file must be readable");
  RawFont* reread = fpTTLoadProgramBytes(doc, bytes, size, nullptr);
  if (!reread) folvo::fuzz::checkFailed("our TrueType reader must read the subset it wrote");
  if (reread->tt.glyphCount != copy->tt.glyphCount) folvo::fuzz::checkFailed("the subset's glyph count must hold");
  trvClearError();
  ttSubsetCheck(source, copy, bytes, size, uses.data(), static_cast<int32_t>(uses.size()));
  fpRawFontFree(reread);
  std::free(bytes);
}

}  // namespace

// Input: a count of characters (low 4 bits, plus 1), each as two bytes,
// then the TrueType program.
int fuzzTrueTypeSubset(const uint8_t* data, size_t size) {
  if (!folvo::fuzz::engineReady()) return 0;
  folvo::DocPtr doc(fpDocAllocate());
  if (!doc) return 0;
  InputBytes in(data, size);
  const int count = (in.byte() & 0x0F) + 1;
  std::vector<uint16_t> chars;
  for (int k = 0; k < count && count <= kMaxChars; ++k) chars.push_back(in.word());
  trvClearError();
  RawFont* raw = fpTTLoadProgramBytes(doc.get(), in.rest(), static_cast<uint32_t>(in.restSize()), nullptr);
  if (!raw) return 0;
  TempFile file;
  uint32_t largest = 0;
  RawFont* copy = file.made ? fpFontLoadSubSetRf(raw, nullptr, chars.data(), count, file.path, &largest) : nullptr;
  if (copy) {
    std::vector<SubsetUse> uses;
    for (uint16_t ch : chars) uses.push_back({ch, ttSubsetCharGlyph(raw, nullptr, ch)});
    readBack(doc.get(), raw, copy, file.path, uses);
  }
  fpFontFreeSubSetRf(copy);
  fpRawFontFree(raw);
  return 0;
}

// Input: the length of the font's name (a byte), its bytes, then the CFF
// program.
int fuzzType1Writer(const uint8_t* data, size_t size) {
  if (!folvo::fuzz::engineReady()) return 0;
  folvo::DocPtr doc(fpDocAllocate());
  if (!doc) return 0;
  InputBytes in(data, size);
  std::string name;
  for (size_t n = in.byte(); n > 0 && in.restSize() > 0; --n) name += static_cast<char>(in.byte());
  FPDict* dict = fpDictCreate(doc.get());
  FPName* baseFont = fpNameIntern(name.c_str());
  if (!dict || !baseFont) return 0;
  const FPObj value = fpObjMakeName(baseFont);
  if (fpDictPutKey(dict, "BaseFont", &value) != 0) return 0;
  FPFont font = {};
  font.dict = dict;
  trvClearError();
  RawFont* raw = cffParse(doc.get(), in.rest(), static_cast<uint32_t>(in.restSize()), nullptr);
  if (!raw) return 0;
  TRVBuffer* out = trvBufferCreate();
  if (out) out = fpFontWriteType1(doc.get(), &font, raw, out);
  trvBufferFree(out);
  fpRawFontFree(raw);
  return 0;
}
