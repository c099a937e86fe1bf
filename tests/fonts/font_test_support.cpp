/*
 * Turns a hand-made PDF into loaded engine objects for font tests and runs CMap text against the
 * same document. useFile has to come first: it writes the file, makes it the document's feed and
 * loads its objects, after which dictOf and loadFont find them by number. CMaps that runCMap makes
 * collect in owned_ until TearDown, which also removes the scratch folder that useFile and
 * cmapFolder share.
 */
#include "font_test_support.h"

#include <system_error>

#include "core/base/engine_settings.h"
#include "core/filters/feed.h"
#include "core/objects/object_table.h"
#include "fonts/cmap/cmap_load_internal.h"
#include "fonts/font/font.h"
#include "support/file_io.h"
#include "support/test_paths.h"

namespace folvo::test {

std::filesystem::path sourceCMapDir() { return sourceDir() / "data" / "cmaps"; }

// A null string gives an empty result; each code is narrowed to 16 bits.
std::u16string unitsOf(const FPCharString* codes) {
  std::u16string units;
  for (int32_t i = 0; codes && i < codes->count; ++i) units += static_cast<char16_t>(codes->entries[i].code);
  return units;
}

void FontTest::TearDown() {
  for (CMap* cmap : owned_) fpCMapFree(cmap);
  fpCMapFree(fpCMapTakeCurrent());
  if (!dir_.empty()) std::filesystem::remove_all(dir_);
}

void FontTest::useFile(const PdfBuilder& builder) {
  text_ = builder.build();
  if (dir_.empty()) dir_ = scratchDir("fonts");
  std::string path = (dir_ / "file.pdf").string();
  writeFile(path, text_);
  fpFeedFree(doc->fileFeed);
  FPFeed* feed = fpFileFeedCreate(path.c_str(), 0, -1);
  ASSERT_NE(feed, nullptr);
  fpDocSetFileFeed(doc, feed);
  for (std::size_t at = text_.find(" 0 obj\n"); at != std::string::npos; at = text_.find(" 0 obj\n", at + 1)) {
    // For "10 0 obj" the match is the space after 10; stepping back to the line start yields both
    // the number text "10" and the byte offset to load from. On the first line rfind gives npos,
    // and adding 1 wraps to 0.
    std::size_t start = text_.rfind('\n', at) + 1;
    int number = std::stoi(text_.substr(start, at - start));
    ASSERT_NE(fpDocLoadObjAt(doc, fpObjKeyMake(number, 0), doc->mainChain, static_cast<long>(start)), nullptr)
        << "object " << number << ": " << trvGetErrorMsg();
  }
}

FPDict* FontTest::dictOf(int number) {
  FPObj* object = fpDocGetObj(doc, fpObjKeyMake(number, 0));
  if (!object) return nullptr;
  if (object->type == kObjFile) return object->v.stream->dict;
  return object->type == kObjDict ? object->v.dict : nullptr;
}

FPFont* FontTest::loadFont(int number) {
  FPDict* dict = dictOf(number);
  if (!dict) return nullptr;
  // Drops an older error, so after a null result the message belongs to this load.
  trvClearError();
  return fpFontLoad(doc, dict);
}

CMap* FontTest::runCMap(const std::string& text, int* code) {
  TextFile file(doc, text);
  trvClearError();
  CMap* cmap = fpCMapReadStream(doc, file.stream());
  if (code) *code = cmap ? 0 : trvGetError();
  if (cmap) owned_.push_back(cmap);
  return cmap;
}

CMap* FontTest::toUnicode(const std::string& blocks, int* code) {
  return runCMap("/CIDInit /ProcSet findresource begin 12 dict begin begincmap\n"
                 "1 begincodespacerange <0000> <FFFF> endcodespacerange\n" +
                     blocks + "\nendcmap CMapName currentdict /CMap defineresource pop end end",
                 code);
}

std::filesystem::path FontTest::cmapFolder(const std::vector<std::pair<std::string, std::string>>& files) {
  if (dir_.empty()) dir_ = scratchDir("fonts");
  std::filesystem::path folder = dir_ / "cmaps";
  std::filesystem::create_directories(folder);
  for (const auto& [name, text] : files) writeFile(folder / name, text);
  fpSetCMapDir(folder.string().c_str());
  return folder;
}

}  // namespace folvo::test
