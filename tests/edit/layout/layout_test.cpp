/*
 * Turns page content into text lines that the tests can inspect. Each builder loads the content
 * first, then collects the page's text nodes and hands them to the line builder, either all at
 * once or node by node with the results linked. A separate reader turns a finished line back into
 * a string for comparison.
 */
#include "layout/layout_test.h"

#include <cstdlib>

#include "core/base/error_status.h"

namespace folvo::test {

std::vector<VisObj*> LayoutTest::textNodes() const {
  std::vector<VisObj*> out;
  for (VisObj* node : nodes())
    if (node->kind == kVisText) out.push_back(node);
  return out;
}

TLine* LayoutTest::lineOf(const std::string& content, bool gaps) {
  loadContent(content, kLayoutFonts);
  std::vector<VisObj*> entries;
  for (VisObj* node : textNodes()) {
    if (gaps && !entries.empty()) entries.push_back(nullptr);
    entries.push_back(node);
  }
  TLine* line = fpTLLineFromNodes(page, entries.data(), static_cast<int32_t>(entries.size()), nullptr);
  EXPECT_NE(line, nullptr) << trvGetErrorMsg();
  return line;
}

TLine* LayoutTest::linesOf(const std::string& content) {
  loadContent(content, kLayoutFonts);
  TLine* first = nullptr;
  TLine* last = nullptr;
  for (VisObj* node : textNodes()) {
    TLine* line = fpTLLineFromNodes(page, &node, 1, nullptr);
    EXPECT_NE(line, nullptr) << trvGetErrorMsg();
    // The expectation above does not stop the loop, so a failed line ends it here; the caller gets
    // the lines linked so far, or null when the first one failed.
    if (!line) return first;
    fpTLLinkLines(last, line);
    if (!first) first = line;
    last = line;
  }
  return first;
}

std::string LayoutTest::text(TLine* line) {
  std::string out;
  for (int32_t i = 0; i < fpTLGetCharCount(line); ++i) {
    const int u = fpTLGetCharCodeAtPos(line, i);
    out.push_back(fpTLIsControlChar(line->nodes[i]) ? '|' : (u < 128 ? static_cast<char>(u) : '?'));
  }
  return out;
}

}  // namespace folvo::test
