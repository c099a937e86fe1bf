#pragma once
// Editable text over hand-made pages: lines built from the page's text
// nodes, as editing builds them.
#include <string>
#include <vector>

#include "edit/layout/lines.h"
#include "edit_page_test.h"

namespace folvo::test {

constexpr const char* kLayoutFonts = "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >>";

class LayoutTest : public EditPageTest {
 protected:
  // The page's text nodes in list order.
  std::vector<VisObj*> textNodes() const;
  // Loads `content` and makes one line of all its text nodes (null entries
  // between them when `gaps`).
  TLine* lineOf(const std::string& content, bool gaps = false);
  // Lines of the text nodes, one per node, linked in order.
  TLine* linesOf(const std::string& content);
  // The line's text as UTF-8 (control characters as '|').
  static std::string text(TLine* line);
};

}  // namespace folvo::test
