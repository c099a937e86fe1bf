#pragma once
// Hand-made documents for page-tree edits and page copies: pages that say
// which they are, in a tree whose node holds the attributes they inherit.
#include <string>
#include <vector>

#include "core/objects/document_record.h"
#include "support/pdf_builder.h"

namespace folvo::test {

// Catalog 1; root node 2 over a node 3 that holds /Resources 4 (font F1 is
// Helvetica, object 5), /MediaBox [0 0 300 400] and /Rotate 90; pages 10 +
// i (i from 0) draw "Page <i + 1>" with content stream 30 + i. `pageExtra`
// is added to every page dictionary.
inline PdfBuilder pagesBuilder(int count, const std::string& pageExtra = "") {
  PdfBuilder builder;
  std::string kids;
  for (int i = 0; i < count; ++i) {
    kids += std::to_string(10 + i) + " 0 R ";
    builder.object(10 + i,
                   "<< /Type /Page /Parent 3 0 R /Contents " + std::to_string(30 + i) + " 0 R " + pageExtra + " >>");
    builder.stream(30 + i, "<< >>", "BT /F1 24 Tf 40 200 Td (Page " + std::to_string(i + 1) + ") Tj ET");
  }
  builder.object(1, "<< /Type /Catalog /Pages 2 0 R >>")
      .object(2, "<< /Type /Pages /Kids [3 0 R] /Count " + std::to_string(count) + " >>")
      .object(3, "<< /Type /Pages /Parent 2 0 R /Kids [" + kids + "] /Count " + std::to_string(count) +
                     " /Resources 4 0 R /MediaBox [0 0 300 400] /Rotate 90 >>")
      .object(4, "<< /Font << /F1 5 0 R >> >>")
      .object(5, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>")
      .trailer("/Root 1 0 R");
  return builder;
}

// Which fixture page (from 1: object 10 + i is page i + 1) each page of the
// document is, in page order; 0 for a page from elsewhere.
inline std::vector<int> pageOrder(const FPDoc* doc) {
  std::vector<int> order;
  for (int32_t i = 0; i < doc->pageCount; ++i) {
    const uint32_t number = fpObjKeyNumber(doc->pageRefs[i]);
    order.push_back(number >= 10 && number < 30 ? static_cast<int>(number) - 9 : 0);
  }
  return order;
}

}  // namespace folvo::test
