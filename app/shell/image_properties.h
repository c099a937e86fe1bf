#pragma once
// The Image Properties dialog's rows, without a window: the image's
// attribute lines (export/pictures/image_attributes.h) taken in pairs, a
// property and its value; a last property without a value stands alone.
#include <string>
#include <vector>

struct ImagePropertyRow {
  std::string property, value;
};

std::vector<ImagePropertyRow> imagePropertyRows(const std::vector<std::string>& lines);
