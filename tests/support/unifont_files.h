#pragma once
// Fallback font files for tests: generated from unifont.hex bitmaps by the
// build's own generator, or hand-made with the faults a reader must refuse.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/base/engine_settings.h"
#include "core/base/error_status.h"
#include "core/objects/document_raii.h"
#include "fonts/raster/unifont.h"
#include "support/test_paths.h"

namespace folvo::test {

// The text of a glyph procedure; empty for null.
inline std::string procedureText(const FPSTRING* procedure) {
  return procedure ? std::string(reinterpret_cast<const char*>(procedure->bytes), procedure->length) : std::string();
}

// A hand-made file: header, glyph records, cross-reference lines (in the
// given order), header dictionary and trailer, each replaceable.
struct HandMade {
  std::string header = "UniFont Format File and the rest of the line\n";
  std::vector<std::pair<int, std::string>> glyphs = {{0x42, "0 0 10 10 re f"}, {0x41, "1 1 5 5 re f"}};
  std::string dict = "<< /FontMatrix [0.001 0 0 0.001 0 0] >>\n";
  std::string badXrefLine;   // replaces the first cross-reference line when set
  int xrefCountExtra = 0;    // entries promised beyond those written
  std::string trailer;       // the last 8 bytes when set
  bool trailerAsEntry = false;  // the trailer also reads as one more entry line
  std::string text() const {
    std::string out = header;
    std::vector<std::pair<int, std::size_t>> offsets;
    for (const auto& [code, proc] : glyphs) {
      offsets.emplace_back(code, out.size());
      char line[64];
      std::snprintf(line, sizeof line, "g%X %zX\n", code, proc.size());
      out += line + proc;
    }
    const std::size_t xref = out.size();
    char line[64];
    std::snprintf(line, sizeof line, "Offsets:%zX\n", offsets.size() + xrefCountExtra);
    out += line;
    for (std::size_t k = 0; k < offsets.size(); ++k) {
      std::snprintf(line, sizeof line, "%X %zX\n", offsets[k].first, offsets[k].second);
      out += k == 0 && !badXrefLine.empty() ? badXrefLine : std::string(line);
    }
    out += dict;
    std::snprintf(line, sizeof line, trailerAsEntry ? "%5zX 1\n" : "\n   %4zX", xref);
    return out + (trailer.empty() ? std::string(line) : trailer);
  }
};

// A started engine and a scratch folder for fallback font files, made by the
// generator from unifont.hex bitmaps or by hand.
class UniFontTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(engine_.code(), 0);
    scratch_ = scratchDir("unifont");
  }
  void TearDown() override {
    fpFontFreeUniFont();
    std::filesystem::remove_all(scratch_);
  }
  // Opens the file at `path` as the engine's fallback font.
  RawFont* open(const std::filesystem::path& path) {
    fpSetUniFontPath(path.c_str());
    folvo::DocPtr doc(fpDocAllocate());
    trvClearError();
    return fpFontOpenUniFont(doc.get());
  }
  std::filesystem::path generate(const std::map<int, std::string>& bitmaps) {
    std::ofstream hex(scratch_ / "in.hex");
    for (const auto& [code, bitmap] : bitmaps) {
      char label[16];
      std::snprintf(label, sizeof label, "%04X:", code);
      hex << label << bitmap << "\n";
    }
    hex.close();
    return generateFrom(scratch_ / "in.hex");
  }
  std::filesystem::path generateFrom(const std::filesystem::path& hex) {
    std::filesystem::path out = scratch_ / "unifont.ufnt";
    std::string command = "python3 '" + (sourceDir() / "scripts/gen-unifont.py").string() + "' '" + hex.string() +
                          "' '" + out.string() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
    return out;
  }
  std::filesystem::path scratch_;

 private:
  folvo::EngineScope engine_;
};

}  // namespace folvo::test
