#pragma once
// Formatting tests over hand-made pages: one-line paragraphs in a galley
// of their own, with a style and an alignment, as editing holds them.
#include <cstdlib>
#include <memory>
#include <string>

#include "edit/format/select_format.h"
#include "layout/layout_test.h"

namespace folvo::test {

using FormatSelectPtr = std::unique_ptr<TLSelect, decltype(&std::free)>;

// Helvetica as F1, Times-Roman as F2, ZapfDingbats as F3 and Helvetica in
// its standard encoding (code 174 the "fi" ligature) as F4.
constexpr const char* kFormatFonts =
    "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>"
    " /F2 << /Type /Font /Subtype /Type1 /BaseFont /Times-Roman /Encoding /WinAnsiEncoding >>"
    " /F3 << /Type /Font /Subtype /Type1 /BaseFont /ZapfDingbats >>"
    " /F4 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >>";

class FormatTest : public LayoutTest {
 protected:
  // The page's text nodes as one line ending a paragraph aligned by
  // `align` ('L', 'C', 'R' or 'F') in a galley 180 points wide.
  TLine* paragraphOf(const std::string& content, int align = 'L');
  // The characters from index `from` to `to` (both included) of the line.
  static FormatSelectPtr chars(TLine* line, int32_t from, int32_t to);
  // Where the line's first character starts and its last visible one ends.
  static float lineStart(TLine* line);
  static float lineEnd(TLine* line);
};

}  // namespace folvo::test
