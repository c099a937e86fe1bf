#pragma once
// Font tests: a started engine and a document whose objects come from a
// hand-made PDF (every object loaded up front, so references resolve before
// documents open by their cross-reference), CMap text run as CMaps run, and
// the CMap folder that the build assembles.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/objects/char_string.h"
#include "fonts/cmap/cmap.h"
#include "fonts/font/font_record.h"
#include "support/interp_helpers.h"
#include "support/pdf_builder.h"
#include "support/test_paths.h"

namespace folvo::test {

// The CMaps the repository keeps (data/cmaps).
std::filesystem::path sourceCMapDir();

// The Unicode values of a code string, one per entry.
std::u16string unitsOf(const FPCharString* codes);

class FontTest : public InterpTest {
 protected:
  void TearDown() override;

  // Makes the builder's text the document's file and loads every object.
  void useFile(const PdfBuilder& builder);

  // The dictionary of object `number` (a stream's dictionary for a stream).
  FPDict* dictOf(int number);

  // Loads object `number` as a font; null with the loader's error.
  FPFont* loadFont(int number);

  // Runs CMap `text` as a ToUnicode stream runs; the CMap it made (owned by
  // the test, freed at tear-down), or null with the run's code in `*code`.
  CMap* runCMap(const std::string& text, int* code = nullptr);

  // The first value that `cmap` gives `code`; -1 when it maps none.
  static int valueOf(CMap* cmap, int code) {
    char16_t values[kCMapMaxValues];
    return fpCMapLookup(cmap, values, kCMapMaxValues, code) > 0 ? values[0] : -1;
  }

  // A CMap holding one codespace range 0000-FFFF and the given block text.
  CMap* toUnicode(const std::string& blocks, int* code = nullptr);

  // A scratch folder made the engine's CMap folder, with `files` written
  // into it (name, text).
  std::filesystem::path cmapFolder(const std::vector<std::pair<std::string, std::string>>& files);

  std::vector<CMap*> owned_;
  std::filesystem::path dir_;
  std::string text_;
};

}  // namespace folvo::test
