/*
 * Runs pdfimages over a range of pages and turns the rows of its table into records. A failed run
 * gives nullopt, while a run that lists no images gives an empty vector.
 */
#include "support/pdfimages_oracle.h"

#include <sstream>

#include "support/shell.h"

namespace folvo::test {
namespace {

constexpr int kPdfimagesSeconds = 5;

}  // namespace

std::optional<std::vector<ListedImage>> pdfimagesList(const std::filesystem::path& pdf, int first, int last) {
  const CommandResult result = runCommand("pdfimages -list -f " + std::to_string(first) + " -l " +
                                              std::to_string(last) + " " + shellQuote(pdf.string()),
                                          kPdfimagesSeconds);
  if (result.status != 0) return std::nullopt;
  std::istringstream lines(result.output);
  std::string line;
  // The column titles and the dashed rule under them come before the first row.
  for (int header = 0; header < 2 && std::getline(lines, line); ++header) {
  }
  std::vector<ListedImage> images;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    ListedImage image;
    int number = 0;
    std::string type;
    // The row's own number is read only to reach the type behind it; a row whose leading columns
    // do not parse is passed over.
    if (!(fields >> image.page >> number >> type >> image.width >> image.height >> image.colour)) continue;
    if (type == "image" || type == "stencil") images.push_back(image);
  }
  return images;
}

}  // namespace folvo::test
