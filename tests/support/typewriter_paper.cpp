/*
 * Builds the paper's two pages as content-stream text and wraps them in a small PDF. Helpers write
 * single lines and stacked columns at fixed coordinates, the page functions join them, and the
 * public function adds the objects around them and writes the file.
 */
#include "support/typewriter_paper.h"

#include <string>
#include <vector>

#include "support/pdf_builder.h"

namespace folvo::test {
namespace {

// A line of running text at (x, y) in 10-point Times.
std::string textLine(int x, int y, const std::string& text) {
  // The text goes into a PDF string as it stands, so parentheses and backslashes in it must come
  // escaped. Each line is its own BT...ET, which makes x and y page coordinates rather than steps
  // from the line before.
  return "BT /F1 10 Tf " + std::to_string(x) + " " + std::to_string(y) + " Td (" + text + ") Tj ET\n";
}

// "{names}@host" with the braces in Times and the rest in Courier.
std::string mailLine(int x, int y, const std::string& names, const std::string& host) {
  // One Td places the whole line; after it each Tj starts where the last one ended, so the font
  // changes leave no gap inside the address. The reader drops the backslash before a brace.
  return "BT " + std::to_string(x) + " " + std::to_string(y) + " Td /F1 10 Tf (\\{) Tj /F3 9 Tf (" + names +
         ") Tj /F1 10 Tf (\\}) Tj /F3 9 Tf (@" + host + ") Tj ET\n";
}

// Baselines lie 12 points apart going down from `top`: six lines from 640 end at 580.
std::string column(int x, int top, const std::vector<std::string>& lines) {
  std::string content;
  for (std::size_t i = 0; i < lines.size(); ++i) content += textLine(x, top - 12 * static_cast<int>(i), lines[i]);
  return content;
}

// The columns start at x 72 and 320 on a page 612 points wide, and their lines share baselines, so
// only the gap between them tells the columns apart.
std::string firstPage() {
  return "BT /F2 16 Tf 150 730 Td (Reading Pages That Are Held Open) Tj ET\n" + textLine(130, 700, "Ada Byron") +
         textLine(360, 700, "Alan Turing") + mailLine(110, 686, "ada,byron", "uni.example") +
         mailLine(340, 686, "alan,turing", "lab.example") +
         column(72, 640,
                {"An export reads the pages of the", "document the user has open in the", "window, while the page may be",
                 "edited at the same time. What it", "reads must leave the page as the", "program holds it."}) +
         column(320, 640,
                {"The second column goes on with", "the same matter, so that the page", "is read as two columns of text",
                 "by the analysis of its layout and", "each column is one galley."});
}

// The left column's lines stand at 720 and 708, which leaves the listing at 680 clear below them.
std::string secondPage() {
  return column(72, 720, {"Page two holds a listing:", "the typewriter face is used here too."}) +
         "BT /F3 9 Tf 72 680 Td (int main\\(\\) { return 0; }) Tj ET\n" +
         column(320, 720, {"And a second column that closes", "the paper."});
}

}  // namespace

// Both pages name object 3 as their resources, so /F3 is the same font on each, and they inherit
// /MediaBox from the page tree node.
std::filesystem::path writeTypewriterPaper(const std::filesystem::path& path) {
  return PdfBuilder()
      .object(1, "<< /Type /Catalog /Pages 2 0 R >>")
      .object(2, "<< /Type /Pages /Kids [10 0 R 12 0 R] /Count 2 /MediaBox [0 0 612 792] >>")
      .object(3,
              "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Times-Roman /Encoding /WinAnsiEncoding >>"
              " /F2 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold /Encoding /WinAnsiEncoding >>"
              " /F3 << /Type /Font /Subtype /Type1 /BaseFont /Courier /Encoding /WinAnsiEncoding >> >> >>")
      .object(10, "<< /Type /Page /Parent 2 0 R /Resources 3 0 R /Contents 11 0 R >>")
      .stream(11, "<< >>", firstPage())
      .object(12, "<< /Type /Page /Parent 2 0 R /Resources 3 0 R /Contents 13 0 R >>")
      .stream(13, "<< >>", secondPage())
      .trailer("/Root 1 0 R")
      .write(path);
}

}  // namespace folvo::test
