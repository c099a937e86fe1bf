/*
 * Builds the font program by running a Python script that writes into the caller's directory, and
 * separately the dictionary text that refers to such a program by object number.
 */
#include "support/mac_roman_font.h"

#include "support/file_io.h"
#include "support/shell.h"
#include "support/test_paths.h"

namespace folvo::test {

std::string macRomanTrueType(const std::filesystem::path& dir, bool symbolMap) {
  const std::filesystem::path out = dir / (symbolMap ? "mac-roman-symbol.ttf" : "mac-roman.ttf");
  const std::string script = (sourceDir() / "tests/support/mac_roman_font.py").string();
  const std::string command = "/usr/bin/python3 " + shellQuote(script) + " " + shellQuote(out.string());
  // A failed run returns before the read, so a file left there earlier is not taken for its
  // result.
  if (runCommand(command + (symbolMap ? " --symbol-map" : "")).status != 0) return "";
  return readFile(out);
}

std::string macRomanFontDict(int program, const std::string& encoding, int flags) {
  std::string widths;
  // One width for each code from /FirstChar to /LastChar: 255 - 32 + 1 = 224 entries.
  for (int code = 32; code <= 255; ++code) widths += " 600";
  return "<< /Type /Font /Subtype /TrueType /BaseFont /MacMapped /FirstChar 32 /LastChar 255 /Widths [" + widths +
         " ] /Encoding " + encoding + " /FontDescriptor << /Type /FontDescriptor /FontName /MacMapped /Flags " +
         std::to_string(flags) +
         " /FontBBox [0 -200 600 800] /ItalicAngle 0 /Ascent 800 /Descent -200 /CapHeight 700 /StemV 80"
         " /FontFile2 " +
         std::to_string(program) + " 0 R >> >>";
}

}  // namespace folvo::test
