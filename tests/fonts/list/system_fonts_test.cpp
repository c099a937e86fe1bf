// The installed fonts: the list fontconfig gives (with the full
// names fc-list reads), one folder's files instead when a folder is set,
// the per-document records it keeps, and the fallback system font.
#include "fonts/list/system_fonts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/base/engine_settings.h"
#include "core/base/error_status.h"
#include "core/base/work_counter.h"
#include "core/objects/dict.h"
#include "core/objects/document_raii.h"
#include "core/objects/document_record.h"
#include "core/objects/object_table.h"
#include "core/text/text_utils.h"
#include "doc/model/document_raii.h"
#include "fonts/font/font.h"
#include "fonts/list/fallback_system_font.h"
#include "support/file_io.h"
#include "support/pdf_builder.h"
#include "support/shell.h"
#include "support/test_paths.h"

using namespace folvo::test;

namespace {

const char* const kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const kLiberationMono = "/usr/share/fonts/truetype/liberation2/LiberationMono-Regular.ttf";

// The list is the engine's: each test starts and ends without one.
class SystemFonts : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(engine_.code(), 0);
    ASSERT_TRUE(std::filesystem::exists(kDejaVuSans) && std::filesystem::exists(kLiberationMono))
        << "run scripts/install-deps.sh";
    fpSystemFontListFree();
    dir_ = scratchDir("systemfonts");
  }
  void TearDown() override {
    fpSystemFontListFree();
    fpSetFontPath(nullptr);
    trvClearError();
    std::filesystem::remove_all(dir_);
  }
  std::vector<std::pair<std::string, std::string>> entries(const char* folder) {
    int32_t count = 0;
    FontList* list = fpGetSystemFontList(nullptr, folder, &count);
    std::vector<std::pair<std::string, std::string>> out;
    for (int32_t k = 0; list && k < count; ++k) out.emplace_back(list[k].name, list[k].path);
    return out;
  }

  folvo::EngineScope engine_;
  std::filesystem::path dir_;
};

// fc-list's full names by file: "path: :fullname=A,B" lines.
std::map<std::string, std::set<std::string>> fcFullNames() {
  CommandResult result = runCommand("fc-list : file fullname");
  std::map<std::string, std::set<std::string>> names;
  std::istringstream lines(result.output);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t colon = line.find(": :fullname=");
    if (colon == std::string::npos) continue;
    std::istringstream full(line.substr(colon + 12));
    for (std::string name; std::getline(full, name, ',');) names[line.substr(0, colon)].insert(name);
  }
  return names;
}

// fc-list's format of each file ("TrueType", "CFF", "Type 1", ...).
std::map<std::string, std::string> fcFormats() {
  std::map<std::string, std::string> formats;
  std::istringstream lines(runCommand("fc-list : file fontformat").output);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t colon = line.find(": :fontformat=");
    if (colon != std::string::npos) formats[line.substr(0, colon)] = line.substr(colon + 14);
  }
  return formats;
}

TEST_F(SystemFonts, TheInstalledListHoldsTheFilesFontconfigListsWithTheirFullNames) {
  if (!programAvailable("fc-list")) GTEST_SKIP() << "no fc-list";
  int32_t count = 0;
  const FontList* installed = fpGetSystemFontList(nullptr, nullptr, &count);
  ASSERT_NE(installed, nullptr) << trvGetErrorMsg();
  const auto fcNames = fcFullNames();
  const auto formats = fcFormats();
  const std::map<uint8_t, std::pair<const char*, std::set<std::string>>> kFormats = {
      {kInstalledTrueType, {"TrueType", {".ttf"}}},
      {kInstalledCFF, {"CFF", {".otf"}}},
      {kInstalledType1, {"Type 1", {".pfb", ".pfa", ".t1"}}}};
  std::set<std::string> paths;
  std::map<std::string, uint8_t> formatOf;
  std::map<std::string, std::vector<uint8_t>> namesake;
  for (int32_t k = 0; k < count; ++k) {
    const std::string name = installed[k].name, path = installed[k].path;
    ASSERT_TRUE(kFormats.count(installed[k].format)) << path;
    const auto& [fcFormat, extensions] = kFormats.at(installed[k].format);
    std::string extension = std::filesystem::path(path).extension().string();
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_TRUE(extensions.count(extension)) << path;
    EXPECT_EQ(formats.count(path) ? formats.at(path) : "", fcFormat) << path;
    EXPECT_TRUE(paths.insert(path).second) << path << " listed twice";
    namesake[name].push_back(installed[k].format);
    auto known = fcNames.find(path);
    ASSERT_NE(known, fcNames.end()) << path << " is not a file fontconfig lists";
    EXPECT_TRUE(known->second.count(name)) << path << ": " << name;
    formatOf[name] = installed[k].format;
  }
  // A name is listed once, unless all its files are TrueType files (those
  // all stay; a CFF or Type 1 file of the name gives way to them).
  for (const auto& [name, kinds] : namesake) {
    if (kinds.size() > 1) {
      EXPECT_EQ(std::count(kinds.begin(), kinds.end(), kInstalledTrueType), static_cast<long>(kinds.size())) << name;
    }
  }
  EXPECT_TRUE(paths.count(kDejaVuSans));
  EXPECT_EQ(formatOf.count("DejaVu Sans") ? formatOf.at("DejaVu Sans") : 255, kInstalledTrueType);
  // Every DejaVu and Liberation file that fontconfig lists is there.
  for (const auto& [path, fullNames] : fcNames) {
    const bool installedByUs =
        path.find("/dejavu/") != std::string::npos || path.find("/liberation") != std::string::npos;
    if (installedByUs && path.find(".ttf") != std::string::npos) {
      EXPECT_TRUE(paths.count(path)) << path;
    }
  }
  // URW's fonts come both as OpenType of CFF outlines and as Type 1, under
  // other full names: each is listed.
  if (std::filesystem::exists("/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf")) {
    EXPECT_EQ(formatOf.count("NimbusSans-Regular") ? formatOf.at("NimbusSans-Regular") : 255, kInstalledCFF);
    EXPECT_EQ(formatOf.count("Nimbus Sans Regular") ? formatOf.at("Nimbus Sans Regular") : 255, kInstalledType1);
  }
  for (int32_t k = 1; k < count; ++k)
    EXPECT_LE(trvStricmp(installed[k - 1].name, installed[k].name), 0) << installed[k].name;
}

// The list comes from fontconfig's cache: building it reads no font file.
TEST_F(SystemFonts, TheInstalledListOpensNoFontFile) {
  const uint64_t before = trvWorkDone();
  ASSERT_FALSE(entries(nullptr).empty()) << trvGetErrorMsg();
  EXPECT_EQ(trvWorkDone() - before, 0u);
}

TEST_F(SystemFonts, AFolderListsItsTrueTypeFilesThatHaveAFullName) {
  std::filesystem::copy_file(kDejaVuSans, dir_ / "sans.ttf");
  std::filesystem::copy_file(kLiberationMono, dir_ / "MONO.TTF");
  writeFile(dir_ / "broken.ttf", "not a font at all");
  writeFile(dir_ / "notes.txt", "not listed");
  const std::string folder = dir_.string();
  const std::vector<std::pair<std::string, std::string>> expected = {{"DejaVu Sans", folder + "/sans.ttf"},
                                                                     {"Liberation Mono", folder + "/MONO.TTF"}};
  EXPECT_EQ(entries(folder.c_str()), expected);
  // Built once: another folder asked for later gets the same list.
  EXPECT_EQ(entries("/nowhere"), expected);
  // The engine's folder setting serves when none is given.
  fpSystemFontListFree();
  ASSERT_EQ(fpSetFontPath(folder.c_str()), 0);
  EXPECT_EQ(entries(nullptr), expected);
}

TEST_F(SystemFonts, AFolderThatCannotBeListedGivesNoListAndIsTriedAgain) {
  int32_t count = 3;
  EXPECT_EQ(fpGetSystemFontList(nullptr, (dir_ / "missing").c_str(), &count), nullptr);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(trvGetError(), kErrOpenFailed);
  EXPECT_EQ(fpSystemFontListPeek(&count), nullptr);
  std::filesystem::copy_file(kDejaVuSans, dir_ / "sans.ttf");
  EXPECT_EQ(entries(dir_.c_str()).size(), 1u);
  EXPECT_NE(fpSystemFontListPeek(&count), nullptr);
  EXPECT_EQ(count, 1);
}

// Entries keep the dictionaries and records made for each document; a
// document's close forgets its own only.
TEST_F(SystemFonts, AResetForgetsOnlyTheFontsOfItsDocument) {
  std::filesystem::copy_file(kDejaVuSans, dir_ / "sans.ttf");
  std::filesystem::copy_file(kLiberationMono, dir_ / "mono.ttf");
  int32_t count = 0;
  FontList* list = fpGetSystemFontList(nullptr, dir_.c_str(), &count);
  ASSERT_EQ(count, 2);
  folvo::DocPtr first(fpDocAllocate()), second(fpDocAllocate());
  ASSERT_TRUE(first && second);
  list[0].fontDict = fpDictCreate(first.get());
  list[1].fontDict = fpDictCreate(second.get());
  fpSystemFontListReset(first.get());
  EXPECT_EQ(list[0].fontDict, nullptr);
  EXPECT_NE(list[1].fontDict, nullptr);
  fpSystemFontListReset(second.get());
  EXPECT_EQ(list[1].fontDict, nullptr);
}

class FallbackSystemFont : public SystemFonts {
 protected:
  void SetUp() override {
    SystemFonts::SetUp();
    PdfBuilder pdf;
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>")
        .object(2, "<< /Type /Pages /Kids [] /Count 0 >>")
        .object(10, "<< /Type /Font /Subtype /Type1 /BaseFont /Unknown-One >>")
        .object(11, "<< /Type /Font /Subtype /Type1 /BaseFont /Unknown-Two >>")
        .trailer("/Root 1 0 R");
    pdf.write(dir_ / "doc.pdf");
    std::filesystem::create_directories(dir_ / "fonts");
    std::filesystem::copy_file(kLiberationMono, dir_ / "fonts" / "mono.ttf");
    doc_.reset(fpDocOpen((dir_ / "doc.pdf").c_str()));
    ASSERT_NE(doc_, nullptr) << trvGetErrorMsg();
    ASSERT_EQ(fpSetFontPath((dir_ / "fonts").c_str()), 0);
  }
  void TearDown() override {
    doc_.reset();
    SystemFonts::TearDown();
  }
  FPFont* font(int number) {
    FPObj* object = fpDocGetObj(doc_.get(), fpObjKeyMake(number, 0));
    return object ? fpFontLoad(doc_.get(), object->v.dict) : nullptr;
  }
  folvo::OpenDocPtr doc_;
};

TEST_F(FallbackSystemFont, NoInstalledFontOfEightMegabytesNoFallback) {
  FPFont* one = font(10);
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(fpFontFallbackSystemFont(doc_.get(), one), nullptr);
  EXPECT_EQ(doc_->fallbackSystemFont, nullptr);
}

// A font file of 8 MiB or more (here DejaVu Sans with bytes after its
// tables, which readers do not look at) becomes the document's fallback,
// shared by every font that asks.
TEST_F(FallbackSystemFont, TheLargestInstalledFontServesEveryFontWithoutProgram) {
  const std::string big = dir_ / "fonts" / "big.ttf";
  writeFile(big, readFile(kDejaVuSans) + std::string(kFallbackSystemFontMinSize, '\0'));
  FPFont* one = font(10);
  FPFont* two = font(11);
  ASSERT_TRUE(one && two);
  RawFont* raw = fpFontFallbackSystemFont(doc_.get(), one);
  ASSERT_NE(raw, nullptr) << trvGetErrorMsg();
  EXPECT_EQ(raw->kind, kRawFontTrueType);
  EXPECT_EQ(std::string(doc_->fallbackSystemPath), big);
  EXPECT_EQ(one->substitutePath, doc_->fallbackSystemPath);
  EXPECT_EQ(fpFontFallbackSystemFont(doc_.get(), two), raw);
  EXPECT_EQ(two->substitutePath, doc_->fallbackSystemPath);
}

}  // namespace
