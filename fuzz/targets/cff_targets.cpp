// CFF programs over arbitrary bytes: the reader with its font dictionaries
// and every glyph drawn; the subset of a program, read back; and one Type 2
// charstring with its subroutines in a fixed program.
#include <string>

#include "core/base/error_status.h"
#include "core/objects/document_raii.h"
#include "fonts/cff/cff_program.h"
#include "fonts/cff/cff_reader.h"
#include "fonts/cff/cff_subset.h"
#include "fonts/outline/glyph_build.h"
#include "fuzz_input.h"
#include "fuzz_outline.h"
#include "fuzz_targets.h"

using folvo::fuzz::InputBytes;
using folvo::fuzz::OutlineScope;

namespace {

// The glyphs of a program the CFF target draws at most.
constexpr int32_t kMaxGlyphs = 512;

void drawGlyphs(FPDoc* doc, RawFont* raw) {
  OutlineScope outline;
  for (int32_t glyph = 0; glyph < raw->cff->charStrings.count && glyph < kMaxGlyphs; ++glyph) {
    trvClearError();
    fpGlyphOutlineOfCFFGlyph(doc, raw, outline.fresh(), glyph);
  }
}

// An INDEX of the one item, or an empty INDEX for no item (`optional`).
std::string index(const std::string& item, bool optional = true) {
  if (item.empty() && optional) return std::string(2, '\0');
  const size_t end = item.size() + 1;
  return std::string{0, 1, 4, 0, 0, 0, 1} + std::string{char(end >> 24), char(end >> 16 & 0xFF), char(end >> 8 & 0xFF),
                                                       char(end & 0xFF)} +
         item;
}

std::string dictInt(int32_t v) { return {char(29), char(v >> 24), char(v >> 16 & 0xFF), char(v >> 8 & 0xFF), char(v & 0xFF)}; }

// A one-glyph program whose glyph, global subroutine and local subroutine
// are the three pieces given.
std::string oneGlyphProgram(const std::string& glyph, const std::string& gsubr, const std::string& subr) {
  const std::string header = {1, 0, 4, 4};
  const std::string names = index("F");
  const std::string strings = index("");
  const std::string gsubrs = index(gsubr);
  const std::string widths = dictInt(300) + "\x14" + dictInt(500) + "\x15";
  // Subrs right after the Private DICT, whose offset operand takes 6 bytes.
  const std::string privateDict = widths + dictInt(static_cast<int32_t>(widths.size() + 6)) + "\x13";
  const size_t topSize = 3 * 5 + 2 + 11;  // three operands, two operators, the INDEX's own bytes
  const size_t charStringsAt = header.size() + names.size() + topSize + strings.size() + gsubrs.size();
  const std::string charStrings = index(glyph, false);
  const size_t privateAt = charStringsAt + charStrings.size();
  const std::string top = dictInt(static_cast<int32_t>(charStringsAt)) + "\x11" + dictInt(static_cast<int32_t>(privateDict.size())) +
                          dictInt(static_cast<int32_t>(privateAt)) + "\x12";
  return header + names + index(top) + strings + gsubrs + charStrings + privateDict + index(subr);
}

}  // namespace

int fuzzCFFProgram(const uint8_t* data, size_t size) {
  if (!folvo::fuzz::engineReady()) return 0;
  folvo::DocPtr doc(fpDocAllocate());
  if (!doc) return 0;
  trvClearError();
  RawFont* raw = cffParse(doc.get(), data, static_cast<uint32_t>(size), nullptr);
  if (!raw) return 0;
  for (int32_t fd = 0; fd < raw->cff->fdCount; ++fd) cffFontDictLoad(doc.get(), raw, fd);
  drawGlyphs(doc.get(), raw);
  fpRawFontFree(raw);
  return 0;
}

// Input: a CFF program, trimmed to a few glyphs. When the reader takes the
// whole program, it must take a subset made of it too, and draw it.
int fuzzCFFSubset(const uint8_t* data, size_t size) {
  if (!folvo::fuzz::engineReady()) return 0;
  std::string subset;
  if (!cffSubset(data, static_cast<uint32_t>(size), {"A", "a", "space", "Aacute", "period"}, &subset)) return 0;
  folvo::DocPtr doc(fpDocAllocate());
  if (!doc) return 0;
  trvClearError();
  RawFont* whole = cffParse(doc.get(), data, static_cast<uint32_t>(size), nullptr);
  if (!whole) return 0;
  fpRawFontFree(whole);
  RawFont* raw = cffParse(doc.get(), reinterpret_cast<const uint8_t*>(subset.data()),
                          static_cast<uint32_t>(subset.size()), nullptr);
  if (!raw) folvo::fuzz::checkFailed("the subset of a program that reads must read");
  drawGlyphs(doc.get(), raw);
  fpRawFontFree(raw);
  return 0;
}

// Input: the lengths of a global and a local subroutine (a byte each), their
// bytes, then the glyph's charstring.
int fuzzType2CharString(const uint8_t* data, size_t size) {
  if (!folvo::fuzz::engineReady()) return 0;
  folvo::DocPtr doc(fpDocAllocate());
  if (!doc) return 0;
  InputBytes in(data, size);
  std::string pieces[2];
  const size_t lengths[2] = {in.byte(), in.byte()};
  for (int k = 0; k < 2; ++k)
    for (size_t n = 0; n < lengths[k] && in.restSize() > 0; ++n) pieces[k] += static_cast<char>(in.byte());
  const std::string glyph(reinterpret_cast<const char*>(in.rest()), in.restSize());
  const std::string program = oneGlyphProgram(glyph, pieces[0], pieces[1]);
  trvClearError();
  RawFont* raw = cffParse(doc.get(), reinterpret_cast<const uint8_t*>(program.data()), static_cast<uint32_t>(program.size()), nullptr);
  if (!raw) folvo::fuzz::checkFailed("the fixed one-glyph program must read");
  drawGlyphs(doc.get(), raw);
  fpRawFontFree(raw);
  return 0;
}
