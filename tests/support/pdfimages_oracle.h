#pragma once
// poppler's pdfimages as an oracle for tests: the images it lists.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace folvo::test {

struct ListedImage {
  int page;            // from 1
  int width;           // samples
  int height;
  std::string colour;  // as pdfimages names the colour space
};

// The images and stencil masks `pdfimages -list` gives for pages `first` to
// `last` (from 1): soft masks and masks are attributes of an image, not
// images of their own. Nullopt when it fails or runs past a few seconds
// (it loops on a few damaged files).
std::optional<std::vector<ListedImage>> pdfimagesList(const std::filesystem::path& pdf, int first, int last);

}  // namespace folvo::test
