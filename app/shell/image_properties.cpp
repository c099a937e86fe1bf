/*
 * Pairs lines in steps of two: five lines give three rows, the last valueless.
 */
#include "shell/image_properties.h"

std::vector<ImagePropertyRow> imagePropertyRows(const std::vector<std::string>& lines) {
  std::vector<ImagePropertyRow> rows;
  for (size_t i = 0; i < lines.size(); i += 2) {
    rows.push_back({lines[i], i + 1 < lines.size() ? lines[i + 1] : std::string()});
  }
  return rows;
}
